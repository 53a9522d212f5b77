// The serial terminal as the application sees it: its port is closed for a download or a
// build on the same device and opened again afterwards the way it was open, and the board's
// mode switch may go over it.
#pragma once

#include <cstdint>

class CComms;

namespace ide {

struct TerminalSettings;

class ITerminalPort {
public:
    virtual ~ITerminalPort() = default;

    // New settings; applyPort sets them on an existing port object.
    virtual void ApplySettings(const TerminalSettings& settings, bool applyPort) = 0;
    virtual bool OpenPort() = 0;
    virtual void OpenPortForLoader() = 0;
    virtual bool ClosePort() = 0;
    virtual bool IsConnected() const = 0;
    // The port was opened for the loader (OpenPortForLoader).
    virtual bool IsLoaderMode() const = 0;
    // The port object, null while there is none.
    virtual CComms* GetComms() = 0;
    // WM_COMMS_NOTIFY: count bytes are waiting.
    virtual void ReceiveData(uintptr_t count) = 0;
};

} // namespace ide
