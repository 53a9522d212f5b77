#include "platform/SaveCopy.h"

#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCopySuffix = ".tessaly-save";
constexpr std::string_view kMark = "# Tessaly's copy of the text a save was writing into ";
constexpr std::string_view kCount = "; bytes above: ";
// Room in a file name of 255 bytes for the key and the suffix after the file's own name.
constexpr size_t kNameRoom = 200;

// The file's full path, all links resolved: the same file reached by other names (a link to
// it, a link among its folders) has one copy in the cache.
std::string keyPath(const std::string& target)
{
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(fs::absolute(fileSavedAt(target), ec), ec);
    return ec ? fullPath(fileSavedAt(target)) : real.string();
}

// FNV-1a: the same key for the same path on every machine and in every build.
std::string keyOf(std::string_view path)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What stands at a copy's name: nothing, a copy made for a save of the target (open, with
// the text it keeps), or something else, which is never opened through a link, as a pipe or
// as a device, and is left alone.
class CopyAtName {
public:
    enum class Kind { Nothing, Ours, Other };

    CopyAtName(const std::string& name, const std::string& target) : name_(name) { look(target); }
    CopyAtName(const CopyAtName&) = delete;
    CopyAtName& operator=(const CopyAtName&) = delete;
    ~CopyAtName()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    const std::optional<ForeignSaveCopy>& foreign() const { return foreign_; }
    // The open copy (Ours), now the caller's to close.
    int release() { return std::exchange(fd_, -1); }

private:
    void look(const std::string& target)
    {
        if (name_.empty())
            return;
        struct stat named {};
        if (::lstat(name_.c_str(), &named) != 0) {
            if (errno != ENOENT)
                setOther(std::strerror(errno));
            return;
        }
        if (!S_ISREG(named.st_mode)) {
            // A link is named with where it leads: that file too is left as it is.
            const std::optional<std::string> leadsTo = S_ISLNK(named.st_mode) ? symbolicLinkTarget(name_) : std::nullopt;
            return setOther(std::string(nonFileKindName(named.st_mode)) + (leadsTo ? " to " + *leadsTo : ""));
        }
        // A save makes its copy as a new file of one name.
        if (named.st_nlink != 1)
            return setOther("a file with " + std::to_string(named.st_nlink) + " names");
        fd_ = openRegularFile(name_, O_RDONLY | O_NOFOLLOW);
        if (fd_ < 0)
            return setOther(std::strerror(errno));
        struct stat opened {};
        if (::fstat(fd_, &opened) != 0 || !sameFile(opened, named))
            return setOther("it was replaced while it was looked at");
        const std::optional<std::string> bytes = readOpenFile(fd_);
        if (!bytes)
            return setOther(std::strerror(errno));
        std::optional<std::string> text = textOfSaveCopy(*bytes, target);
        if (!text)
            return setOther("a file that does not end with the mark of a copy made for a save of " + keyPath(target));
        text_ = std::move(*text);
        kind_ = Kind::Ours;
    }
    void setOther(const std::string& what)
    {
        kind_ = Kind::Other;
        foreign_ = ForeignSaveCopy{name_, what};
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

    std::string name_;
    Kind kind_ = Kind::Nothing;
    int fd_ = -1;
    std::string text_;
    std::optional<ForeignSaveCopy> foreign_;
};

// The copy at name when no running save holds it: open and locked by the caller, who closes
// it; -1 otherwise.
int takeUnheldCopy(CopyAtName& found)
{
    if (found.kind() != CopyAtName::Kind::Ours)
        return -1;
    const int fd = found.release();
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

std::string fileSavedAt(const std::string& path)
{
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        const fs::path real = fs::weakly_canonical(path, ec);
        if (!ec)
            return real.string();
    }
    return path;
}

std::string userCacheFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/')
        return (fs::path(cache) / "tessaly").string();
    const std::string home = homeFolder();
    return home.empty() ? std::string() : (fs::path(home) / ".cache" / "tessaly").string();
}

std::string saveCopyBeside(const std::string& target)
{
    const fs::path real(fileSavedAt(target));
    return (real.parent_path() / ("." + real.filename().string() + std::string(kCopySuffix))).string();
}

std::string saveCopyInCache(const std::string& target)
{
    const std::string folder = userCacheFolder();
    if (folder.empty())
        return {};
    const std::string key = keyPath(target);
    const std::string name = fs::path(key).filename().string().substr(0, kNameRoom);
    return (fs::path(folder) / (name + "." + keyOf(key) + std::string(kCopySuffix))).string();
}

std::string saveCopyTrailer(const std::string& target, size_t textSize)
{
    return "\n" + std::string(kMark) + keyPath(target) + std::string(kCount) + std::to_string(textSize) + "\n";
}

std::string saveCopyBytes(std::string_view text, const std::string& target)
{
    return std::string(text) + saveCopyTrailer(target, text.size());
}

std::optional<std::string> textOfSaveCopy(std::string_view bytes, const std::string& target)
{
    if (bytes.empty() || bytes.back() != '\n')
        return std::nullopt;
    const size_t count = bytes.rfind(kCount);
    if (count == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = bytes.substr(count + kCount.size(), bytes.size() - 1 - count - kCount.size());
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const size_t size = std::stoull(std::string(digits));
    const std::string expected = saveCopyTrailer(target, size);
    if (size > bytes.size() || bytes.substr(size) != expected)
        return std::nullopt;
    return std::string(bytes.substr(0, size));
}

InterruptedSave findInterruptedSave(const std::string& target)
{
    InterruptedSave found;
    const std::string real = fileSavedAt(target);
    removeSaveLeftovers(real);
    for (const std::string& name : {saveCopyBeside(real), saveCopyInCache(real)}) {
        if (name.empty())
            continue;
        removeSaveLeftovers(name);
        CopyAtName copy(name, real);
        if (copy.foreign() && !found.foreign)
            found.foreign = copy.foreign();
        const int fd = takeUnheldCopy(copy);
        if (fd < 0)
            continue;
        // Cut off before the file was touched, or after it was written whole: nothing to offer.
        const std::optional<std::string> now = readRegularFile(real);
        if (now && *now == copy.text())
            removeSaveCopy(fd, name);
        else if (found.copy.empty())
            found.copy = name;
        ::close(fd);
    }
    return found;
}

bool finishInterruptedSave(const std::string& target, std::string* error, std::optional<ForeignSaveCopy>* foreign)
{
    const std::string real = fileSavedAt(target);
    std::optional<ForeignSaveCopy> inTheWay;
    for (const std::string& name : {saveCopyBeside(real), saveCopyInCache(real)}) {
        if (name.empty())
            continue;
        CopyAtName copy(name, real);
        if (copy.kind() == CopyAtName::Kind::Other && !inTheWay)
            inTheWay = copy.foreign();
        if (copy.kind() != CopyAtName::Kind::Ours)
            continue;
        // The save that finishes it removes the copy once the file is whole.
        AtomicFile file(real, AtomicFile::Keep::SameFile);
        if (file.open() && file.write(copy.text()) && file.commit(AtomicFile::Replace::ExistingOnly))
            return true;
        if (foreign)
            *foreign = file.foreignCopy();
        if (error)
            *error = file.cause();
        return false;
    }
    if (foreign)
        *foreign = inTheWay;
    if (error)
        *error = std::strerror(ENOENT);
    return false;
}

void removeSaveCopies(const std::string& target)
{
    const std::string real = fileSavedAt(target);
    for (const std::string& name : {saveCopyBeside(real), saveCopyInCache(real)}) {
        if (name.empty())
            continue;
        CopyAtName copy(name, real);
        const int fd = takeUnheldCopy(copy);
        if (fd < 0)
            continue;
        removeSaveCopy(fd, name);
        ::close(fd);
    }
}

bool placeSaveCopy(const std::string& temp, const std::string& name, const std::string& target,
                   std::optional<ForeignSaveCopy>* foreign)
{
    CopyAtName there(name, target);
    if (there.kind() == CopyAtName::Kind::Other) {
        *foreign = there.foreign();
        errno = EEXIST;
        return false;
    }
    if (there.kind() == CopyAtName::Kind::Nothing) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                *foreign = ForeignSaveCopy{name, "it appeared while the copy was made"};
            return false;
        }
    } else {
        const int fd = takeUnheldCopy(there);
        if (fd < 0) {
            errno = EBUSY; // another save of the file is running
            return false;
        }
        const bool renamed = ::rename(temp.c_str(), name.c_str()) == 0;
        const int err = errno;
        ::close(fd);
        if (!renamed) {
            errno = err;
            return false;
        }
    }
    syncFolderOf(name);
    return true;
}

void removeSaveCopy(int fd, const std::string& name)
{
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(opened, named)) {
        ::unlink(name.c_str());
        syncFolderOf(name);
    }
}

} // namespace platform
