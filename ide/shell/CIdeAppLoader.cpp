// The application's side of the loaders: making loader objects, the Download and Set Mode
// commands, the download itself and the board's PROGRAM/RUN switch over the board port.
#include "ide/shell/CIdeApp.h"

#include "ide/shell/CIdeLoader.h"
#include "ide/shell/CProgressDlg.h"
#include "ide/shell/DownloadProgress.h"
#include "ide/shell/ITerminalPort.h"
#include "ide/shell/TerminalPortRelease.h"
#include "ide/shell/IdeMessages.h"
#include "ide/shell/LoaderErrorText.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"

#include <QApplication>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

namespace ide {

namespace {

// A loader object made for one operation and deleted at its end.
struct LoaderDeleter {
    void operator()(CIdeLoader* loader) const { delete loader; }
};
using LoaderPtr = std::unique_ptr<CIdeLoader, LoaderDeleter>;

// Takes ownership of whatever the project gave back, even on failure; with no project, out is
// empty and 2101 is returned.
int newLoader(LoaderPtr& out)
{
    CIdeLoader* loader = nullptr;
    CProject* project = GetCurrentProject();
    const int rc = project ? project->GetLoader(loader) : 2101;
    out.reset(loader);
    return rc;
}

// A missing file and an empty file both count as nothing to download.
bool fileHasContent(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return !ec && size > 0;
}

// The progress dialog over the main window while a download runs (only where windows exist).
class ScopedProgressDialog {
public:
    ScopedProgressDialog()
    {
        // Without a QApplication, no dialog is made and the download runs without one.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        QWidget* frame = nullptr;
        // The last top-level widget named MainFrame becomes the parent, or there is no parent when
        // none is named that.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("MainFrame"))
                frame = w;
        dialog_ = std::make_unique<CProgressDlg>();
        // If the dialog cannot be created, the download goes on without progress display.
        if (!dialog_->Create(frame)) {
            dialog_.reset();
            return;
        }
        CDownloadProgress::Current().Attach(dialog_.get());
    }
    ~ScopedProgressDialog()
    {
        if (!dialog_)
            return;
        // Progress is detached before the dialog is destroyed, so later progress calls do not
        // reach it.
        CDownloadProgress::Current().Attach(nullptr);
        dialog_->DestroyWindow();
    }
    ScopedProgressDialog(const ScopedProgressDialog&) = delete;
    ScopedProgressDialog& operator=(const ScopedProgressDialog&) = delete;

private:
    std::unique_ptr<CProgressDlg> dialog_;
};

// The loader opens the port itself, so the board port gives it up for the download and is
// opened again afterwards when it had been open.
int downloadReleasingBoardPort(CIdeApp& app, const std::string& path)
{
    // Read before Deinstall, because afterwards the port no longer reports itself open.
    const bool boardPortWasOpen = app.boardPort && app.boardPort->IsInitialized();
    if (app.boardPort)
        app.boardPort->Deinstall();
    int result = 0;
    {
        CProject* project = GetCurrentProject();
        CScopedFolder folder(app.GetFolderStack(), project ? project->GetProjectDir() : std::string());
        ScopedProgressDialog dialog;
        CDownloadProgress::Current().Start();
        result = app.DownloadFile(path);
    }
    if (boardPortWasOpen)
        app.OpenBoardPort();
    return result;
}

constexpr auto kModeSwitchPause = std::chrono::milliseconds(100);

// The download file could not be had (the user declined to build it): nothing reached the
// board, so no step that follows a download runs.
constexpr int kNothingDownloaded = 2105;

// A switch that could not even be tried is a failed switch, said as such.
int modeSwitchNotMade(CIdeApp& app, int mode, const std::string& why)
{
    // The error code follows the requested mode, and the reason is appended to its text in the
    // loader pane.
    const int code = mode ? 2121 : 2120;
    app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_LOADER),
                    NewOutputText(GetLoaderErrorText(code, {}, nullptr) + " " + why));
    return code;
}

} // namespace

int CIdeApp::MakeLoader(const LoaderOptions& record, CIdeLoader*& out)
{
    return CIdeLoader::Create(record, out);
}

void CIdeApp::SetRunModeButton(unsigned char flag)
{
    runMode = flag;
}

bool CIdeApp::IsLoaderPortSeparate() const
{
    // Separate means the loader's and the terminal's settings name different ports; with no
    // options, this is false.
    return options_ && options_->loaderComm.port != options_->terminal.comm.port;
}

int CIdeApp::OpenBoardPort()
{
    // The port object is created on demand; an already open port is left as it is, and 0 is
    // returned.
    if (!boardPort)
        boardPort = std::make_unique<CComms>();
    if (boardPort->IsInitialized())
        return 0;
    boardPort->RtsControlEnable(1);
    boardPort->DtrControlEnable(1);
    // Without options, default settings are used.
    const comm_settings link = options_ ? options_->loaderComm : comm_settings{};
    return boardPort->SetCommPort(&link);
}

int CIdeApp::DownloadFile(const std::string& path)
{
    auto toLoaderPane = [this](const std::string& text) {
        OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_LOADER), NewOutputText(text));
    };
    // A missing or empty file offers a build. Declining reports 2105, and a failed build returns
    // its own code unchanged.
    if (!fileHasContent(path)) {
        const std::string question =
            "Error opening '" + path + "' for download, file may not exist!\nDo you want to build the project?";
        if (platform::messageBox(question, {}, platform::MB_YESNO | platform::MB_ICONERROR) != platform::IDYES) {
            toLoaderPane(GetLoaderErrorText(kNothingDownloaded, path, nullptr));
            return kNothingDownloaded;
        }
        GetBuildHost().ClearAndShowBuildPane();
        std::string built;
        if (int rc = GetBuildEngine().BuildAll(built))
            return rc;
        OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_SHOW, IDE_PANE_LOADER), 0);
    }
    // After a successful build, the file is not checked again before the loader runs.
    LoaderPtr loader;
    if (int rc = newLoader(loader)) {
        toLoaderPane(GetLoaderErrorText(rc, path, nullptr));
        return rc;
    }
    int result = loader->Init();
    // Download runs only after Init succeeds; the code of whichever failed goes to the loader pane
    // and to a message box.
    if (result == 0)
        result = loader->Download(path, DownloadProgressCallback);
    if (result != 0) {
        const std::string text = GetLoaderErrorText(result, path, loader.get());
        toLoaderPane(text);
        platform::messageBox(text, {}, platform::MB_OK | platform::MB_ICONERROR);
    }
    return result;
}

int CIdeApp::SetBoardMode(int mode)
{
    LoaderPtr loader;
    if (int rc = newLoader(loader)) {
        OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_LOADER), NewOutputText(GetLoaderErrorText(rc, {}, nullptr)));
        return rc;
    }
    // A loader on the terminal's device switches over the terminal's port (opened for the
    // loader when it was closed); one of its own over the board port. A switch that cannot
    // be made is reported as such, never taken for done.
    if (terminal_ && !terminal_->IsConnected())
        terminal_->OpenPortForLoader();
    CComms* port = nullptr;
    if (IsLoaderPortSeparate()) {
        if (!boardPort || !boardPort->IsInitialized())
            OpenBoardPort();
        // OpenBoardPort's result is not used; the port's state decides, and its open error text
        // gives the reason.
        if (!boardPort->IsInitialized())
            return modeSwitchNotMade(*this, mode, boardPort->GetOpenError() + ".");
        port = boardPort.get();
    } else {
        port = terminal_ ? terminal_->GetComms() : nullptr;
        if (!port || !port->IsInitialized())
            return modeSwitchNotMade(*this, mode, "The terminal's port cannot be opened.");
    }
    // The loader gets a close-on-exec duplicate, so closing it afterwards leaves the port's own
    // descriptor open.
    const int duplicate = port->GetHandle() < 0 ? -1 : ::fcntl(port->GetHandle(), F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0)
        return modeSwitchNotMade(*this, mode, "The board's port cannot be used.");
    // The terminal's own reader would take the board's answers from the loader.
    port->PauseReading();
    const int result = loader->SetMode(mode, duplicate);
    // Reading resumes and the duplicate is closed whether or not the switch succeeded.
    port->ResumeReading();
    ::close(duplicate);
    if (result != 0) {
        const std::string text = GetLoaderErrorText(result, {}, loader.get());
        OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_LOADER), NewOutputText(text));
        platform::messageBox(text, {}, platform::MB_OK | platform::MB_ICONERROR);
    }
    return result;
}

void CIdeApp::OnDownload()
{
    // An empty path means there is nothing to download, and the command does nothing.
    const std::string path = GetBuildEngine().GetDownloadFilePath();
    if (path.empty())
        return;
    OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_SHOW, IDE_PANE_LOADER), 0);
    // The terminal's port is released only when the loader shares it.
    TerminalPortRelease terminal(IsLoaderPortSeparate() ? nullptr : terminal_, terminalShown != 0);
    const int result = downloadReleasingBoardPort(*this, path);
    // A declined build (2105) is also reported here with its code before the early return below.
    if (result != 0)
        OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_LOADER),
                    NewOutputText("Error downloading " + path + " to target board, ec=" + std::to_string(result)));
    terminal.Reopen();
    if (result == kNothingDownloaded)
        return;
    // After a download, run mode switches the board to run after a short pause and sets the button
    // only on success; otherwise, with the run button off, the board is set to mode 0.
    if (GetBuildEngine().IsRunModeEnabled()) {
        std::this_thread::sleep_for(kModeSwitchPause);
        if (SetBoardMode(1) == 0)
            SetRunModeButton(1);
    } else if (!runMode) {
        SetBoardMode(0);
    }
}

CommandUpdate CIdeApp::OnUpdateDownload()
{
    CBuildEngine& engine = GetBuildEngine();
    const std::string target = GetCurrentProject() ? engine.GetTargetFileName() : std::string();
    // The command is disabled when there is no project target or while a tool runs.
    if (target.empty() || engine.IsToolRunning())
        return {"Do&wnload...", false};
    return {"Do&wnload " + platform::literalLabel(target), true};
}

bool CIdeApp::OnUpdateSetMode()
{
    CProject* project = GetCurrentProject();
    LoaderOptions record;
    // Set Mode is offered only for a named project whose loader is found in the options with type
    // "internal" (in any case) and which has a target file name.
    return project && options_ && project->IsNamed() && !project->GetLoaderName().empty() &&
           options_->FindLoader(project->GetLoaderName(), record) == 0 && platform::equalsNoCase(record.loaderType, "internal") &&
           !GetBuildEngine().GetTargetFileName().empty();
}

void CIdeApp::OnSetMode()
{
    // The wanted mode is the opposite of the button's state, and the button follows only a
    // successful switch.
    const unsigned char wanted = runMode ? 0 : 1;
    if (SetBoardMode(wanted) == 0)
        SetRunModeButton(wanted);
}

int CIdeApp::DownloadAfterBuild(const std::string& downloadFile)
{
    CBuildEngine& engine = GetBuildEngine();
    const bool download = engine.IsDownloadEnabled();
    const bool touchesBoard = download || engine.IsRunModeEnabled();
    // Here the terminal's port is released whenever the board will be touched (a download or run
    // mode), whether or not the loader has a port of its own.
    TerminalPortRelease terminal(touchesBoard ? terminal_ : nullptr, terminalShown != 0);
    if (download) {
        OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_SHOW, IDE_PANE_LOADER), 0);
        // With no download file, nothing more runs and 0 is returned.
        if (downloadFile.empty()) {
            platform::messageBox("Output file has NOT been specified for download", {}, platform::MB_OK);
            return 0;
        }
        if (int rc = downloadReleasingBoardPort(*this, downloadFile))
            return rc;
        // Reached only after a successful download, so the progress ends full.
        CDownloadProgress::Current().SetPosition(100);
    }
    terminal.Reopen();
    // Run mode switches the board to 0, pauses, then switches it to 1 and returns that result.
    if (engine.IsRunModeEnabled()) {
        SetBoardMode(0);
        std::this_thread::sleep_for(kModeSwitchPause);
        const int rc = SetBoardMode(1);
        if (rc == 0)
            SetRunModeButton(1);
        return rc;
    }
    // Without run mode, a download leaves the board in mode 0 unless the run button is on.
    if (!runMode && download)
        SetBoardMode(0);
    return 0;
}

} // namespace ide
