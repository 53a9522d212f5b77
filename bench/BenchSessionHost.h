// What a benchmark's debug session runs against: documents that are all open and mark
// nothing, and a host that says nothing, with the kit's 8051 simulator and SDCC map writer
// from the build's program folder. The debugger windows are whatever the benchmark sets.
#pragma once

#include "ide/debugger/IDebugDocuments.h"
#include "ide/debugger/IDebugPluginBridge.h"
#include "ide/debugger/IDebugSessionHost.h"
#include "ide/debugger/IDebugWindows.h"
#include "ide/settings/COptions.h"

#include <memory>
#include <string>
#include <vector>

namespace ide {

class BenchDocuments : public IDebugDocuments {
public:
    std::vector<BreakpointDocument> GetBreakpointDocuments() override { return breakpoints; }
    std::string GetActiveSourcePath() override { return active; }
    bool IsOpen(const std::string&) override { return true; }
    bool OpenDocument(const std::string&, bool) override { return true; }
    bool ReloadIfChanged(const std::string&) override { return true; }
    void SetExecutionLine(const std::string&, int) override {}
    void ClearExecutionLine(const std::string&) override {}
    void SetBreakpointLine(const std::string&, int, bool) override {}
    std::vector<BreakpointDocument> breakpoints;
    std::string active;
};

class BenchSessionHost : public IDebugSessionHost, public IDebugWindows {
public:
    BenchSessionHost()
    {
        simulator.name = "Tessaly 8051 Simulator";
        simulator.debuggerLib = std::string(TESSALY_PROGRAM_DIR) + "/libsim51.so";
        simulator.isSimulator = 1;
        options.debuggers = {simulator};
        options.debugMaps = {{"SDCC 8051", "", std::string(TESSALY_PROGRAM_DIR) + "/libsdccmap.so", "SDCC"}};
    }
    void AppendDebugText(const std::string&) override {}
    void ShowDebugPane() override {}
    bool RunBuildCommand() override { return false; }
    void PushDirectory(const std::string&) override {}
    void PopDirectory() override {}
    COptions& GetOptions() override { return options; }
    IDebugDocuments& GetDocuments() override { return documents; }
    IDebugWindows& GetWindows() override { return *this; }
    void SetWaitCursor(bool) override {}
    std::unique_ptr<IDebugPluginBridge> CreatePluginBridge(IdeSimInterface&) override { return nullptr; }
    DebuggerOptions simulator;
    COptions options;
    BenchDocuments documents;
};

} // namespace ide
