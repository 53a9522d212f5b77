// The program's data-port callback for a simulator: what the simulated serial port sends
// goes into the terminal's link to the session, as if the terminal had received it.
#pragma once

#include "contracts/IdeSimInterfaces.h"

#include "ide/debugger/IDebugTerminalLink.h"

#include <functional>

namespace ide {

// What the data port asks of its debug session: to use the terminal link of the moment (null
// when none) while the terminal cannot take it away.
class IdeSimDataPortSession {
public:
    virtual void WithTerminalLink(const std::function<void(IDebugTerminalLink*)>& use) = 0;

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

} // namespace ide
