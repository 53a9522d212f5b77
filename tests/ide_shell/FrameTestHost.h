// A main-frame host for tests: the profile in the test's hives, an application command map
// the test can fill, a debug session that is only a flag, and the output host of the panes.
#pragma once

#include "ide/shell/frame/IMainFrameHost.h"
#include "platform/Profile.h"
#include "platform/ui/CommandMap.h"
#include "tests/ide_shell/OutputTestHost.h"

namespace ide {

class FrameTestHost : public IMainFrameHost {
public:
    const platform::Profile& GetProfile() override { return profile; }
    const platform::CommandMap* GetAppCommands() override { return &app; }
    IOutputHost* GetOutputHost() override { return &output; }
    bool HasDebugSession() override { return debugSession; }
    bool CanDebug() override { return debugSession; }
    void StopFindInFiles() override { ++findStops; }
    std::vector<std::string> GetHelpItemCommands() override { return helpCommands; }
    std::string GetRootDir() override { return rootDir; }
    std::vector<std::string> GetCalculatorCandidates() override { return calculators; }
    int GetOpenDocumentMaximized() override { return openMaximized; }
    void SetOpenDocumentMaximized(int value) override { openMaximized = value; }

    platform::Profile profile{"Quelmar", "Tessaly"};
    platform::CommandMap app;
    OutputTestHost output;
    bool debugSession = false;
    int findStops = 0;
    std::vector<std::string> helpCommands;
    std::string rootDir = "/opt/tessaly";
    std::vector<std::string> calculators;
    int openMaximized = 1;
};

} // namespace ide
