#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr size_t kBufferSize = 1 << 16;

std::string folderOf(const std::string& path)
{
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}
} // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(const std::string& what, int err)
{
    if (error_.empty())
        error_ = what + ": " + std::strerror(err);
    discard();
    return false;
}

void AtomicFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool AtomicFile::open()
{
    discard();
    error_.clear();
    buffer_.clear();
    // Through a link, the file it names is replaced, and the link stays.
    std::error_code ec;
    if (std::filesystem::is_symlink(target_, ec)) {
        std::filesystem::path real = std::filesystem::weakly_canonical(target_, ec);
        if (!ec)
            target_ = real.string();
    }
    std::filesystem::path t(target_);
    std::string pattern = (std::filesystem::path(folderOf(target_)) / ("." + t.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return fail(pattern, errno);
    fd_ = fd;
    temp_ = pattern;

    // The new file keeps the permissions of the one it replaces; a new file gets the usual
    // ones for a user's document (what the umask leaves of rw-rw-rw-).
    struct stat st {};
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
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

bool AtomicFile::commit()
{
    if (fd_ < 0)
        return false;
    if (!flushBuffer())
        return false;
    if (::fsync(fd_) != 0)
        return fail(temp_, errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(temp_, errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        return fail(target_, errno);
    temp_.clear();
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
