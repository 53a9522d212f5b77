/*
 * Hands the frame's memory and register windows a getter for the application's debug session and
 * registers them with the debug host; the disconnect call clears both host entries. A window the
 * frame lacks is left out of both steps.
 */
#include "ide/shell/app/MemoryWindowsLink.h"

#include "ide/debugger/ui/CMemoryBar.h"
#include "ide/debugger/ui/CRegListCtrl.h"
#include "ide/debugger/ui/CRegisterBar.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/CIdeDebugHost.h"
#include "ide/shell/frame/CMainFrame.h"

namespace ide {

void ConnectMemoryWindows(CIdeApp& app, CMainFrame& frame)
{
    // The getter asks the application on every call, so the windows see the session current at
    // that moment, not the one of connect time.
    auto session = [&app] { return app.GetDebugSession(); };
    CIdeDebugHost& host = app.GetDebugHost();
    if (CMemoryBar* memory = frame.MemoryBar()) {
        memory->SetSession(session);
        host.SetMemoryWindow(memory);
    }
    if (CRegisterBar* registers = frame.RegisterBar()) {
        registers->List()->SetSession(session);
        // The host keeps the list control, not its enclosing bar.
        host.SetRegisterWindow(registers->List());
    }
}

void DisconnectMemoryWindows(CIdeDebugHost& host)
{
    host.SetMemoryWindow(nullptr);
    host.SetRegisterWindow(nullptr);
}

} // namespace ide
