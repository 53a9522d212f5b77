#include "ide/shell/CIdeDebugSerialSession.h"

#include "ide/debugger/CIdeDebug.h"

#include <climits>

void CIdeDebugSerialSession::SetCommDebugger(IDebugTerminalLink* link)
{
    session_.SetCommDebugger(link);
}

int CIdeDebugSerialSession::SendSerialData(int port, const uint8_t* data, uint32_t count)
{
    // The session takes an int count: a larger paste goes in pieces.
    while (count > 0) {
        const uint32_t piece = count > INT_MAX ? INT_MAX : count;
        if (int rc = session_.SendSerialData(port, data, static_cast<int>(piece)))
            return rc;
        data += piece;
        count -= piece;
    }
    return 0;
}
