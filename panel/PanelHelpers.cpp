/*
 * Holds the small helpers the panel shares: file tests, reads and copies, text parsing, the
 * program folder and a registry lookup. File reads go through OpenRegularFile and ReadDescriptor.
 * CopyFileContents reads the whole source before it writes anything. It then hands the bytes to
 * ReplaceFileContents when the destination exists, or to the atomic writer when it does not.
 * IsValidIPAddress and GetInstallPath rely on LeadingInteger and IsWhiteSpace, defined further
 * down. No state is kept between calls.
 */
#include "panel/PanelHelpers.h"

#include "panel/ReplaceFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"
#include "platform/Registry.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevik {

namespace {

// The system's text for an error, as long as a message box line may be.
std::string SystemErrorText(int err)
{
    std::string text = std::strerror(err);
    if (text.size() > 1024)
        text.resize(1024);
    return text;
}

bool IsRegularOrOther(const std::string& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link counts by what it points to; a missing path or any
    // stat failure gives false.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A file name mask where only "*" and "?" are special, as in a file search; letters match
// without regard to case.
std::string MaskToPattern(std::string_view mask)
{
    std::string pattern;
    for (char c : mask) {
        // Each "[" becomes the one-character class "[[]", which fnmatch reads as a literal
        // bracket, so "a[1].txt" matches only itself; FNM_NOESCAPE at the caller keeps a backslash
        // literal too.
        if (c == '[')
            pattern += "[[]";
        else
            pattern += c;
    }
    return pattern;
}

} // namespace

std::string GetProgramDir()
{
    char buffer[PATH_MAX];
    // One byte is held back, and since readlink adds no terminating NUL the string is built from
    // the returned length n.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(n));
    // Cuts at the last slash: "/usr/lib/app/panel" gives "/usr/lib/app".
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    size_t slash = path.rfind('/');
    std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    // Without a wildcard in the last part the path is tested directly; wildcards in earlier
    // folders are always taken literally.
    if (leaf.find_first_of("*?") == std::string::npos)
        return IsRegularOrOther(path);

    // The trailing slash is kept so that an entry name can be appended directly: "/tmp/a*.txt"
    // searches "/tmp/" with the pattern "a*.txt".
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    std::string pattern = MaskToPattern(leaf);
    bool found = false;
    // Stops at the first matching name that is not a folder; a matching folder is passed over and
    // the search goes on.
    while (!found) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        // FNM_CASEFOLD lets "A*.TXT" match "a1.txt"; "." and ".." may match, but as folders they
        // never count.
        if (::fnmatch(pattern.c_str(), entry->d_name, FNM_NOESCAPE | FNM_CASEFOLD) == 0)
            found = IsRegularOrOther(folder + entry->d_name);
    }
    ::closedir(dir);
    return found;
}

int CopyFileContents(const std::string& destination, const std::string& source, std::string* error)
{
    // Empty paths return 0 without setting *error.
    if (destination.empty() || source.empty())
        return 0;
    std::string why;
    const int in = OpenRegularFile(source, O_RDONLY, &why);
    if (in < 0) {
        if (error)
            *error = source + ": " + why;
        return 0;
    }
    struct stat from {}, to {};
    // The destination is examined before the source is read; its device and inode decide the
    // same-file case below.
    const bool exists = ::stat(destination.c_str(), &to) == 0;
    std::string bytes;
    // The source's identity comes from the open descriptor, so it describes the very file whose
    // bytes were read.
    const bool read = ::fstat(in, &from) == 0 && ReadDescriptor(in, bytes, &why);
    ::close(in);
    if (!read) {
        if (error)
            *error = source + ": " + why;
        return 0;
    }
    // Copying a file onto itself would empty it; its contents are already where they go.
    if (exists && from.st_dev == to.st_dev && from.st_ino == to.st_ino)
        return 1;
    // Only a file takes the copy: never a device or a pipe in its place.
    if (exists && !S_ISREG(to.st_mode)) {
        if (error)
            *error = destination + ": It is not a regular file.";
        return 0;
    }
    // An existing destination goes through ReplaceFileContents, which first checks that it opens
    // for reading and writing as a regular file; a missing one is created by the atomic writer.
    const bool written = exists ? ReplaceFileContents(destination, bytes, &why)
                                : platform::writeFileAtomically(destination, bytes, platform::AtomicFile::Keep::SameFile, &why);
    if (!written && error)
        *error = exists ? destination + ": " + why : why; // the atomic writer names the file itself
    return written ? 1 : 0;
}

void SplitString(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiters)
{
    size_t start = 0;
    // Using <= lets the end of the text close the last piece, and empty pieces are dropped:
    // "a,,b," split at "," appends "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool IsValidIPAddress(std::string_view text, std::string* trimmed)
{
    std::string_view address = platform::trimmed(text);
    if (address.empty())
        return false;
    // Split by hand rather than with SplitString: an empty part ("1..2.3") must count.
    int parts = 0;
    size_t start = 0;
    for (;;) {
        size_t dot = address.find('.', start);
        std::string_view part = address.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Each part must be one to three digits: "1..2.3" fails at its empty part, "1.2.3.a" at
        // its letter, and "010" passes as 10.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        // Three digits can reach 999, so "256" fails here; the count stops "1.2.3.4.5" at its
        // fifth part.
        if (LeadingInteger(part) > 255 || ++parts > 4)
            return false;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    // Fewer than four parts, as in "1.2.3", fail here.
    if (parts != 4)
        return false;
    if (trimmed)
        *trimmed = std::string(address);
    return true;
}

std::string GetInstallPath(const std::string& key, const std::string& fallback)
{
    std::optional<platform::RegKey> found = platform::RegKey::open(platform::Hive::LocalMachine, key);
    if (!found)
        return fallback;
    // The value's type is not looked at: a text stored as bytes reads as that text.
    std::string text;
    if (std::optional<std::string> s = found->readString("InstallPath"))
        text = *s;
    else if (std::optional<std::vector<uint8_t>> bytes = found->readBinary("InstallPath"))
        text.assign(bytes->begin(), bytes->end());
    else
        return fallback;
    // Text from the first NUL on is dropped, then trailing white space; leading white space stays.
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.pop_back();
    return text;
}

std::string VariantToString(const PropertyValue& value)
{
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(std::uint64_t v) const { return std::to_string(v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int LeadingInteger(std::string_view text)
{
    // With no digits, as in "abc" or "-", the result is 0.
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The running value is held at INT_MAX + 1, so long digit runs cannot overflow and
        // "-2147483648" still reaches INT_MIN; "+3000000000" ends as INT_MAX after the clamp.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> texts)
{
    std::string out;
    auto next = texts.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Once the texts run out, any later "%s" is copied as it stands: FillText("%s=%s", {"a"})
        // gives "a=%s".
        if (pattern.compare(i, 2, "%s") == 0 && next != texts.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

int OpenRegularFile(const std::string& path, int flags, std::string* error)
{
    const char* refused = nullptr;
    const int fd = platform::openRegularFile(path, flags, &refused);
    if (fd < 0 && error)
        *error = refused != nullptr && errno != EISDIR ? "It is not a regular file." : SystemErrorText(errno);
    return fd;
}

bool ReadDescriptor(int fd, std::string& bytes, std::string* error)
{
    std::optional<std::string> data = platform::readOpenFile(fd);
    if (!data) {
        if (error)
            *error = SystemErrorText(errno);
        return false;
    }
    // bytes is replaced only on success and keeps what it held on failure.
    bytes = std::move(*data);
    return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* error)
{
    const int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd < 0)
        return false;
    // The descriptor is closed whether or not the read succeeded.
    const bool ok = ReadDescriptor(fd, bytes, error);
    ::close(fd);
    return ok;
}

} // namespace brevik
