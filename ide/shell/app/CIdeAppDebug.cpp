// The application's debug commands: when they are enabled, starting a session when the
// user runs or steps with none, forwarding to the session, Stop and Restart, the rebuild
// offer when sources change during a run, and the worker's done message.
#include "ide/shell/app/CIdeApp.h"

#include "ide/build/SourceKinds.h"
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/CreateDebugSession.h"
#include "ide/settings/PathHelpers.h"
#include "ide/shell/app/CIdeDebugHost.h"
#include "ide/shell/frame/CMainFrame.h"
#include "ide/shell/terminal/ITerminalPort.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandMap.h"

namespace ide {

static_assert(WM_IDE_DEBUG_DONE == kDebugDoneMessage, "the worker's done message is the application's");

// The host is made on first use and then kept, so every caller, and any session made with it,
// shares the same host until the application goes.
CIdeDebugHost& CIdeApp::GetDebugHost()
{
    if (!debugHost_)
        debugHost_ = std::make_unique<CIdeDebugHost>(*this);
    return *debugHost_;
}

// The extension of the active source document's path, or an empty string when no source document
// is active.
std::string CIdeApp::ActiveDocumentExtension()
{
    std::optional<std::string> active = GetBuildHost().GetDocuments().GetActiveSourceDocumentPath();
    return active ? GetFileExtension(*active) : std::string();
}

// A named project has a target when it sets an output file or an output extension. Without one,
// the active document counts only if its own extension names a program file.
bool CIdeApp::HasTargetFile()
{
    if (project_ && project_->IsNamed())
        return !project_->settings.outputFile.empty() || !project_->settings.outputExtension.empty();
    return NamesItsProgramExtension(ActiveDocumentExtension());
}

// A project whose debug map support is empty can never be debugged. Otherwise a target file, a
// named project, or an active document whose extension is built alone is enough.
bool CIdeApp::CanDebug()
{
    if (!project_ || project_->GetDebugMapSupport().empty())
        return false;
    return HasTargetFile() || project_->IsNamed() || IsBuiltAloneExtension(ActiveDocumentExtension());
}

// The project's own debugger comes first; the options' debugger fills in only when the project
// names none.
std::string CIdeApp::GetDebuggerName()
{
    std::string name = project_ ? project_->GetDebuggerName() : std::string();
    if (name.empty() && options_)
        name = options_->debugger;
    return name;
}

// Returns 1 when there is no project or options, or when no debugger gets chosen. Otherwise it
// returns CreateDebugSession's nonzero result or the result of Start(run). The pane is cleared and
// the terminal closed before the session is made.
int CIdeApp::StartDebugger(bool run, bool restarting)
{
    if (!project_ || !options_)
        return 1;
    if (project_->GetDebuggerName().empty()) {
        platform::messageBox("You need first to select debugger for the project.", brand_.applicationName,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        // Each of these ends the start with 1: no sheet set yet, the sheet not applied, or applied
        // while still leaving the debugger empty.
        if (!projectSettingsSheet_ || !projectSettingsSheet_() || project_->GetDebuggerName().empty())
            return 1;
    }
    CIdeDebugHost& host = GetDebugHost();
    CMainFrame* frame = host.GetFrame();
    // A restart keeps the layout of the session it replaces, so only a fresh start saves the
    // control bars here.
    if (!restarting && frame)
        frame->SaveControlBarsMask(false);
    ClearPane(IDE_PANE_DEBUG);
    ShowPane(IDE_PANE_DEBUG);

    ITerminalPort* terminal = GetTerminal();
    const bool terminalWasConnected = terminal && terminal->IsConnected();
    if (terminalWasConnected)
        host.AppendDebugText("Disconnecting terminal...");
    // The port is closed even when it was not connected. The failure path then leaves it closed,
    // and the success path opens it.
    if (terminal)
        terminal->ClosePort();

    const int created = CreateDebugSession(host, *project_, debug_);
    // The terminal's link attaches to the session that exists when its port opens.
    SetDebugSerialSession(debug_.get());
    // On failure only a terminal that had been connected is reopened, to restore what the user
    // had.
    if (created != 0) {
        if (terminalWasConnected) {
            host.AppendDebugText("Reconnecting terminal...");
            terminal->OpenPort();
        }
        return created;
    }
    if (!restarting && frame)
        frame->ApplyControlBarsMask(true);
    // On success any terminal window opens its port, whether or not it was connected before.
    if (terminal) {
        host.AppendDebugText("Connecting terminal to debugger simulation...");
        terminal->OpenPort();
    }
    debug_->AttachRegisterWindow();
    debug_->AttachSpecialFeaturesWindow();
    return debug_->Start(run);
}

// The question is asked only while askOnModified_ is set, and StartSession sets it. Answering No
// clears it, so it is not asked again until the next start. Yes stops the session and rebuilds,
// and the returned true tells the caller to skip its command.
bool CIdeApp::CheckSourcesModified()
{
    if (!askOnModified_)
        return false;
    if (GetBuildHost().GetDocuments().GetModifiedDocuments(false).empty())
        return false;
    const int answer = platform::messageBox(
        "Some of the source file(s) were modified. Do you want to rebuild the project? (This will stop the debugger.)",
        brand_.applicationName, platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer != platform::IDYES) {
        askOnModified_ = false;
        return false;
    }
    OnStopDebugging();
    buildEngine_->OnBuild();
    return true;
}

void CIdeApp::EndDebugSession()
{
    if (!debug_)
        return;
    debug_->EndSession();
    DeleteDebugSession();
}

void CIdeApp::DeleteDebugSession()
{
    SetDebugSerialSession(nullptr);
    debug_.reset();
}

// A done message that arrives after the session has been deleted is dropped.
void CIdeApp::OnDebugCommandDone(intptr_t wParam, intptr_t lParam)
{
    if (debug_)
        debug_->OnCommandDone(wParam, lParam);
}

// Returns true whenever a session existed on entry, even when the command was skipped, so the
// callers start no second session.
bool CIdeApp::RunInSession(int (CIdeDebug::*command)())
{
    if (!debug_)
        return false;
    // The question's own loop may see the session end, and a rebuild it leads to ends it.
    if (!CheckSourcesModified() && debug_)
        ((*debug_).*command)();
    return true;
}

// Each fresh session re-arms the modified-sources question.
void CIdeApp::StartSession(bool run)
{
    askOnModified_ = true;
    StartDebugger(run, false);
}

void CIdeApp::OnGo()
{
    if (!RunInSession(&CIdeDebug::Go))
        StartSession(true);
}

void CIdeApp::OnStepInto()
{
    if (!RunInSession(&CIdeDebug::StepInto))
        StartSession(false);
}

void CIdeApp::OnStepOver()
{
    if (!RunInSession(&CIdeDebug::StepOver))
        StartSession(false);
}

// Unlike Go and the steps, Step Out never starts a session when none runs.
void CIdeApp::OnStepOut()
{
    RunInSession(&CIdeDebug::StepOut);
}

void CIdeApp::OnBreak()
{
    if (debug_)
        debug_->Break();
}

// The control-bar calls reverse StartDebugger's: the mask is saved with true and applied with
// false.
void CIdeApp::OnStopDebugging()
{
    if (!debug_)
        return;
    debug_->Stop();
    DeleteDebugSession();
    if (CMainFrame* frame = GetDebugHost().GetFrame()) {
        frame->SaveControlBarsMask(true);
        frame->ApplyControlBarsMask(false);
    }
}

// The busy state is read before Stop, so a running session restarts running. A stop that returns
// nonzero leaves no session. The restart passes restarting=true, so the layout is left alone and
// askOnModified_ keeps its value.
void CIdeApp::OnRestart()
{
    if (!debug_)
        return;
    const bool wasRunning = debug_->IsBusy();
    const int stopped = debug_->Stop();
    DeleteDebugSession();
    if (stopped == 0)
        StartDebugger(wasRunning, true);
}

// The listing is opened only when the session names a listing file. Even without one, the current
// line is shown and the windows are refreshed.
void CIdeApp::OnDisassembly()
{
    if (!debug_)
        return;
    const std::string listing = debug_->GetMap().GetFile(0);
    if (!debug_->GetListingFileName().empty())
        GetDebugHost().GetDocuments().OpenDocument(listing, true);
    debug_->ShowCurrentLine();
    debug_->RefreshWindows(-1, false, false);
}

void CIdeApp::AddDebugCommands(platform::CommandMap& commands)
{
    using platform::CommandUpdate;
    // A command counts as idle when no session exists or the existing one is not busy.
    auto idle = [this] { return !debug_ || !debug_->IsBusy(); };
    commands.on(cmd::GO, [this] { OnGo(); });
    commands.on(cmd::STEP_INTO, [this] { OnStepInto(); });
    commands.on(cmd::STEP_OVER, [this] { OnStepOver(); });
    for (unsigned id : {cmd::GO, cmd::STEP_INTO, cmd::STEP_OVER})
        commands.onUpdate(id, [this, idle](CommandUpdate& u) { u.enable(CanDebug() && idle()); });
    commands.on(cmd::STEP_OUT, [this] { OnStepOut(); });
    commands.onUpdate(cmd::STEP_OUT, [this, idle](CommandUpdate& u) {
        u.enable(debug_ && CanDebug() && idle() && debug_->IsSupported(kSimFeatureStepOut));
    });
    commands.on(cmd::BREAK, [this] { OnBreak(); });
    // Break is enabled only while a session is busy, the reverse of the idle test.
    commands.onUpdate(cmd::BREAK, [this](CommandUpdate& u) { u.enable(CanDebug() && debug_ && debug_->IsBusy()); });
    commands.on(cmd::STOP_DEBUGGING, [this] { OnStopDebugging(); });
    commands.onUpdate(cmd::STOP_DEBUGGING, [this](CommandUpdate& u) { u.enable(debug_ != nullptr); });
    commands.on(cmd::RESTART, [this] { OnRestart(); });
    commands.onUpdate(cmd::RESTART, [this](CommandUpdate& u) { u.enable(debug_ != nullptr); });
    // A source document takes Toggle Breakpoint itself; here it does nothing.
    commands.on(cmd::TOGGLE_BREAKPOINT, [] {});
    commands.onUpdate(cmd::TOGGLE_BREAKPOINT, [this](CommandUpdate& u) {
        u.enable(!GetDebugHost().GetDocuments().GetActiveSourcePath().empty());
    });
    commands.on(cmd::DISASSEMBLY, [this] { OnDisassembly(); });
    commands.onUpdate(cmd::DISASSEMBLY, [this](CommandUpdate& u) {
        // project_ is non-null here, because CanDebug is false without a project. The Bascom8051
        // toolkit has no disassembly view.
        u.enable(debug_ && CanDebug() && project_->GetToolkitKind() != ToolkitKind::Bascom8051);
    });
}

} // namespace ide
