/*
 * Drives one serial port through a non-blocking descriptor. Install opens and configures the
 * device; in asynchronous mode a background thread then moves incoming bytes into received_ until
 * it holds bufferSize_ bytes, and Read drains that buffer, while in synchronous mode Read also
 * reads the descriptor directly. Arrival is announced by posting notifyMessage to notifyWindow or,
 * without a window, to the creating thread, once per batch until Read takes data. mutex_ guards
 * the buffer and every flag shared with the reader; space_ wakes whichever side waits, and the
 * eventfd in wake_ breaks the reader out of poll for a pause or a stop.
 */
#include "platform/comms/CComms.h"

#include "platform/comms/PortMapping.h"
#include "platform/comms/SerialFraming.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <vector>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long Write waits for the device to accept more bytes before giving up.
constexpr int kWriteStallMs = 2000;
// Poll timeout used while an announcement that could not be posted awaits a retry.
constexpr int kAnnounceRetryMs = 100;
constexpr std::size_t kReadChunk = 4096;

} // namespace

// The creating thread is recorded so that announcements without a window go back to it.
CComms::CComms() : creator_(platform::currentThreadId()) {}

CComms::~CComms()
{
    Deinstall();
}

int CComms::SetCommPort(const comm_settings* settings)
{
    // A null settings pointer reopens the port with the settings it already has.
    if (settings)
        settings_ = *settings;
    Deinstall();
    return Install();
}

int CComms::SetBaud(uint32_t baud)
{
    settings_.baud = static_cast<int32_t>(baud);
    Deinstall();
    return Install();
}

int CComms::Install()
{
    if (IsInitialized())
        return COMMS_ERROR_ALREADY_OPEN;
    if (int result = openDevice(); result != COMMS_OK)
        return result;
    MarkInstalled();
    // MarkInstalled comes first because the reader and Deinstall rely on open_ and the reset
    // flags; a reader that cannot start undoes the whole open.
    if (async_ && !startReader()) {
        Deinstall();
        return openFailed(COMMS_ERROR_OPEN, "its reader cannot be started");
    }
    return COMMS_OK;
}

int CComms::openDevice()
{
    openError_.clear();
    if (settings_.port < 0) {
        openError_ = "No COM port is chosen";
        return COMMS_ERROR_NO_PORT;
    }
    termios t{};
    std::string unusable;
    if (!platform::termiosFor(settings_, t, &unusable))
        return openFailed(COMMS_ERROR_BAD_SETTINGS, unusable);
    const std::string device = platform::commPortDevice(settings_.port);
    if (device.empty())
        return openFailed(COMMS_ERROR_NO_PORT, "it maps to no device");
    // Opened non-blocking, so Read, Write and the reader get EAGAIN instead of waiting; Write and
    // the reader do their waiting in poll.
    platform::UniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        const int error = errno;
        const bool missing = error == ENOENT || error == ENXIO || error == ENODEV;
        return openFailed(missing ? COMMS_ERROR_NO_PORT : COMMS_ERROR_OPEN, std::strerror(error));
    }
    // A serial port is one program's: a second opener would steal half of every reply.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return openFailed(COMMS_ERROR_OPEN,
                          errno == EWOULDBLOCK ? std::string("it is in use by another program") : std::strerror(errno));
    termios current{};
    // A successful tcgetattr is what tells a serial device apart from other files; TIOCEXCL then
    // refuses further opens of the terminal, and its result is ignored.
    if (::tcgetattr(fd.get(), &current) != 0)
        return openFailed(COMMS_ERROR_CONFIG, std::string("it is no serial port (") + std::strerror(errno) + ")");
    ::ioctl(fd.get(), TIOCEXCL);
    if (::tcsetattr(fd.get(), TCSANOW, &t) != 0)
        return openFailed(COMMS_ERROR_CONFIG, std::string("it refuses the settings: ") + std::strerror(errno));
    // A device may take the other settings and keep its own speed: only what it now has counts.
    termios taken{};
    if (::tcgetattr(fd.get(), &taken) != 0 || cfgetospeed(&taken) != cfgetospeed(&t))
        return openFailed(COMMS_ERROR_BAD_SETTINGS, "the device cannot take " + std::to_string(settings_.baud) + " baud");
    ::tcflush(fd.get(), TCIOFLUSH);
    // Input and output queued before this open were just flushed; fd_ must hold the descriptor
    // before setModemLine, which refuses to act without it.
    fd_ = std::move(fd);
    // Devices without modem lines (pseudo-terminals) refuse these; that is no reason to fail.
    setModemLine(TIOCM_RTS, rtsControl_);
    setModemLine(TIOCM_DTR, dtrControl_);
    return COMMS_OK;
}

int CComms::openFailed(int result, const std::string& why)
{
    openError_ = "Cannot open " + platform::commPortName(settings_.port) + ": " + why;
    return result;
}

void CComms::MarkInstalled()
{
    std::lock_guard lock(mutex_);
    // Each open starts with an empty buffer and no pending announcement, retry, stop or hang-up
    // left over from the last one.
    received_.clear();
    announced_ = false;
    retryOwed_ = false;
    stopping_ = false;
    hungUp_ = false;
    open_ = true;
}

int CComms::Deinstall()
{
    // The reader is joined before the descriptor closes, so it never polls or reads a closed
    // descriptor.
    stopReader();
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    fd_.reset();
    return COMMS_OK;
}

int CComms::IsInitialized() const
{
    std::lock_guard lock(mutex_);
    return open_ ? 1 : 0;
}

void CComms::SetAsyncMode(bool async)
{
    async_ = async;
}

void CComms::SetBufferSize(uint32_t size)
{
    // At least 1: with 0, the reader's wait for room could never end.
    bufferSize_ = std::max<uint32_t>(size, 1);
}

void CComms::RtsControlEnable(int enable)
{
    rtsControl_ = enable != 0;
}

void CComms::DtrControlEnable(int enable)
{
    dtrControl_ = enable != 0;
}

int CComms::setModemLine(int line, bool on)
{
    if (!fd_)
        return COMMS_ERROR_NOT_OPEN;
    return ::ioctl(fd_.get(), on ? TIOCMBIS : TIOCMBIC, &line) == 0 ? COMMS_OK : COMMS_ERROR_CONTROL;
}

int CComms::SetRTS()
{
    return setModemLine(TIOCM_RTS, true);
}

int CComms::ResetRTS()
{
    return setModemLine(TIOCM_RTS, false);
}

int CComms::PurgeRcvBuffer()
{
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return COMMS_ERROR_NOT_OPEN;
        received_.clear();
        announced_ = false;
        retryOwed_ = false;
    }
    // Wakes a reader that stopped at a full buffer.
    space_.notify_all();
    if (fd_ && ::tcflush(fd_.get(), TCIFLUSH) != 0)
        return COMMS_ERROR_CONTROL;
    return COMMS_OK;
}

int CComms::Read(uint8_t* buffer, uint32_t count, uint32_t& read)
{
    read = 0;
    bool more;
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return COMMS_ERROR_NOT_OPEN;
        // For count 10 with 4 bytes buffered, 4 are copied here, and in synchronous mode up to 6
        // more are read straight from the device below.
        const auto n = std::min<std::size_t>(count, received_.size());
        std::copy_n(received_.begin(), n, buffer);
        received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
        read = static_cast<uint32_t>(n);
        // Taking data re-arms announcements, and bytes still left are announced again at once.
        announced_ = false;
        more = !received_.empty();
    }
    space_.notify_all();
    if (more)
        announce();

    // In asynchronous mode the device belongs to the reader, so only the buffer is drained here;
    // EAGAIN and EINTR just mean nothing more has arrived.
    if (!async_ && fd_ && read < count) {
        const ssize_t got = ::read(fd_.get(), buffer + read, count - read);
        if (got > 0)
            read += static_cast<uint32_t>(got);
        else if (got < 0 && errno != EAGAIN && errno != EINTR)
            return COMMS_ERROR_READ;
    }
    return COMMS_OK;
}

int CComms::Enqueue(const uint8_t* data, uint32_t count)
{
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return COMMS_ERROR_NOT_OPEN;
        // Enqueued bytes are not limited by bufferSize_; the reader's room then stays 0 until Read
        // brings the buffer back under it.
        received_.insert(received_.end(), data, data + count);
    }
    announce();
    return COMMS_OK;
}

void CComms::announce()
{
    uint32_t waiting;
    {
        std::lock_guard lock(mutex_);
        // One announcement per batch: announced_ stays set until Read takes data, and
        // notifyMessage 0 turns announcements off.
        if (announced_ || received_.empty() || notifyMessage == 0)
            return;
        announced_ = true;
        // The posted count is capped at bufferSize_; with a size of 100 and 130 bytes waiting
        // after Enqueue, it says 100.
        waiting = static_cast<uint32_t>(std::min<std::size_t>(received_.size(), bufferSize_));
    }
    const bool posted = notifyWindow.isNull()
                            ? platform::postThreadMessage(creator_, notifyMessage, waiting, 0)
                            : platform::postMessage(notifyWindow, notifyMessage, waiting, 0);
    // A failed post is owed again: the reader sees retryOwed_ and retries on its 100 ms poll.
    if (!posted) {
        std::lock_guard lock(mutex_);
        announced_ = false;
        retryOwed_ = true;
    }
}

int CComms::GetHandle() const
{
    return fd_.get();
}

bool CComms::HasHungUp() const
{
    std::lock_guard lock(mutex_);
    return hungUp_;
}

void CComms::announceHangUp()
{
    uint32_t waiting;
    {
        std::lock_guard lock(mutex_);
        hungUp_ = true;
        if (notifyMessage == 0)
            return;
        // A hang-up is posted whether or not an announcement is pending, and a failed post is not
        // retried.
        announced_ = true;
        waiting = static_cast<uint32_t>(std::min<std::size_t>(received_.size(), bufferSize_));
    }
    if (notifyWindow.isNull())
        platform::postThreadMessage(creator_, notifyMessage, waiting, 0);
    else
        platform::postMessage(notifyWindow, notifyMessage, waiting, 0);
}

int CComms::ListCommPorts(int* numbers, int max)
{
    if (!numbers || max <= 0)
        return 0;
    int count = 0;
    for (int n : platform::existingCommNumbers()) {
        if (count == max)
            break;
        numbers[count++] = n;
    }
    return count;
}

int CComms::Write(const uint8_t* data, uint32_t count, uint32_t& written)
{
    written = 0;
    if (!fd_)
        return COMMS_ERROR_NOT_OPEN;
    // Keeps going until all count bytes are taken; on failure, written tells how many already went
    // out.
    while (written < count) {
        const ssize_t n = ::write(fd_.get(), data + written, count - written);
        if (n > 0) {
            written += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            // These errors mean the device went away, which HasHungUp then reports until the next
            // Install.
            if (errno == EIO || errno == ENXIO || errno == ENODEV) {
                std::lock_guard lock(mutex_);
                hungUp_ = true;
            }
            return COMMS_ERROR_WRITE;
        }
        pollfd p{fd_.get(), POLLOUT, 0};
        // A device that accepts nothing for kWriteStallMs, or that reports an error or hang-up,
        // ends the write.
        if (::poll(&p, 1, kWriteStallMs) <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return COMMS_ERROR_WRITE;
    }
    return COMMS_OK;
}

int CComms::SendData(const void* data, uint32_t count)
{
    uint32_t written;
    return Write(static_cast<const uint8_t*>(data), count, written);
}

int CComms::Write(uint8_t byte)
{
    uint32_t written;
    return Write(&byte, 1, written);
}

int CComms::WriteByte(uint8_t byte)
{
    return Write(byte);
}

// Writes at once, through the same loop as Write.
int CComms::WriteAsync(const uint8_t* data, uint32_t count)
{
    uint32_t written;
    return Write(data, count, written);
}

// --- the background reader ----------------------------------------------------------------

void CComms::PauseReading()
{
    if (!reader_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        paused_ = true;
    }
    space_.notify_all();
    const uint64_t one = 1;
    // The eventfd write breaks the reader out of poll. The wait then lasts until the reader parks
    // at its loop's top or has ended, so after return it does not read the descriptor until
    // ResumeReading.
    [[maybe_unused]] ssize_t ignored = ::write(wake_.get(), &one, sizeof one);
    std::unique_lock lock(mutex_);
    space_.wait(lock, [this] { return parked_ || readerDone_; });
}

void CComms::ResumeReading()
{
    {
        std::lock_guard lock(mutex_);
        paused_ = false;
    }
    space_.notify_all();
}

bool CComms::startReader()
{
    // Without its wake-up descriptor the reader could never be stopped.
    wake_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake_)
        return false;
    {
        std::lock_guard lock(mutex_);
        readerDone_ = false;
        paused_ = false;
        parked_ = false;
    }
    try {
        // readerDone_ is set however readerLoop returns, so PauseReading never waits on a reader
        // that has already ended.
        reader_ = std::thread([this] {
            readerLoop();
            std::lock_guard lock(mutex_);
            readerDone_ = true;
            space_.notify_all();
        });
    } catch (const std::system_error&) {
        // std::thread reports a failure to start by throwing std::system_error; the wake
        // descriptor is dropped with it.
        wake_.reset();
        return false;
    }
    return true;
}

void CComms::stopReader()
{
    if (!reader_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    space_.notify_all();
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wake_.get(), &one, sizeof one);
    // join waits until readerLoop sees stopping_ and returns; only then can Deinstall close the
    // device.
    reader_.join();
    wake_.reset();
}

void CComms::readerLoop()
{
    std::vector<uint8_t> chunk(kReadChunk);
    for (;;) {
        bool retry;
        {
            std::unique_lock lock(mutex_);
            // Parking is signalled through parked_ for PauseReading, and a stop also ends it, so
            // stopReader cannot hang on a paused reader.
            if (paused_ && !stopping_) {
                parked_ = true;
                space_.notify_all();
                space_.wait(lock, [this] { return stopping_ || !paused_; });
                parked_ = false;
            }
            // Back-pressure: a full buffer holds the reader here until Read or PurgeRcvBuffer
            // makes room.
            space_.wait(lock, [this] { return stopping_ || paused_ || received_.size() < bufferSize_; });
            if (stopping_)
                return;
            if (paused_)
                continue;
            retry = retryOwed_;
            retryOwed_ = false;
        }
        if (retry)
            announce();

        std::array<pollfd, 2> p{{{fd_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}}};
        // Without a retry owed, poll waits indefinitely; with one it returns after
        // kAnnounceRetryMs so the loop's top can try the post again.
        const int ready = ::poll(p.data(), p.size(), retry ? kAnnounceRetryMs : -1);
        // A poll failure other than EINTR ends the reader without marking a hang-up.
        if (ready < 0 && errno != EINTR)
            return;
        if (p[1].revents) {
            // A stop, or a pause: the loop's top tells which.
            uint64_t count;
            [[maybe_unused]] ssize_t drained = ::read(wake_.get(), &count, sizeof count);
            continue;
        }
        if (ready <= 0)
            continue;

        bool hungUp = (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (p[0].revents & POLLIN) {
            // Take what the device holds now, up to the room left, then announce it once.
            bool gotAny = false;
            for (;;) {
                std::size_t room;
                {
                    std::lock_guard lock(mutex_);
                    // Room never goes below zero: with 130 bytes in a 100-byte buffer the min
                    // makes it 0, not an unsigned wrap.
                    room = bufferSize_ - std::min<std::size_t>(bufferSize_, received_.size());
                }
                if (room == 0)
                    break;
                const ssize_t n = ::read(fd_.get(), chunk.data(), std::min(room, chunk.size()));
                if (n > 0) {
                    std::lock_guard lock(mutex_);
                    received_.insert(received_.end(), chunk.begin(), chunk.begin() + n);
                    gotAny = true;
                    continue;
                }
                // Past EINTR, n == 0 is end of file and counts as a hang-up, as does any error
                // other than EAGAIN; EAGAIN only ends this batch.
                if (n < 0 && errno == EINTR)
                    continue;
                // Empty for now (EAGAIN), or gone: end of file or an error such as EIO.
                hungUp = hungUp || !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
                break;
            }
            if (gotAny)
                announce();
        }
        if (hungUp) {
            announceHangUp(); // what was received stays readable
            return;
        }
    }
}
