#include "platform/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr size_t kBufferSize = 1 << 16;

constexpr size_t kUniqueLength = 6; // the XXXXXX that mkstemp fills in

std::string folderOf(const std::string& path)
{
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string temporaryPrefix(const std::string& target)
{
    return "." + std::filesystem::path(target).filename().string() + ".";
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether name is one of the temporary files ".<name>.XXXXXX" of a save of the target.
bool isTemporaryOf(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kUniqueLength || name.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : name.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

// Removes the temporary files of earlier saves of the target that no save holds locked any
// more: their writers were killed before the rename.
void removeSaveLeftovers(const std::string& target)
{
    DIR* dir = ::opendir(folderOf(target).c_str());
    if (!dir)
        return;
    const std::string prefix = temporaryPrefix(target);
    const int dfd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, prefix))
            continue;
        int fd = ::openat(dfd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat opened {}, named {};
        // Still the file that was opened, now locked by us: nobody else can be writing it.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named))
            ::unlinkat(dfd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(const std::string& what, int err)
{
    if (error_.empty()) {
        cause_ = std::strerror(err);
        error_ = what + ": " + cause_;
    }
    discard();
    return false;
}

void AtomicFile::discard()
{
    // Removed while still locked: once unlocked, the name could be another save's.
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool AtomicFile::open()
{
    discard();
    error_.clear();
    cause_.clear();
    buffer_.clear();
    // Through a link, the file it names is replaced, and the link stays.
    std::error_code ec;
    if (std::filesystem::is_symlink(target_, ec)) {
        std::filesystem::path real = std::filesystem::weakly_canonical(target_, ec);
        if (!ec)
            target_ = real.string();
    }
    removeSaveLeftovers(target_);
    if (!createTemporary())
        return false;

    // The new file keeps the owner, group and permissions of the one it replaces; a new file
    // gets the usual ones for a user's document (what the umask leaves of rw-rw-rw-). The
    // owner goes first: a change of owner may clear the set-user-ID and set-group-ID bits.
    ownerKept_ = true;
    struct stat st {};
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
        keepOwner(st);
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0)
        return fail(temp_, errno);
    return true;
}

// Only root may give a file to another user, and a user only a group of their own; where
// the system refuses, the file stays the saver's (or gets the target's group alone), as a
// new file of theirs would be, and the save goes on.
void AtomicFile::keepOwner(const struct stat& target)
{
    struct stat made {};
    if (::fstat(fd_, &made) != 0) {
        ownerKept_ = false;
        return;
    }
    if (made.st_uid == target.st_uid && made.st_gid == target.st_gid)
        return;
    if (::fchown(fd_, target.st_uid, target.st_gid) == 0)
        return;
    ownerKept_ = false;
    if (made.st_gid != target.st_gid)
        (void)::fchown(fd_, static_cast<uid_t>(-1), target.st_gid);
}

bool AtomicFile::createTemporary()
{
    const std::string pattern =
        (std::filesystem::path(folderOf(target_)) / (temporaryPrefix(target_) + std::string(kUniqueLength, 'X'))).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = pattern;
        int fd = ::mkstemp(path.data());
        if (fd < 0)
            return fail(path, errno);
        // Between mkstemp and the lock another save may have taken the file for a leftover
        // and removed it: then the name no longer leads to this file, and a new one is made.
        // Where the file system has no locks, the file goes unlocked (and nobody removes it).
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
            fd_ = fd;
            temp_ = path;
            return true;
        }
        ::close(fd);
    }
    return fail(pattern, EEXIST);
}

bool AtomicFile::flushBuffer()
{
    const char* p = buffer_.data();
    size_t left = buffer_.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(temp_, errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool AtomicFile::write(std::string_view bytes)
{
    if (fd_ < 0)
        return false;
    if (buffer_.size() + bytes.size() > kBufferSize) {
        if (!flushBuffer())
            return false;
        if (bytes.size() > kBufferSize) {
            buffer_.assign(bytes);
            return flushBuffer();
        }
    }
    buffer_.append(bytes);
    return true;
}

// Renamed while still open and locked, so no other save takes it for a leftover.
bool AtomicFile::putInPlace(Replace how)
{
    if (how == Replace::Any) {
        if (::rename(temp_.c_str(), target_.c_str()) != 0)
            return fail(target_, errno);
        temp_.clear();
        return true;
    }
    // The exchange needs a target to exchange with; the old file then has the temporary name.
    if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return fail(target_, errno);
    // A file system without the exchange: the target must still stand just before.
    struct stat st {};
    if (::lstat(target_.c_str(), &st) != 0)
        return fail(target_, errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        return fail(target_, errno);
    temp_.clear();
    return true;
}

bool AtomicFile::commit(Replace how)
{
    if (fd_ < 0)
        return false;
    if (!flushBuffer())
        return false;
    if (::fsync(fd_) != 0)
        return fail(temp_, errno);
    // After a successful fsync the close has nothing left to report.
    if (!putInPlace(how))
        return false;
    ::close(fd_);
    fd_ = -1;
    // Make the rename itself survive a power cut.
    int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeFileAtomically(const std::string& target, std::string_view bytes, std::string* error)
{
    AtomicFile file(target);
    bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.error();
    return ok;
}

} // namespace platform
