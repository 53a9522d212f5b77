// Serial ports on the Linux terminal interface.
#include "board/SerialPort.h"

#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

namespace board {

namespace {

enum class Direction { Read, Write };

// Waits for the descriptor to become ready; false on time-out or a failed wait.
bool waitReady(int fd, Direction direction, int seconds)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval timeout{seconds < 0 ? 0 : seconds, 0};
    fd_set* readSet = direction == Direction::Read ? &set : nullptr;
    fd_set* writeSet = direction == Direction::Write ? &set : nullptr;
    return select(fd + 1, readSet, writeSet, nullptr, &timeout) > 0;
}

// select() can only watch descriptors below FD_SETSIZE; any other would write past its set.
bool validArguments(int fd, const void* buffer, int length)
{
    return fd >= 0 && fd < FD_SETSIZE && buffer != nullptr && length > 0;
}

tcflag_t characterSize(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

} // namespace

speed_t BaudToSpeed(int baud)
{
    switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

void BuildSerialAttributes(termios& attributes, int baud, int dataBits, int stopBits, int parity)
{
    tcflag_t& control = attributes.c_cflag;
    // CMSPAR turns odd and even parity into mark and space parity: a port left with it set
    // would send mark parity when odd is asked.
    control &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    control |= characterSize(dataBits) | CREAD | CLOCAL;
    if (stopBits == 2)
        control |= CSTOPB;
    if (parity == 1)
        control |= PARENB | PARODD;
    else if (parity == 2)
        control |= PARENB;

    attributes.c_iflag = IGNBRK;
    attributes.c_oflag = 0;
    attributes.c_lflag = 0;
    attributes.c_cc[VMIN] = 1;
    attributes.c_cc[VTIME] = 1;

    const speed_t speed = BaudToSpeed(baud);
    cfsetispeed(&attributes, speed);
    cfsetospeed(&attributes, speed);
}

int OpenSerialPort(const char* device, int baud, int dataBits, int stopBits, int parity)
{
    const int fd = open(device, O_RDWR | O_NOCTTY);
    if (fd < 0)
        return fd;

    // Bytes that arrived before we opened belong to nobody; drop them. Attributes that
    // could not be read must not be applied half made up.
    termios attributes;
    if (tcflush(fd, TCIFLUSH) != 0 || tcgetattr(fd, &attributes) != 0) {
        close(fd);
        return -1;
    }
    BuildSerialAttributes(attributes, baud, dataBits, stopBits, parity);
    if (tcsetattr(fd, TCSANOW, &attributes) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int WriteWithTimeout(int fd, const void* buffer, int length, int seconds)
{
    if (!validArguments(fd, buffer, length) || !waitReady(fd, Direction::Write, seconds))
        return -1;
    // A writable port may have room for only part of the buffer; a blocking write would then
    // wait, without any limit, for a far end that may never read. Written without blocking,
    // it takes what fits and the caller learns the count.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || ((flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0))
        return -1;
    const ssize_t written = write(fd, buffer, static_cast<size_t>(length));
    if ((flags & O_NONBLOCK) == 0)
        fcntl(fd, F_SETFL, flags);
    return written > 0 ? static_cast<int>(written) : -1;
}

int ReadWithTimeout(int fd, void* buffer, int length, int seconds)
{
    if (!validArguments(fd, buffer, length))
        return -1;
    if (!waitReady(fd, Direction::Read, seconds))
        return -2;
    const ssize_t got = read(fd, buffer, static_cast<size_t>(length));
    return got > 0 ? static_cast<int>(got) : -3;
}

} // namespace board
