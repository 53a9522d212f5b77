// The terminal's link to a debug session's simulated serial port, as the session holds it:
// the port object whose receive queue takes what the simulated program sends, and the cut
// the session makes before it goes.
#pragma once

class CComms;

class IDebugTerminalLink {
public:
    virtual ~IDebugTerminalLink() = default;
    virtual CComms& Port() = 0;
    // The link forgets the session (and tells it so through CIdeDebug::SetCommDebugger).
    virtual void Detach() = 0;
};
