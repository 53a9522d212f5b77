// How a link's settings become terminal attributes: raw mode, the speed, data bits, parity,
// stop bits and flow control of a comm_settings.
#pragma once

#include "platform/comms/comm_settings.h"

#include <string>
#include <termios.h>

namespace platform {

// Fills t for the settings; false when one of them is not possible here (a speed without
// its own constant, data bits outside 5-8, parity other than none/odd/even, 1.5 stop bits,
// an unknown flow value), with what is not possible in *unusable when it is given.
bool termiosFor(const comm_settings& settings, termios& t, std::string* unusable = nullptr);

} // namespace platform
