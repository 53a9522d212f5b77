/*
 * Attaches this port object to the debug session given at construction and forwards sent bytes to
 * the session's serial channel 0. Detach, which the destructor also runs, forgets the session for
 * good, so a later Attach or Install fails with COMMS_ERROR_NOT_ATTACHED.
 */
#include "ide/shell/terminal/CCommDebugger.h"

namespace ide {

CCommDebugger::CCommDebugger(IDebugSerialSession* session) : available_(session), creator_(platform::currentThreadId())
{
    Attach();
}

CCommDebugger::~CCommDebugger()
{
    Detach();
}

int CCommDebugger::Attach()
{
    if (session_ || !available_)
        return COMMS_ERROR_NOT_ATTACHED;
    available_->SetCommDebugger(this);
    session_ = available_;
    return COMMS_OK;
}

void CCommDebugger::Detach()
{
    if (session_) {
        IDebugSerialSession* session = session_;
        // session_ is cleared before the session is told, so the link already reads as detached
        // during that call.
        session_ = nullptr;
        // The session goes or went: nothing typed may reach it, and it is not attached again.
        available_ = nullptr;
        session->SetCommDebugger(nullptr);
    }
    Deinstall();
}

int CCommDebugger::IsAttached() const
{
    return session_ ? 1 : 0;
}

int CCommDebugger::IsConnected() const
{
    return IsAttached();
}

int CCommDebugger::Install()
{
    if (CComms::IsInitialized())
        return COMMS_ERROR_ALREADY_OPEN;
    Attach();
    if (!session_)
        return COMMS_ERROR_NOT_ATTACHED;
    MarkInstalled();
    return COMMS_OK;
}

int CCommDebugger::SendData(const void* data, uint32_t count)
{
    if (!session_)
        return COMMS_ERROR_NOT_OPEN;
    return session_->SendSerialData(0, static_cast<const uint8_t*>(data), count);
}

} // namespace ide
