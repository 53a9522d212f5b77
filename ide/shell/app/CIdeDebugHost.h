// The application as a debug session sees it: the Debug pane through the output entry, the
// Build command, the build's folder stack, the settings store, and the documents and
// debugger windows of the main window once it exists (until the editor opens documents,
// a session finds none open and opens none).
#pragma once

#include "ide/debugger/IDebugDocuments.h"
#include "ide/debugger/IDebugPluginBridge.h"
#include "ide/debugger/IDebugSessionHost.h"
#include "ide/debugger/IDebugWindows.h"

#include <functional>

namespace ide {

class CIdeApp;
class CMainFrame;

class CIdeDebugHost : public IDebugSessionHost, public IDebugWindows {
public:
    explicit CIdeDebugHost(CIdeApp& app) : app_(app) {}

    void AppendDebugText(const std::string& text) override;
    void ShowDebugPane() override;
    bool RunBuildCommand() override;
    void PushDirectory(const std::string& folder) override;
    void PopDirectory() override;
    COptions& GetOptions() override;
    IDebugDocuments& GetDocuments() override { return documents_ ? *documents_ : noDocuments_; }
    IDebugWindows& GetWindows() override { return *this; }
    void SetWaitCursor(bool on) override;
    IDebugMemoryWindow* Memory() override { return memory_; }
    IDebugRegisterWindow* Registers() override { return registers_; }
    // The visual plug-ins' bridge; a plug-in that cannot be made is reported in the Debug pane.
    std::unique_ptr<IDebugPluginBridge> CreatePluginBridge(IdeSimInterface& simulator) override;

    IDebugCallStackWindow* CallStack() override { return callStack_; }
    IDebugVariablesWindow* Variables() override { return variables_; }
    IDebugSpecialFeaturesWindow* SpecialFeatures() override { return specialFeatures_; }
    void UpdateVariableTooltip() override
    {
        if (tooltip_)
            tooltip_();
    }

    // Set by the main window (null when it goes).
    void SetDocuments(IDebugDocuments* documents) { documents_ = documents; }
    void SetCallStackWindow(IDebugCallStackWindow* window) { callStack_ = window; }
    void SetVariablesWindow(IDebugVariablesWindow* window) { variables_ = window; }
    void SetSpecialFeaturesWindow(IDebugSpecialFeaturesWindow* window) { specialFeatures_ = window; }
    // What follows the new values in the active source view's variable tool-tip.
    void SetVariableTooltip(std::function<void()> update) { tooltip_ = std::move(update); }
    void SetFrame(CMainFrame* frame) { frame_ = frame; }
    CMainFrame* GetFrame() const { return frame_; }
    void SetMemoryWindow(IDebugMemoryWindow* window) { memory_ = window; }
    void SetRegisterWindow(IDebugRegisterWindow* window) { registers_ = window; }

private:
    // No open documents: nothing to mark, nothing opens.
    class NoDocuments : public IDebugDocuments {
    public:
        std::vector<BreakpointDocument> GetBreakpointDocuments() override { return {}; }
        std::string GetActiveSourcePath() override { return {}; }
        bool IsOpen(const std::string&) override { return false; }
        bool OpenDocument(const std::string&, bool) override { return false; }
        bool ReloadIfChanged(const std::string&) override { return true; }
        void SetExecutionLine(const std::string&, int) override {}
        void ClearExecutionLine(const std::string&) override {}
        void SetBreakpointLine(const std::string&, int, bool) override {}
    };

    CIdeApp& app_;
    IDebugDocuments* documents_ = nullptr;
    NoDocuments noDocuments_;
    IDebugCallStackWindow* callStack_ = nullptr;
    IDebugVariablesWindow* variables_ = nullptr;
    IDebugSpecialFeaturesWindow* specialFeatures_ = nullptr;
    std::function<void()> tooltip_;
    CMainFrame* frame_ = nullptr;
    int waitCursors_ = 0;
    IDebugMemoryWindow* memory_ = nullptr;
    IDebugRegisterWindow* registers_ = nullptr;
};

} // namespace ide
