// The application as the main frame and the output panes see it: the profile, the commands
// the application takes (Build, Compile, Open, Save All, Close All), the settings they read,
// and the documents a located output line opens through the document manager.
#pragma once

#include "ide/shell/app/CIdeOptionsHost.h"
#include "ide/shell/app/CIdeTerminalHost.h"
#include "ide/shell/frame/IMainFrameHost.h"
#include "ide/shell/output/IOutputHost.h"
#include "platform/ui/CommandMap.h"

#include <functional>
#include <string>

namespace ide {

class CIdeApp;

class CIdeFrameHost : public IMainFrameHost, public IOutputHost {
public:
    explicit CIdeFrameHost(CIdeApp& app);

    const platform::Profile& GetProfile() override;
    const platform::CommandMap* GetAppCommands() override { return &commands_; }
    IOutputHost* GetOutputHost() override { return this; }
    bool HasDebugSession() override;
    bool CanDebug() override;
    void StopFindInFiles() override;
    std::vector<std::string> GetHelpItemCommands() override;
    std::string GetRootDir() override;
    bool OpenHtmlPage(const std::string& path) override;
    // The settings value "Calculator" (a program name or path; "gnome-calculator" by
    // default), looked for in /usr/bin, then /usr/local/bin.
    std::vector<std::string> GetCalculatorCandidates() override;
    int GetOpenDocumentMaximized() override;
    bool SaveAllModified() override;
    void SetOpenDocumentMaximized(int value) override;
    ITerminalHost* GetTerminalHost() override { return &terminal_; }

    std::string ToolkitName() override;
    // The project's resolution of a tool's file name (CProject::FindSourcePath), the one
    // that double click, F4 and Shift+F4 all use.
    std::string ResolveLocatedFile(const std::string& file) override;
    // The path opened through the document manager; a source document marks the line as
    // its error line and shows it.
    void OpenLocatedLine(const std::string& path, int line) override;
    void ClearErrorLines() override;

private:
    CIdeApp& app_;
    platform::CommandMap commands_;
    CIdeTerminalHost terminal_;
    CIdeOptionsHost optionsHost_;
};

} // namespace ide
