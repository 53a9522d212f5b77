/*
 * Keeps one hive file's tree, loaded on first use, along with the changes already applied in
 * memory. A save takes a lock on a sibling ".lock" file, reads the file again and applies the kept
 * changes to a document of that text. It then replaces the file atomically and takes its tree from
 * the document. If the text on disk has bad lines, it is first kept aside as a file of its own. On
 * any failure the tree is parsed again from the disk text.
 */
#include "platform/HiveFile.h"

#include "platform/AtomicFile.h"
#include "platform/RegFileFormat.h"
#include "platform/Registry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// An exclusive flock on a lock file beside the hive, held for the life of the object.
// The hive file itself cannot carry the lock: a save mostly replaces it by a rename.
class HiveLock {
public:
    // Blocks until other holders release the lock and retries when interrupted. Any other failure
    // leaves fd_ at -1, so held() is false.
    explicit HiveLock(const std::string& path)
    {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0)
            return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~HiveLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Local time as year, month, day, a dash, then hour, minute and second, all in digits.
std::string timeSuffix()
{
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

HiveFile::HiveFile(std::string path, std::string rootName) : path_(std::move(path)), root_(std::move(rootName)) {}

const RegistryTree& HiveFile::tree()
{
    load();
    return tree_;
}

void HiveFile::load()
{
    if (loaded_)
        return;
    // Set before the read so that a failed read is not retried at each use. The tree stays empty
    // until refresh.
    loaded_ = true;
    std::optional<std::string> text = readDisk();
    if (!text) {
        // The errno here is the one readDisk saved.
        std::fprintf(stderr, "%s: cannot be read: %s; the registry hive is taken as empty\n", path_.c_str(), std::strerror(errno));
        return;
    }
    tree_ = parse(*text);
}

void HiveFile::refresh()
{
    // With unsaved changes the flag is kept, so the in-memory tree that holds them is not read
    // over.
    if (pending_.empty())
        loaded_ = false;
}

bool HiveFile::mayWrite() const
{
    struct stat st {};
    // A missing file counts as writable, since a save creates it. Any other stat failure denies
    // the write.
    if (::stat(path_.c_str(), &st) != 0)
        return errno == ENOENT;
    // The write bits count even for a user the system would let write anyway (root), so a
    // hive installed read-only stays unchanged.
    return (st.st_mode & 0222) != 0 && ::access(path_.c_str(), W_OK) == 0;
}

std::optional<std::string> HiveFile::readDisk() const
{
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string bytes;
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved across close, which may change errno; load prints it.
            int err = errno;
            ::close(fd);
            errno = err;
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

RegistryTree HiveFile::parse(const std::string& text)
{
    RegFileContents contents = parseRegFile(text, root_);
    report(contents.problems, text);
    return std::move(contents.tree);
}

void HiveFile::report(const std::vector<RegFileProblem>& problems, const std::string& text)
{
    // An unchanged broken text is reported only once, however often it is parsed again.
    if (problems.empty() || text == reportedText_)
        return;
    for (const RegFileProblem& p : problems)
        std::fprintf(stderr, "%s:%d: %s; the line is skipped\n", path_.c_str(), p.line, p.what.c_str());
    reportedText_ = text;
}

int HiveFile::change(const RegChange& change)
{
    // Checked before loading or applying anything, so a denied change leaves both the tree and
    // pending_ as they were.
    if (!mayWrite())
        return kRegAccessDenied;
    load();
    applyChange(tree_, change);
    pending_.push_back(change);
    return kRegOk;
}

bool HiveFile::keepAside(const std::string& text)
{
    const std::string base = path_ + ".broken-" + timeSuffix();
    std::string aside = base;
    // Example: if "<path>.broken-<time>" exists, "-2" is tried next, then "-3", and so on.
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = base + "-" + std::to_string(n);
    // A file of its own, not a second name of the hive: a save that writes the hive in place
    // would write the new text into it too.
    const bool kept = writeFileAtomically(aside, text, AtomicFile::Keep::NewFile);
    if (kept)
        std::fprintf(stderr, "%s: could not be read whole; it is kept as %s and written anew with what could be read\n",
                     path_.c_str(), aside.c_str());
    else
        std::fprintf(stderr, "%s: could not be read whole, nor kept aside; it is left as it is and not saved\n", path_.c_str());
    return kept;
}

int HiveFile::save()
{
    if (pending_.empty())
        return kRegOk;
    // Taken out first: whatever the outcome, the changes no longer stay pending.
    std::vector<RegChange> changes = std::move(pending_);
    // Cleared because the state of a moved-from vector is not specified.
    pending_.clear();

    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    // An error here is ignored; it shows up later when the lock or the hive is written.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);

    int result = kRegOk;
    std::optional<std::string> text;
    {
        // Held through the read and the write, so no other program holding the lock can save in
        // between.
        HiveLock lock(path_ + ".lock");
        text = readDisk();
        if (!lock.held() || !text) {
            result = kRegAccessDenied;
        } else {
            RegFileDocument disk(*text, root_);
            // A text with bad lines is kept aside before it is rewritten. If it cannot be kept,
            // nothing is saved.
            if (!disk.problems().empty()) {
                report(disk.problems(), *text);
                if (!keepAside(*text))
                    result = kRegWriteFault;
            }
            if (result == kRegOk) {
                for (const RegChange& c : changes)
                    disk.apply(c);
                if (writeFileAtomically(path_, disk.text(), AtomicFile::Keep::SameFile)) {
                    // The tree comes from the document that was written, so memory matches the
                    // file.
                    tree_ = disk.takeTree();
                    return kRegOk;
                }
                result = kRegWriteFault;
            }
        }
    }
    // Not saved: memory shows what the file holds, without this program's changes.
    tree_ = text ? parse(*text) : RegistryTree();
    return result;
}

} // namespace platform
