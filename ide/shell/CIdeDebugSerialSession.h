// A debug session's simulated serial port as the terminal's link uses it: what the link
// asks goes to the session (the link it holds, the bytes typed).
#pragma once

#include "ide/debugger/IDebugSerialSession.h"

class CIdeDebug;

class CIdeDebugSerialSession : public IDebugSerialSession {
public:
    explicit CIdeDebugSerialSession(CIdeDebug& session) : session_(session) {}

    void SetCommDebugger(IDebugTerminalLink* link) override;
    int SendSerialData(int port, const uint8_t* data, uint32_t count) override;

private:
    CIdeDebug& session_;
};
