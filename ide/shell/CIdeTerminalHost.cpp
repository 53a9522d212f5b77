/*
 * Lets the terminal window reach application state: the options, the debug session's serial link,
 * the board port, the build pane, the run mode and the board mode. Each call passes straight to
 * the application, turning bools into the 0/1 ints it stores.
 */
#include "ide/shell/CIdeTerminalHost.h"

#include "ide/shell/CIdeApp.h"

namespace ide {

COptions& CIdeTerminalHost::GetOptions()
{
    return *app_.GetOptions();
}

IDebugSerialSession* CIdeTerminalHost::GetDebugSerialSession()
{
    return app_.GetDebugSerialSession();
}

void CIdeTerminalHost::ReleaseSharedBoardPort()
{
    // The board port is released only when the loader shares it and it is initialized, so the
    // terminal can use the device.
    if (!app_.IsLoaderPortSeparate() && app_.boardPort && app_.boardPort->IsInitialized())
        app_.boardPort->Deinstall();
}

void CIdeTerminalHost::AddBuildLine(const std::string& line)
{
    app_.GetBuildHost().GetBuildPane().AddText(line, false);
}

bool CIdeTerminalHost::GetRunMode()
{
    return app_.runMode != 0;
}

void CIdeTerminalHost::SetRunModeButton(bool run)
{
    app_.SetRunModeButton(run ? 1 : 0);
}

int CIdeTerminalHost::SetBoardMode(int mode)
{
    return app_.SetBoardMode(mode);
}

void CIdeTerminalHost::SetTerminalShown(bool shown)
{
    app_.terminalShown = shown ? 1 : 0;
}

void CIdeTerminalHost::SetTerminal(ITerminalPort* terminal)
{
    app_.SetTerminal(terminal);
}

} // namespace ide
