// The two ends of the link between the serial terminal and a debug session's simulated
// serial port. The terminal's end (its CCommDebugger) receives what the simulated program
// writes and is detached when the session goes; the session's end takes what is typed.
#pragma once

#include <cstdint>

// The terminal's end, as the session sees it.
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

// The session's end, as the terminal's link sees it.
class IDebugSerialSession {
public:
    virtual ~IDebugSerialSession() = default;
    // Stores the terminal's end, or forgets it (null).
    virtual void SetCommDebugger(IDebugTerminalLink* link) = 0;
    // Bytes typed in the terminal into the simulated serial port; 0 or a result code.
    virtual int SendSerialData(int port, const uint8_t* data, uint32_t count) = 0;
};
