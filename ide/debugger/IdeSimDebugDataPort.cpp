#include "ide/debugger/IdeSimDebugDataPort.h"

#include "platform/comms/CComms.h"

void IdeSimDebugDataPort::WriteData(int, const uint8_t* bytes, int length)
{
    if (!session || !bytes || length <= 0)
        return;
    session->WithTerminalLink([&](IDebugTerminalLink* link) {
        if (link && link->Port().IsInitialized())
            link->Port().Enqueue(bytes, static_cast<uint32_t>(length));
    });
}

void IdeSimDebugDataPort::Release()
{
    delete this;
}
