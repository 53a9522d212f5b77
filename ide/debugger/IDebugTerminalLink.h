// The terminal's end of the link between the serial terminal and a debug session's simulated
// serial port, as the session sees it: it receives what the simulated program writes and is
// detached when the session goes.
#pragma once

#include <cstdint>

namespace ide {

class IDebugTerminalLink {
public:
    virtual ~IDebugTerminalLink() = default;
    // Non-zero while the terminal is connected through this link.
    virtual int IsInitialized() const = 0;
    // Bytes the simulated program wrote, shown as if received; any thread.
    virtual int Enqueue(const uint8_t* data, uint32_t count) = 0;
    // Cuts the link: the session is told to forget it (SetCommDebugger with null).
    virtual void Detach() = 0;
};

} // namespace ide
