/*
 * Wraps POSIX calls and std::filesystem for asking about, listing, reading, copying and moving
 * files. fileInfo underlies isFolder and isFile. listFolder filters entries with matchesMask and
 * feeds findFiles, which the recursive walk builds on. The reading functions and copyFile open
 * files through openRegularFile, which refuses anything but a regular file. moveFile falls back on
 * copyFile when rename crosses file systems. Failures come back as nullopt, -1 with errno, or an
 * errno value.
 */
#include "platform/FileHelpers.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// A lone "." or ".." is not hidden; ".x" is.
bool isHiddenName(const std::string& name) { return name.size() > 1 && name.front() == '.' && name != ".."; }

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::File;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    return FileKind::Other;
}

bool existsNoFollow(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// ASCII letters only; every other byte, UTF-8 included, compares exactly.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

const char* nonFileKindName(mode_t mode)
{
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe (FIFO)";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no regular file";
}

std::string cannotWriteFileText(const std::string& path, const std::string& cause)
{
    return "Cannot write a file:\n" + path + "\nError description: " + cause;
}

std::optional<std::string> symbolicLinkTarget(const std::string& path)
{
    std::error_code ec;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec)
        return std::nullopt;
    // Relative link text is taken from the link's own folder: a link /a/b/c reading "../d" gives
    // /a/d.
    return fullPath(target.string(), fullPath(fs::path(path).parent_path().string()));
}

std::optional<struct stat> fileWithOtherNames(const std::string& path)
{
    struct stat st {};
    // lstat keeps a link at the name from being followed; st_nlink of 2 or more means another
    // entry shares the file.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2)
        return std::nullopt;
    return st;
}

std::optional<FileInfo> fileInfo(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a dangling link gives nullopt, as does the empty path.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileInfo info;
    info.kind = kindOf(st.st_mode);
    // Read-only means no write bit for owner, group or others: 0444 is read-only, 0644 is not.
    info.readOnly = (st.st_mode & 0222) == 0;
    info.hidden = isHiddenName(fs::path(path).filename().string());
    info.size = static_cast<uint64_t>(st.st_size);
    std::error_code ec;
    info.modified = fs::last_write_time(path, ec);
    return info;
}

bool isFolder(const std::string& path)
{
    auto info = fileInfo(path);
    return info && info->kind == FileKind::Folder;
}

bool isFile(const std::string& path)
{
    auto info = fileInfo(path);
    return info && info->kind == FileKind::File;
}

bool setReadOnly(const std::string& path, bool readOnly)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07777;
    // Clearing takes every write bit away, but setting gives back only the owner's: 0664 becomes
    // 0444, then 0644.
    mode = readOnly ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    return ::chmod(path.c_str(), mode) == 0;
}

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

std::string fullPath(std::string_view path, std::string_view base)
{
    if (path.empty())
        return {};
    fs::path p{std::string(path)};
    if (!p.is_absolute()) {
        std::error_code ec;
        fs::path start = base.empty() ? fs::current_path(ec) : fs::path(fullPath(base));
        p = start / p;
    }
    // lexically_normal turns "/a/b/.." into "/a/", and the loop makes it "/a"; it stops short of
    // the root "/".
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

bool matchesMask(std::string_view name, std::string_view mask)
{
    // The general loop would need a dot for "*.*", so the special case lets names without one
    // match too.
    if (mask == "*.*")
        return true;
    // On a mismatch only the last '*' backtracks, taking one more name character. Example: "ab.c"
    // against "*.c": the star takes "", then "a", then "ab", and ".c" matches.
    size_t n = 0, m = 0;
    size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || fold(mask[m]) == fold(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1; // let the last "*" take one more character
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::vector<FolderEntry> listFolder(const std::string& folder, std::string_view mask)
{
    std::vector<FolderEntry> entries;
    std::error_code ec;
    // An error while iterating ends the listing quietly; what was gathered so far is still sorted
    // and returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!matchesMask(name, mask))
            continue;
        FolderEntry e;
        e.name = name;
        e.path = it->path().string();
        e.hidden = isHiddenName(name);
        std::error_code statError;
        // is_symlink looks at the entry itself while stat follows it, so a link to a folder is a
        // Folder with link set.
        e.link = it->is_symlink(statError);
        struct stat st {};
        e.kind = ::stat(e.path.c_str(), &st) == 0 ? kindOf(st.st_mode) : FileKind::Other;
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::vector<std::string> findFiles(const std::string& folder, std::string_view mask)
{
    std::vector<std::string> files;
    for (const FolderEntry& e : listFolder(folder, mask))
        if (e.kind == FileKind::File)
            files.push_back(e.path);
    return files;
}

namespace {
void walk(const std::string& folder, std::string_view mask, std::vector<std::string>& files)
{
    std::vector<std::string> own = findFiles(folder, mask);
    files.insert(files.end(), own.begin(), own.end());
    // A second, unmasked listing finds the sub-folders, which the mask would filter out.
    for (const FolderEntry& e : listFolder(folder))
        if (e.kind == FileKind::Folder && !e.link)
            walk(e.path, mask, files);
}
} // namespace

std::vector<std::string> findFilesRecursive(const std::string& folder, std::string_view mask)
{
    std::vector<std::string> files;
    walk(folder, mask, files);
    return files;
}

int openRegularFile(const std::string& path, int flags, const char** refusedKind)
{
    auto refuse = [refusedKind](mode_t mode) {
        if (refusedKind != nullptr)
            *refusedKind = nonFileKindName(mode);
        errno = S_ISDIR(mode) ? EISDIR : EINVAL;
        return -1;
    };
    // Opening a device can have effects of its own (a serial line's modem lines), so what
    // already stands there is asked about first.
    struct stat named {};
    // A failed stat (nothing there yet, or no access) is no refusal; open decides.
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
        return refuse(named.st_mode);
    // Without O_NONBLOCK the open itself waits for a FIFO's writer; on a regular file the
    // flag changes nothing, and it is cleared for the reads and writes anyway.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    int error = 0;
    // Checking the open descriptor catches an entry put there between the stat and the open.
    if (::fstat(fd, &opened) != 0) {
        error = errno;
    } else if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        return refuse(opened.st_mode);
    } else if (const int status = ::fcntl(fd, F_GETFL); status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        error = errno;
    }
    if (error) {
        ::close(fd);
        // close can change errno, so the first failure's errno is put back after it.
        errno = error;
        return -1;
    }
    return fd;
}

int openFileForReading(const std::string& path, const char** refusedKind)
{
    return openRegularFile(path, O_RDONLY, refusedKind);
}

std::optional<std::string> readOpenFile(int fd)
{
    std::string bytes;
    char buffer[65536];
    for (off_t offset = 0;;) {
        // pread at an explicit offset leaves the descriptor's own offset untouched; EINTR retries
        // the same chunk.
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}

std::optional<std::string> readRegularFile(const std::string& path, const char** refusedKind, std::size_t limit)
{
    const int fd = openFileForReading(path, refusedKind);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        // Each read asks for no more than what is left of limit, so at most limit bytes are kept.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

int copyFile(const std::string& from, const std::string& to, bool overwrite)
{
    int in = openFileForReading(from);
    if (in < 0)
        return errno;
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    // The check uses lstat, so even a dangling link at the target blocks a copy without overwrite.
    if (!overwrite && existsNoFollow(to)) {
        ::close(in);
        return EEXIST;
    }
    AtomicFile out(to, AtomicFile::Keep::NewFile);
    bool ok = out.open();
    char buf[65536];
    int readError = 0;
    while (ok) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            readError = errno;
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            ok = out.write(std::string_view(buf, static_cast<size_t>(n)));
        }
    }
    ::close(in);
    if (!ok)
        return readError ? readError : EIO; // the temporary file goes with out
    if (!out.commit())
        return EIO;
    ::chmod(out.target().c_str(), st.st_mode & 07777);
    return 0;
}

int moveFile(const std::string& from, const std::string& to, bool replace)
{
    if (!existsNoFollow(from))
        return ENOENT;
    if (!replace && existsNoFollow(to))
        return EEXIST;
    if (::rename(from.c_str(), to.c_str()) == 0)
        return 0;
    // Only EXDEV leads to copying, and the source is removed only after the copy succeeded.
    if (errno != EXDEV)
        return errno;
    // Another file system: a copy that is whole, then the original goes.
    int result = copyFile(from, to, replace);
    if (result != 0)
        return result;
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

void syncFolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // An fsync on the folder itself syncs its entries; failures to open or sync it are ignored.
    const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace platform
