// The application as the serial terminal sees it (settings store, debug session, board
// port, Build pane, run mode), over the application object.
#pragma once

#include "ide/shell/terminal/ITerminalHost.h"

namespace ide {

class CIdeApp;

class CIdeTerminalHost : public ITerminalHost {
public:
    explicit CIdeTerminalHost(CIdeApp& app) : app_(app) {}

    COptions& GetOptions() override;
    IDebugSerialSession* GetDebugSerialSession() override;
    void ReleaseSharedBoardPort() override;
    void AddBuildLine(const std::string& line) override;
    bool GetRunMode() override;
    void SetRunModeButton(bool run) override;
    int SetBoardMode(int mode) override;
    void SetTerminalShown(bool shown) override;
    void SetTerminal(ITerminalPort* terminal) override;

private:
    CIdeApp& app_;
};

} // namespace ide
