/*
 * Forwards what the simulated serial port writes to the session's terminal link, when one is
 * connected.
 */
#include "ide/debugger/IdeSimDebugDataPort.h"

namespace ide {

void IdeSimDebugDataPort::WriteData(int, const uint8_t* bytes, int length)
{
    // Nothing is sent before SetSession or for empty input.
    if (!session || !bytes || length <= 0)
        return;
    session->WithTerminalLink([&](IDebugTerminalLink* link) {
        if (link && link->IsInitialized())
            link->Enqueue(bytes, static_cast<uint32_t>(length));
    });
}

void IdeSimDebugDataPort::Release()
{
    delete this;
}

} // namespace ide
