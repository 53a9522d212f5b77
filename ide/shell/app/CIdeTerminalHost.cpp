/*
 * Forwards the terminal's host calls to the application. Run mode, board mode and the shared board
 * port go through the downloads object. The terminal also registers itself and its visibility
 * here.
 */
#include "ide/shell/app/CIdeTerminalHost.h"

#include "ide/shell/app/CIdeApp.h"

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
    app_.GetDownloads().ReleaseSharedBoardPort();
}

void CIdeTerminalHost::AddBuildLine(const std::string& line)
{
    // Terminal lines go to whichever Build pane the build host currently holds, unparsed, so no
    // file locations are picked out.
    app_.GetBuildHost().GetBuildPane().AddText(line, false);
}

bool CIdeTerminalHost::GetRunMode()
{
    return app_.GetDownloads().GetRunMode();
}

void CIdeTerminalHost::SetRunModeButton(bool run)
{
    app_.GetDownloads().SetRunModeButton(run);
}

int CIdeTerminalHost::SetBoardMode(int mode)
{
    return app_.GetDownloads().SetBoardMode(mode);
}

void CIdeTerminalHost::SetTerminalShown(bool shown)
{
    app_.SetTerminalShown(shown);
}

void CIdeTerminalHost::SetTerminal(ITerminalPort* terminal)
{
    app_.SetTerminal(terminal);
}

} // namespace ide
