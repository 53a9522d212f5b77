// The program's data-port callback for a simulator: what the simulated serial port sends
// goes into the terminal's link to the session, as if the terminal had received it.
#pragma once

#include "contracts/IdeSimInterfaces.h"

class CComms;

// What the data port asks of its debug session: the terminal link of the moment, or null.
class IdeSimDataPortSession {
public:
    virtual CComms* GetTerminalLink() const = 0;

protected:
    ~IdeSimDataPortSession() = default;
};

class IdeSimDebugDataPort final : public IdeSimInterfaceDataPortCallback {
public:
    IdeSimDebugDataPort() = default;
    virtual ~IdeSimDebugDataPort() = default;

    // The session is known only once it is made, after the simulator.
    void SetSession(IdeSimDataPortSession* session) { this->session = session; }

    // The port is not used; without an initialised link the bytes are dropped.
    void WriteData(int port, const uint8_t* bytes, int length) override;
    void Release() override; // deletes the object

private:
    IdeSimDataPortSession* session = nullptr;
};
