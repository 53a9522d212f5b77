// The seven numbers that describe a serial link, in the order the settings store, the
// loaders' parameter block and the serial library all use.
#pragma once

#include <cstdint>

struct comm_settings {
    int32_t port = 0;     // 0-based (COM number minus one); -1: no port chosen
    int32_t baud = 19200; // bits per second
    int32_t data = 8;     // data bits
    int32_t parity = 0;   // 0 none, 1 odd, 2 even
    int32_t stop = 0;     // 0 one stop bit, 2 two stop bits
    int32_t echo = 0;     // 0 off, 1 on (the terminal's local echo)
    int32_t flow = 0;     // 0 none, 1 RTS/CTS, 2 XON/XOFF
};

static_assert(sizeof(comm_settings) == 7 * sizeof(int32_t), "comm_settings is seven integers");
