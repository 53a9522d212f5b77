// The application as download sees it (output entry, settings, build engine, process
// runner, folder stack, terminal), over the application object.
#pragma once

#include "ide/shell/download/IDownloadHost.h"

namespace ide {

class CIdeApp;

class CIdeDownloadHost : public IDownloadHost {
public:
    explicit CIdeDownloadHost(CIdeApp& app) : app_(app) {}

    IOutputEntry& Output() override;
    COptions* GetOptions() override;
    CBuildEngine& GetBuildEngine() override;
    void ClearAndShowBuildPane() override;
    ProcessRunner& GetProcessRunner() override;
    CFolderStack& GetFolderStack() override;
    ITerminalPort* GetTerminal() override;
    bool IsTerminalShown() override;

private:
    CIdeApp& app_;
};

} // namespace ide
