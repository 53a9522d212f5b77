#include "platform/AtomicFile.h"

#include "platform/FileHelpers.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

bool writeAllAt(int fd, std::string_view bytes, off_t offset)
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

// The bytes of a whole file, written over what an open file holds and made durable.
bool writeWhole(int fd, std::string_view bytes)
{
    return writeAllAt(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// The first size bytes of the file at from, written over the file at to and made durable.
bool copyWhole(int from, int to, size_t size)
{
    char block[kBufferSize];
    for (size_t at = 0; at < size;) {
        const ssize_t n = ::pread(from, block, std::min(sizeof block, size - at), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO; // the copy is shorter than it was written
            return false;
        }
        if (!writeAllAt(to, std::string_view(block, static_cast<size_t>(n)), static_cast<off_t>(at)))
            return false;
        at += static_cast<size_t>(n);
    }
    return ::ftruncate(to, static_cast<off_t>(size)) == 0 && ::fsync(to) == 0;
}

// The umask as the process had it when it started, for a system without /proc. Read before
// main, while the process has one thread, so that setting it back cannot race with a file
// being made.
const mode_t kUmaskAtStart = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

} // namespace

mode_t newFileMode()
{
    mode_t mask = kUmaskAtStart;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return 0666 & ~mask;
}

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

AtomicFile::AtomicFile(std::string target, Keep keep) : target_(std::move(target)), keep_(keep) {}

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
    if (targetFd_ >= 0) {
        ::close(targetFd_);
        targetFd_ = -1;
    }
    copy_.clear();
}

bool AtomicFile::open()
{
    discard();
    error_.clear();
    cause_.clear();
    foreign_.reset();
    buffer_.clear();
    written_ = 0;
    // Through a link, the file it names is replaced, and the link stays.
    target_ = fileSavedAt(target_);
    removeSaveLeftovers(target_);

    // A new file gets the usual permissions of a user's document.
    struct stat st {};
    if (::stat(target_.c_str(), &st) != 0) {
        if (const int err = createTemporary(target_))
            return fail(folderOf(target_), err); // the folder takes no new file
        mode_ = newFileMode();
        if (::fchmod(fd_, mode_) != 0)
            return fail(temp_, errno);
        return true;
    }
    const int err = createTemporary(target_);
    if (keep_ == Keep::NewFile || !S_ISREG(st.st_mode)) {
        if (err)
            return fail(folderOf(target_), err);
        // The owner goes first: a change of owner may clear the set-user-ID and set-group-ID bits.
        keepOwner(st);
        mode_ = st.st_mode & 07777;
        if (::fchmod(fd_, mode_) != 0)
            return fail(temp_, errno);
        return true;
    }
    mode_ = st.st_mode & 07777;
    if (!err && st.st_nlink == 1 && giveSameFile(st))
        return true;
    // The rename would leave another file at the name, or none could be made beside it.
    discard();
    return openInPlace();
}

// Whether the new file now has what made the old one that file: its owner and group (which
// only root may give another user's file, and a user only a group of their own) and its
// permissions (a set-group-ID bit only with the group).
bool AtomicFile::giveSameFile(const struct stat& target)
{
    struct stat made {};
    if (::fstat(fd_, &made) != 0)
        return false;
    if ((made.st_uid != target.st_uid || made.st_gid != target.st_gid) &&
        ::fchown(fd_, target.st_uid, target.st_gid) != 0)
        return false;
    if (::fchmod(fd_, target.st_mode & 07777) != 0 || ::fstat(fd_, &made) != 0)
        return false;
    return made.st_uid == target.st_uid && made.st_gid == target.st_gid &&
           (made.st_mode & 07777) == (target.st_mode & 07777);
}

// A new file in place of another: the old one's owner and group where the system lets this
// process give them, else the saver's (or the old file's group alone), as for a new file of theirs.
void AtomicFile::keepOwner(const struct stat& target)
{
    struct stat made {};
    if (::fstat(fd_, &made) != 0 || (made.st_uid == target.st_uid && made.st_gid == target.st_gid))
        return;
    if (::fchown(fd_, target.st_uid, target.st_gid) == 0)
        return;
    if (made.st_gid != target.st_gid)
        (void)::fchown(fd_, static_cast<uid_t>(-1), target.st_gid);
}

// The target is opened for writing now, so that a file the saver may not write stops the
// save before anything is made; the copy goes beside it where its folder takes new files,
// else into the user's cache folder. The copy is the saver's alone (mkstemp's rw-------).
bool AtomicFile::openInPlace()
{
    targetFd_ = openRegularFile(target_, O_RDWR);
    if (targetFd_ < 0 && errno == EACCES)
        targetFd_ = openRegularFile(target_, O_WRONLY); // written all the same; its old bytes cannot be put back
    if (targetFd_ < 0)
        return fail(target_, errno);
    copy_ = saveCopyBeside(target_);
    if (createTemporary(copy_) == 0)
        return true;
    const std::string cached = saveCopyInCache(target_);
    if (cached.empty())
        return fail(copy_, errno);
    std::error_code ec;
    std::filesystem::create_directories(folderOf(cached), ec);
    copy_ = cached;
    if (const int err = createTemporary(copy_))
        return fail(copy_, err);
    return true;
}

// Makes ".<name>.XXXXXX" beside the given name, locked; 0, or the errno of the failure.
int AtomicFile::createTemporary(const std::string& beside)
{
    const std::string pattern =
        (std::filesystem::path(folderOf(beside)) / (temporaryPrefix(beside) + std::string(kUniqueLength, 'X'))).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = pattern;
        int fd = ::mkstemp(path.data());
        if (fd < 0)
            return errno;
        // Between mkstemp and the lock another save may have taken the file for a leftover
        // and removed it: then the name no longer leads to this file, and a new one is made.
        // Where the file system has no locks, the file goes unlocked (and nobody removes it).
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
            fd_ = fd;
            temp_ = path;
            return 0;
        }
        ::close(fd);
    }
    return EEXIST;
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
        written_ += static_cast<size_t>(n);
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
bool AtomicFile::renameInPlace(Replace how)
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

// The whole, synced copy takes its name; from here on a kill leaves it to be offered.
bool AtomicFile::placeCopy()
{
    if (placeSaveCopy(temp_, copy_, target_, &foreign_)) {
        temp_.clear();
        return true;
    }
    const int err = errno;
    if (foreign_) {
        cause_ = foreign_->name + " stands where the copy of the new text goes before the file is written in place (" +
                 foreign_->what + "); it is left alone: move it away, then save again.";
        error_ = target_ + ": " + cause_;
    }
    return fail(copy_, err);
}

// Room for the whole new text first, so that a full disk stops the write before it begins;
// a write that fails later puts the old bytes back, and only when even that fails does the
// copy stay, to be offered.
bool AtomicFile::writeIntoTarget(size_t size)
{
    struct stat st {};
    if (::fstat(targetFd_, &st) != 0)
        return fail(target_, errno);
    // Deleted since the save began: writing into it would keep the text nowhere.
    if (st.st_nlink == 0)
        return fail(target_, ENOENT);
    const std::optional<std::string> old = readOpenFile(targetFd_);
    if (size > static_cast<size_t>(st.st_size)) {
        const int err = ::posix_fallocate(targetFd_, 0, static_cast<off_t>(size));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            if (::ftruncate(targetFd_, st.st_size) == 0)
                removeSaveCopy(fd_, copy_);
            return fail(target_, err);
        }
    }
    if (copyWhole(fd_, targetFd_, size)) {
        // A write takes the set-user-ID and set-group-ID bits off an executable; its owner
        // puts them back (the system lets nobody else).
        struct stat now {};
        if (::fstat(targetFd_, &now) == 0 && (now.st_mode & 07777) != (st.st_mode & 07777))
            (void)::fchmod(targetFd_, st.st_mode & 07777);
        removeSaveCopy(fd_, copy_);
        discard();
        removeSaveCopies(target_);
        return true;
    }
    const int err = errno;
    if (old && writeWhole(targetFd_, *old))
        removeSaveCopy(fd_, copy_);
    return fail(target_, err);
}

bool AtomicFile::commit(Replace how)
{
    if (fd_ < 0)
        return false;
    const size_t size = written_ + buffer_.size();
    if (inPlace())
        buffer_ += saveCopyTrailer(target_, size);
    if (!flushBuffer())
        return false;
    // A write takes the set-user-ID and set-group-ID bits off an executable (unless root
    // writes it): they are given again once every byte is there.
    if (!inPlace() && (mode_ & 06000) != 0 && ::fchmod(fd_, mode_) != 0)
        return fail(temp_, errno);
    if (::fsync(fd_) != 0)
        return fail(temp_, errno);
    if (inPlace())
        return placeCopy() && writeIntoTarget(size);
    // After a successful fsync the close has nothing left to report.
    if (!renameInPlace(how))
        return false;
    ::close(fd_);
    fd_ = -1;
    // Make the rename itself survive a power cut.
    syncFolderOf(target_);
    if (keep_ == Keep::SameFile)
        removeSaveCopies(target_);
    return true;
}

bool writeFileAtomically(const std::string& target, std::string_view bytes, AtomicFile::Keep keep, std::string* error)
{
    AtomicFile file(target, keep);
    bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.error();
    return ok;
}

} // namespace platform
