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

namespace brevik {

namespace {

// Owns a descriptor, and a file name to remove unless it is kept.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (!path.empty())
            ::unlink(path.c_str());
        if (fd >= 0)
            ::close(fd);
    }
    // Makes a hidden file ".<name>.XXXXXX" beside target, locked while it is open, so that
    // a later save can tell the file of a killed save (unlocked) from one being written
    // (platform::removeSaveLeftovers).
    bool Create(const std::string& target)
    {
        const std::filesystem::path t(target);
        path = (t.parent_path() / ("." + t.filename().string() + ".XXXXXX")).string();
        fd = ::mkstemp(path.data());
        if (fd < 0) {
            path.clear();
            return false;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        return true;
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
    if (!copy.Create(path))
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

// The whole copy of the file's old bytes that an in-place write stands on, open and locked
// while the write runs so that no other save or look takes it for one left by a killed save.
class Backup {
public:
    Backup() = default;
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;
    ~Backup()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Takes the copy an interrupted write left (the file may now be partly written, so its
    // bytes are not the ones to keep), or makes one of old: written, synced, and only then
    // given its name. False with errno set when neither can be had.
    bool Take(const std::string& path, std::string_view old)
    {
        path_ = InterruptedSaveBackupPath(path);
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ >= 0) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
                errno = errno == EWOULDBLOCK ? EBUSY : errno; // another save of the file is running
                return false;
            }
            return true;
        }
        if (errno != ENOENT)
            return false;
        TempFile copy;
        if (!copy.Create(path) || ::fchmod(copy.fd, 0600) != 0 || !WriteWhole(copy.fd, old))
            return false;
        if (::renameat2(AT_FDCWD, copy.path.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0)
            return false;
        copy.path.clear();
        std::swap(fd_, copy.fd);
        made_ = true;
        SyncFolderOf(path);
        return true;
    }
    // The write is done (and synced) or undone: the copy is no longer needed.
    void Remove()
    {
        ::unlink(path_.c_str());
        SyncFolderOf(path_);
    }
    bool Made() const { return made_; }

private:
    std::string path_;
    int fd_ = -1;
    bool made_ = false;
};

// Written into the file itself, after a whole copy of its old bytes beside it; on a failed
// write the old bytes go back. The copy stays only if even that fails (or the program is
// killed), and then it is the one to offer when the file is next opened.
bool ReplaceInPlace(int fd, const std::string& path, std::string_view bytes, std::string* error)
{
    platform::removeSaveLeftovers(path);
    std::string old;
    std::string readError;
    if (!ReadDescriptor(fd, old, &readError)) {
        if (error)
            *error = readError;
        return false;
    }
    Backup backup;
    if (!backup.Take(path, old))
        return Fail(error, errno);
    if (bytes.size() > old.size()) {
        // Room for the whole new text first, so that a full disk stops the write before it begins.
        const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            ::ftruncate(fd, static_cast<off_t>(old.size()));
            return Fail(error, err);
        }
    }
    if (WriteWhole(fd, bytes)) {
        backup.Remove();
        return true;
    }
    const int err = errno;
    // A copy this write did not make still holds what the file had before an earlier,
    // interrupted write: it stays to be offered.
    if (WriteWhole(fd, old) && backup.Made())
        backup.Remove();
    return Fail(error, err);
}

// A copy an interrupted in-place write left is no longer needed once the file has been
// written whole another way; one that a running save holds is not touched.
void RemoveUnheldBackup(const std::string& path)
{
    const std::string name = InterruptedSaveBackupPath(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name.c_str());
    ::close(fd);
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
        else if (ok)
            RemoveUnheldBackup(path);
    }
    ::close(fd);
    return ok;
}

std::string InterruptedSaveBackupPath(const std::string& path)
{
    const std::filesystem::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + ".brevik-backup")).string();
}

std::string FindInterruptedSaveBackup(const std::string& path)
{
    platform::removeSaveLeftovers(path);
    const std::string name = InterruptedSaveBackupPath(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st {};
    bool offered = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Cut off before the file was touched, or after it was written whole: nothing to offer.
    std::string copy, now;
    if (offered && ReadDescriptor(fd, copy, nullptr) && ReadFileBytes(path, now, nullptr) && copy == now) {
        ::unlink(name.c_str());
        offered = false;
    }
    ::close(fd);
    return offered ? name : std::string();
}

bool RestoreInterruptedSaveBackup(const std::string& path, std::string* error)
{
    std::string bytes;
    if (!ReadFileBytes(InterruptedSaveBackupPath(path), bytes, error))
        return false;
    return ReplaceFileContents(path, bytes, error);
}

} // namespace brevik
