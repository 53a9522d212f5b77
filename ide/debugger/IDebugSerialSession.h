// The debug session as the serial terminal's link sees it: it is told the terminal's end of
// the link (or to forget it) and takes what is typed for its simulated serial port.
#pragma once

#include <cstdint>

namespace ide {

class IDebugTerminalLink;

class IDebugSerialSession {
public:
    virtual ~IDebugSerialSession() = default;
    // Stores the terminal's end, or forgets it (null).
    virtual void SetCommDebugger(IDebugTerminalLink* link) = 0;
    // Bytes typed in the terminal into the simulated serial port; 0 or a result code.
    virtual int SendSerialData(int port, const uint8_t* data, uint32_t count) = 0;
};

} // namespace ide
