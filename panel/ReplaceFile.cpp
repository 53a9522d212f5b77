#include "panel/ReplaceFile.h"

#include "panel/PanelHelpers.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns a descriptor, and a file name to remove unless it is kept.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.empty())
            ::unlink(path.c_str());
    }
    // Makes a hidden file beside target, named after it and locked while it lives, so that
    // a later save can tell the copy of a killed save (unlocked) from one being written.
    bool Create(const std::string& target, const char* kind)
    {
        const std::filesystem::path t(target);
        path = (t.parent_path() / ("." + t.filename().string() + kind + "XXXXXX")).string();
        fd = ::mkstemp(path.data());
        if (fd < 0) {
            path.clear();
            return false;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        return true;
    }
    bool Close()
    {
        const int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }

    int fd = -1;
    std::string path;
};

bool Fail(std::string* error, int err)
{
    if (error)
        *error = std::strerror(err);
    return false;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The bytes of a whole file, written to an open descriptor and made durable.
bool WriteWhole(int fd, std::string_view bytes)
{
    return WriteAllAt(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

void SyncFolderOf(const std::string& path)
{
    const int dir = ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The new copy takes the old file's place in one step; the old one goes. A file no longer
// there is not made anew: the exchange needs something to exchange with.
bool ReplaceByRename(const std::string& path, const struct stat& old, std::string_view bytes, std::string* error,
                     bool* ownerRefused)
{
    platform::removeSaveLeftovers(path);
    TempFile copy;
    if (!copy.Create(path, "."))
        return Fail(error, errno);
    if (::fchown(copy.fd, old.st_uid, old.st_gid) != 0) {
        *ownerRefused = true;
        return Fail(error, errno);
    }
    // The copy stays open, and so locked, until it has taken the file's place.
    if (::fchmod(copy.fd, old.st_mode & 07777) != 0 || !WriteWhole(copy.fd, bytes))
        return Fail(error, errno);
    if (::renameat2(AT_FDCWD, copy.path.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return Fail(error, errno);
        // A file system without the exchange: the file must still be there just before.
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0)
            return Fail(error, errno);
        if (::rename(copy.path.c_str(), path.c_str()) != 0)
            return Fail(error, errno);
        copy.path.clear();
    }
    SyncFolderOf(path); // the temporary name, now the old file's, is removed by copy
    return true;
}

// Written into the file itself, after a copy of its old bytes beside it; on a failed write
// the old bytes go back. The copy stays only if even that fails (or the program is killed).
bool ReplaceInPlace(int fd, const std::string& path, std::string_view bytes, std::string* error)
{
    std::string old;
    std::string readError;
    if (!ReadDescriptor(fd, old, &readError)) {
        if (error)
            *error = readError;
        return false;
    }
    TempFile backup;
    if (!backup.Create(path, ".backup.") || !WriteWhole(backup.fd, old) || !backup.Close())
        return Fail(error, errno);
    SyncFolderOf(path);
    if (bytes.size() > old.size()) {
        // Room for the whole new text first, so that a full disk stops the write before it begins.
        const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            ::ftruncate(fd, static_cast<off_t>(old.size()));
            return Fail(error, err);
        }
    }
    if (WriteWhole(fd, bytes))
        return true;
    const int err = errno;
    if (!WriteWhole(fd, old))
        backup.path.clear(); // the old bytes now live only in the backup copy
    return Fail(error, err);
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error)
{
    std::string openError;
    const int fd = OpenRegularFile(path, O_RDWR, &openError);
    if (fd < 0) {
        if (error)
            *error = openError;
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        Fail(error, errno);
    } else if (st.st_nlink > 1) {
        ok = ReplaceInPlace(fd, path, bytes, error);
    } else {
        bool ownerRefused = false;
        ok = ReplaceByRename(path, st, bytes, error, &ownerRefused);
        if (!ok && ownerRefused)
            ok = ReplaceInPlace(fd, path, bytes, error);
    }
    ::close(fd);
    return ok;
}
