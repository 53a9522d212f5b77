/*
 * Gives the download code the application's services by forwarding each call to the application
 * object. Output hands back the application itself as the output entry, and the Build pane is
 * cleared and shown through the build host.
 */
#include "ide/shell/app/CIdeDownloadHost.h"

#include "ide/shell/app/CIdeApp.h"

namespace ide {

IOutputEntry& CIdeDownloadHost::Output()
{
    return app_;
}

COptions* CIdeDownloadHost::GetOptions()
{
    return app_.GetOptions();
}

CBuildEngine& CIdeDownloadHost::GetBuildEngine()
{
    return app_.GetBuildEngine();
}

void CIdeDownloadHost::ClearAndShowBuildPane()
{
    app_.GetBuildHost().ClearAndShowBuildPane();
}

ProcessRunner& CIdeDownloadHost::GetProcessRunner()
{
    return app_.GetProcessRunner();
}

CFolderStack& CIdeDownloadHost::GetFolderStack()
{
    return app_.GetFolderStack();
}

ITerminalPort* CIdeDownloadHost::GetTerminal()
{
    return app_.GetTerminal();
}

bool CIdeDownloadHost::IsTerminalShown()
{
    return app_.IsTerminalShown();
}

} // namespace ide
