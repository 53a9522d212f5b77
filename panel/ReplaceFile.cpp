#include "panel/ReplaceFile.h"

#include "panel/PanelHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
// there is not made anew. A copy that cannot have the file's owner and group is not made:
// *ownerRefused tells the caller to write in place instead.
bool ReplaceByRename(const std::string& path, std::string_view bytes, std::string* error, bool* ownerRefused)
{
    platform::AtomicFile copy(path);
    if (!copy.open()) {
        if (error)
            *error = copy.cause();
        return false;
    }
    if (!copy.ownerKept()) {
        *ownerRefused = true;
        return Fail(error, EPERM);
    }
    if (!copy.write(bytes) || !copy.commit(platform::AtomicFile::Replace::ExistingOnly)) {
        if (error)
            *error = copy.cause();
        return false;
    }
    return true;
}

constexpr std::string_view kBackupMark = "# Brevik's copy of the script from before a save; bytes above: ";

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What stands at the name of the copy an in-place write makes: nothing, a copy a save made
// (open, with the bytes it keeps), or something else, which is never opened through a link,
// as a pipe or as a device, and is left alone.
class CopyAtName {
public:
    enum class Kind { Nothing, Ours, Other };

    explicit CopyAtName(const std::string& name) : name_(name) { Look(); }
    CopyAtName(const CopyAtName&) = delete;
    CopyAtName& operator=(const CopyAtName&) = delete;
    ~CopyAtName()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    Kind kind() const { return kind_; }
    // The script's bytes the copy keeps (Ours).
    const std::string& old() const { return old_; }
    // Why what stands there is left alone, naming it (Other).
    const std::string& notOurs() const { return notOurs_; }
    // The open copy (Ours), now the caller's to close.
    int release() { return std::exchange(fd_, -1); }

private:
    void Look()
    {
        struct stat named {};
        if (::lstat(name_.c_str(), &named) != 0) {
            if (errno != ENOENT)
                SetOther(std::strerror(errno));
            return;
        }
        if (!S_ISREG(named.st_mode)) {
            // A link is named with where it leads: that file too is left as it is.
            const std::optional<std::string> leadsTo =
                S_ISLNK(named.st_mode) ? platform::symbolicLinkTarget(name_) : std::nullopt;
            return SetOther(std::string(platform::nonFileKindName(named.st_mode)) + (leadsTo ? " to " + *leadsTo : ""));
        }
        // A save makes its copy as a new file of one name.
        if (named.st_nlink != 1)
            return SetOther("a file with " + std::to_string(named.st_nlink) + " names");
        std::string error, bytes;
        fd_ = OpenRegularFile(name_, O_RDONLY | O_NOFOLLOW, &error);
        struct stat opened {};
        if (fd_ < 0)
            return SetOther(error);
        if (::fstat(fd_, &opened) != 0 || !SameFile(opened, named))
            return SetOther("it was replaced while it was looked at");
        if (!ReadDescriptor(fd_, bytes, &error))
            return SetOther(error);
        std::optional<std::string> old = OldBytesOfSaveBackup(bytes);
        if (!old)
            return SetOther("a file that does not end with the mark of such a copy");
        old_ = std::move(*old);
        kind_ = Kind::Ours;
    }
    void SetOther(const std::string& what)
    {
        kind_ = Kind::Other;
        notOurs_ = FillText("%s is not a copy Brevik made of the script (%s); it is left alone.", {name_, what});
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

    std::string name_;
    Kind kind_ = Kind::Nothing;
    int fd_ = -1;
    std::string old_;
    std::string notOurs_;
};

// Removes the copy open at fd, but only while its name is still that copy's.
void RemoveCopy(int fd, const std::string& name)
{
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && SameFile(opened, named)) {
        ::unlink(name.c_str());
        SyncFolderOf(name);
    }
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
    // bytes are not the ones to keep), or makes one of old as a new file: written, synced,
    // and only then given its name, where nothing may stand yet. False with *error set when
    // neither can be had; anything else at that name stays as it is.
    bool Take(const std::string& path, std::string_view old, std::string* error)
    {
        path_ = InterruptedSaveBackupPath(path);
        CopyAtName found(path_);
        if (found.kind() == CopyAtName::Kind::Other) {
            *error = found.notOurs() + " Brevik writes this script in place only after it has made such a copy "
                                       "under that name: move it away, then save again.";
            return false;
        }
        if (found.kind() == CopyAtName::Kind::Ours) {
            fd_ = found.release();
            if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
                *error = std::strerror(errno == EWOULDBLOCK ? EBUSY : errno); // another save of the file is running
                return false;
            }
            return true;
        }
        TempFile copy;
        if (!copy.Create(path) || ::fchmod(copy.fd, 0600) != 0 || !WriteWhole(copy.fd, SaveBackupBytes(old)) ||
            ::renameat2(AT_FDCWD, copy.path.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
            *error = errno == EEXIST ? FillText("%s appeared while Brevik made its copy there; it is left alone.",
                                                {path_})
                                     : std::strerror(errno);
            return false;
        }
        copy.path.clear();
        std::swap(fd_, copy.fd);
        made_ = true;
        SyncFolderOf(path);
        return true;
    }
    // The write is done (and synced) or undone: the copy is no longer needed.
    void Remove() { RemoveCopy(fd_, path_); }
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
    std::string why;
    if (!backup.Take(path, old, &why)) {
        if (error)
            *error = why;
        return false;
    }
    if (bytes.size() > old.size()) {
        // Room for the whole new text first, so that a full disk stops the write before it begins.
        const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            // Nothing was written: once the file has its old length back, the copy made for
            // this write has nothing to keep.
            if (::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && backup.Made())
                backup.Remove();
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
// written whole another way; one that a running save holds, and anything else at its name,
// is not touched.
void RemoveUnheldBackup(const std::string& path)
{
    const std::string name = InterruptedSaveBackupPath(path);
    CopyAtName found(name);
    if (found.kind() != CopyAtName::Kind::Ours)
        return;
    const int fd = found.release();
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        RemoveCopy(fd, name);
    ::close(fd);
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error, bool* cannotOpen)
{
    std::string openError;
    const int fd = OpenRegularFile(path, O_RDWR, &openError);
    if (cannotOpen)
        *cannotOpen = fd < 0;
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
        ok = ReplaceByRename(path, bytes, error, &ownerRefused);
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

std::string SaveBackupBytes(std::string_view old)
{
    return std::string(old) + "\n" + std::string(kBackupMark) + std::to_string(old.size()) + "\n";
}

std::optional<std::string> OldBytesOfSaveBackup(std::string_view copy)
{
    if (copy.empty() || copy.back() != '\n')
        return std::nullopt;
    const size_t mark = copy.rfind(kBackupMark);
    if (mark == std::string_view::npos || mark == 0 || copy[mark - 1] != '\n')
        return std::nullopt;
    const std::string_view count = copy.substr(mark + kBackupMark.size(), copy.size() - 1 - mark - kBackupMark.size());
    if (count.empty() || count.size() > 18 || count.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoull(std::string(count)) != mark - 1)
        return std::nullopt;
    return std::string(copy.substr(0, mark - 1));
}

std::string FindInterruptedSaveBackup(const std::string& path, std::string* notOurs)
{
    platform::removeSaveLeftovers(path);
    const std::string name = InterruptedSaveBackupPath(path);
    CopyAtName found(name);
    if (found.kind() == CopyAtName::Kind::Other && notOurs)
        *notOurs = found.notOurs();
    if (found.kind() != CopyAtName::Kind::Ours)
        return {};
    const int fd = found.release();
    bool offered = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Cut off before the file was touched, or after it was written whole: nothing to offer.
    std::string now;
    if (offered && ReadFileBytes(path, now, nullptr) && found.old() == now) {
        RemoveCopy(fd, name);
        offered = false;
    }
    ::close(fd);
    return offered ? name : std::string();
}

bool RestoreInterruptedSaveBackup(const std::string& path, std::string* error)
{
    CopyAtName found(InterruptedSaveBackupPath(path));
    if (found.kind() != CopyAtName::Kind::Ours) {
        if (error)
            *error = found.kind() == CopyAtName::Kind::Other ? found.notOurs() : std::strerror(ENOENT);
        return false;
    }
    return ReplaceFileContents(path, found.old(), error);
}

} // namespace brevik
