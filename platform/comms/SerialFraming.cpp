/*
 * Turns a comm_settings into terminal attributes. The baud rate is looked up in a table of rates
 * that have their own speed constant, and t starts from raw mode with every framing and flow bit
 * cleared. Data bits, parity, stop bits and flow are then set from the settings. The first value
 * that cannot be expressed ends the call with false and a reason for the caller.
 */
#include "platform/comms/SerialFraming.h"

#include <array>
#include <optional>
#include <utility>

namespace platform {

namespace {

std::optional<speed_t> speedFor(int32_t baud)
{
    // Only exact matches count: 14400, for instance, has no entry and is refused.
    static constexpr std::array<std::pair<int32_t, speed_t>, 30> table{{
        {50, B50},         {75, B75},         {110, B110},       {134, B134},
        {150, B150},       {200, B200},       {300, B300},       {600, B600},
        {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
        {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
        {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
        {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    }};
    for (const auto& [rate, speed] : table)
        if (rate == baud)
            return speed;
    return std::nullopt;
}

} // namespace

bool termiosFor(const comm_settings& s, termios& t, std::string* unusable)
{
    // refuse both records the reason (when a place for it was given) and yields false, so each
    // check ends in a single return.
    auto refuse = [unusable](const std::string& what) {
        if (unusable)
            *unusable = what;
        return false;
    };
    const auto speed = speedFor(s.baud);
    if (!speed)
        return refuse(std::to_string(s.baud) + " baud is not a speed a serial port can take");
    // Raw mode turns off echo, line editing, signal characters and input or output translation.
    cfmakeraw(&t);
    // CLOCAL makes the port ignore the modem status lines, so opening and reading do not wait for
    // carrier; CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    // Clearing these bits first means no parity, stop or flow bit left in t can survive into
    // settings that did not ask for it.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    switch (s.data) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    case 8: t.c_cflag |= CS8; break;
    default: return refuse(std::to_string(s.data) + " data bits are not possible (5 to 8 are)");
    }
    switch (s.parity) {
    case 0: break;
    // Odd parity needs both PARENB and PARODD; even parity needs only PARENB.
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    default: return refuse("parity " + std::to_string(s.parity) + " is not possible (none, odd or even is)");
    }
    switch (s.stop) {
    // 0 means one stop bit; the value 1 (1.5 stop bits) has no termios form and is refused.
    case 0: break;
    case 2: t.c_cflag |= CSTOPB; break;
    default: return refuse("stop bits " + std::to_string(s.stop) + " are not possible (one or two are)");
    }
    switch (s.flow) {
    case 0: break;
    case 1: t.c_cflag |= CRTSCTS; break;
    case 2: t.c_iflag |= IXON | IXOFF; break;
    default: return refuse("flow control " + std::to_string(s.flow) + " is not possible (none, RTS/CTS or XON/XOFF is)");
    }
    t.c_cc[VMIN] = 1; // with O_NONBLOCK: an empty read answers EAGAIN, 0 means hang-up
    t.c_cc[VTIME] = 0;
    // Both directions get the same speed; the system may still refuse a speed that has its own
    // constant.
    if (cfsetispeed(&t, *speed) != 0 || cfsetospeed(&t, *speed) != 0)
        return refuse(std::to_string(s.baud) + " baud is not a speed this system can set");
    return true;
}


} // namespace platform
