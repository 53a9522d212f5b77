// The terminal window as the debug commands see it: around the start of a debug session the
// terminal's port is closed, then opened again, which attaches it to the simulated serial
// port while a session exists. The terminal implements it; without one nothing happens.
#pragma once

class IDebugTerminal {
public:
    virtual ~IDebugTerminal() = default;
    virtual bool IsConnected() = 0;
    virtual void ClosePort() = 0;
    virtual void OpenPort() = 0;
};
