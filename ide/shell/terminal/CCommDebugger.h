// The serial terminal's link to a debug session: a port object that sends what is typed to
// the session's simulated serial port and receives, through the library's receive queue and
// announcement, what the simulated program writes. Port number 99 stands for it.
#pragma once

#include "ide/debugger/IDebugSerialSession.h"
#include "ide/debugger/IDebugTerminalLink.h"
#include "platform/Messages.h"
#include "platform/comms/CComms.h"

namespace ide {

inline constexpr int kDebuggerLinkPort = 99;
inline constexpr int COMMS_ERROR_NOT_ATTACHED = 1001; // attached already, or no session

class CCommDebugger : public CComms, public IDebugTerminalLink {
public:
    // session: the debug session that exists now (null: none); the link attaches to it.
    explicit CCommDebugger(IDebugSerialSession* session);
    ~CCommDebugger() override;

    int Install() override;
    int SendData(const void* data, uint32_t count) override;

    virtual int Attach();
    void Detach() override;
    virtual int IsAttached() const;
    virtual int IsConnected() const; // answers as IsAttached

    // What the simulated program writes goes into this port's receive queue.
    int IsInitialized() const override { return CComms::IsInitialized(); }
    int Enqueue(const uint8_t* data, uint32_t count) override { return CComms::Enqueue(data, count); }

private:
    IDebugSerialSession* available_;
    IDebugSerialSession* session_ = nullptr;
    platform::ThreadId creator_;
};

} // namespace ide
