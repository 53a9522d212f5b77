/*
 * Downloads to the target board and switches the board's mode. Each operation makes a fresh loader
 * from the current project and writes failures to the Loader pane, some also in a message box. A
 * download runs in the project folder with a progress dialog, and the board port, and the terminal
 * when it shares the loader's port, are released around it. Afterwards the build engine's run-mode
 * setting decides between mode 1 and mode 0, and runMode_ follows the last mode set.
 */
#include "ide/shell/download/CDownloads.h"

#include "ide/build/CFolderStack.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/ProjectHost.h"
#include "ide/shell/download/CIdeLoader.h"
#include "ide/shell/download/CProgressDlg.h"
#include "ide/shell/download/DownloadProgress.h"
#include "ide/shell/terminal/ITerminalPort.h"
#include "ide/shell/terminal/TerminalPortRelease.h"
#include "ide/shell/download/IDownloadHost.h"
#include "ide/shell/core/IOutputEntry.h"
#include "ide/shell/download/LoaderErrorText.h"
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

// Without a project it returns 2101 and leaves out empty; the caller owns whatever loader out
// holds and must check rc first.
int newLoader(LoaderPtr& out)
{
    CIdeLoader* loader = nullptr;
    CProject* project = GetCurrentProject();
    const int rc = project ? project->GetLoader(loader) : 2101;
    out.reset(loader);
    return rc;
}

// A missing file sets the error code instead of throwing, so it counts as empty, as does a file of
// zero bytes.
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
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        QWidget* frame = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("MainFrame"))
                frame = w;
        dialog_ = std::make_unique<CProgressDlg>();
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
        CDownloadProgress::Current().Attach(nullptr);
        dialog_->DestroyWindow();
    }
    ScopedProgressDialog(const ScopedProgressDialog&) = delete;
    ScopedProgressDialog& operator=(const ScopedProgressDialog&) = delete;

private:
    std::unique_ptr<CProgressDlg> dialog_;
};

constexpr auto kModeSwitchPause = std::chrono::milliseconds(100);

// The download file could not be had (the user declined to build it): nothing reached the
// board, so no step that follows a download runs.
constexpr int kNothingDownloaded = 2105;

} // namespace

CDownloads::CDownloads(IDownloadHost& host) : host_(host)
{
    // Registers this object as the shared progress's receiver; the destructor clears it only while
    // it is still this one, so a newer receiver stays registered.
    CDownloadProgress::Current().SetReceiver(this);
}

CDownloads::~CDownloads()
{
    if (CDownloadProgress::Current().Receiver() == this)
        CDownloadProgress::Current().SetReceiver(nullptr);
    if (boardPort_)
        boardPort_->Deinstall();
}

int CDownloads::MakeLoader(const LoaderOptions& record, CIdeLoader*& out)
{
    return CIdeLoader::Create(record, out, &host_);
}

void CDownloads::ToLoaderPane(const std::string& text)
{
    host_.Output().WriteText(IDE_PANE_LOADER, text);
}

int CDownloads::ModeSwitchNotMade(int mode, const std::string& why)
{
    // Mode 0 reports 2120, any other mode 2121, with the reason appended to the code's text.
    const int code = mode ? 2121 : 2120;
    ToLoaderPane(GetLoaderErrorText(code, {}, nullptr) + " " + why);
    return code;
}

int CDownloads::DownloadReleasingBoardPort(const std::string& path)
{
    // Noted before the port is closed, so that only a port that was open is reopened once the
    // download ends.
    const bool boardPortWasOpen = boardPort_ && boardPort_->IsInitialized();
    if (boardPort_)
        boardPort_->Deinstall();
    int result = 0;
    {
        CProject* project = GetCurrentProject();
        // The folder scope, the dialog and the progress last only for DownloadFile; all end with
        // the block, before the board port reopens.
        CScopedFolder folder(host_.GetFolderStack(), project ? project->GetProjectDir() : std::string());
        ScopedProgressDialog dialog;
        CDownloadProgress::Current().Start();
        result = DownloadFile(path);
    }
    if (boardPortWasOpen)
        OpenBoardPort();
    return result;
}

bool CDownloads::IsLoaderPortSeparate()
{
    const COptions* options = host_.GetOptions();
    return options && options->loaderComm.port != options->terminal.comm.port;
}

void CDownloads::ReleaseSharedBoardPort()
{
    if (!IsLoaderPortSeparate() && boardPort_ && boardPort_->IsInitialized())
        boardPort_->Deinstall();
}

int CDownloads::OpenBoardPort()
{
    if (!boardPort_)
        boardPort_ = std::make_unique<CComms>();
    // An open port is kept and gives 0; otherwise RTS and DTR control are enabled and the port is
    // opened with the loader's settings, or default settings when there are no options.
    if (boardPort_->IsInitialized())
        return 0;
    boardPort_->RtsControlEnable(1);
    boardPort_->DtrControlEnable(1);
    const COptions* options = host_.GetOptions();
    const comm_settings link = options ? options->loaderComm : comm_settings{};
    return boardPort_->SetCommPort(&link);
}

int CDownloads::DownloadFile(const std::string& path)
{
    // An empty or missing file offers a full build; declining returns kNothingDownloaded so
    // callers skip the mode switch, and a failed build returns its own code with no download.
    if (!fileHasContent(path)) {
        const std::string question =
            "Error opening '" + path + "' for download, file may not exist!\nDo you want to build the project?";
        if (platform::messageBox(question, {}, platform::MB_YESNO | platform::MB_ICONERROR) != platform::IDYES) {
            ToLoaderPane(GetLoaderErrorText(kNothingDownloaded, path, nullptr));
            return kNothingDownloaded;
        }
        host_.ClearAndShowBuildPane();
        std::string built;
        if (int rc = host_.GetBuildEngine().BuildAll(built))
            return rc;
        host_.Output().ShowPane(IDE_PANE_LOADER);
    }
    LoaderPtr loader;
    if (int rc = newLoader(loader)) {
        ToLoaderPane(GetLoaderErrorText(rc, path, nullptr));
        return rc;
    }
    // Download runs only after Init returns 0; the failing step's code becomes the text for the
    // pane and a message box, with the loader passed to GetLoaderErrorText.
    int result = loader->Init();
    if (result == 0)
        result = loader->Download(path, DownloadProgressCallback);
    if (result != 0) {
        const std::string text = GetLoaderErrorText(result, path, loader.get());
        ToLoaderPane(text);
        platform::messageBox(text, {}, platform::MB_OK | platform::MB_ICONERROR);
    }
    return result;
}

int CDownloads::SetBoardMode(int mode)
{
    LoaderPtr loader;
    if (int rc = newLoader(loader)) {
        ToLoaderPane(GetLoaderErrorText(rc, {}, nullptr));
        return rc;
    }
    ITerminalPort* terminal = host_.GetTerminal();
    // A loader on the terminal's device switches over the terminal's port (opened for the
    // loader when it was closed); one of its own over the board port. A switch that cannot
    // be made is reported as such, never taken for done.
    if (terminal && !terminal->IsConnected())
        terminal->OpenPortForLoader();
    CComms* port = nullptr;
    if (IsLoaderPortSeparate()) {
        if (!boardPort_ || !boardPort_->IsInitialized())
            OpenBoardPort();
        if (!boardPort_->IsInitialized())
            return ModeSwitchNotMade(mode, boardPort_->GetOpenError() + ".");
        port = boardPort_.get();
    } else {
        port = terminal ? terminal->GetComms() : nullptr;
        if (!port || !port->IsInitialized())
            return ModeSwitchNotMade(mode, "The terminal's port cannot be opened.");
    }
    // The loader works on a close-on-exec duplicate of the port's descriptor, closed once SetMode
    // returns, so the port keeps its own; a port without a descriptor fails as a failed
    // duplication does.
    const int duplicate = port->GetHandle() < 0 ? -1 : ::fcntl(port->GetHandle(), F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0)
        return ModeSwitchNotMade(mode, "The board's port cannot be used.");
    // The terminal's own reader would take the board's answers from the loader.
    port->PauseReading();
    const int result = loader->SetMode(mode, duplicate);
    port->ResumeReading();
    ::close(duplicate);
    if (result != 0) {
        const std::string text = GetLoaderErrorText(result, {}, loader.get());
        ToLoaderPane(text);
        platform::messageBox(text, {}, platform::MB_OK | platform::MB_ICONERROR);
    }
    return result;
}

void CDownloads::OnDownload()
{
    CBuildEngine& engine = host_.GetBuildEngine();
    const std::string path = engine.GetDownloadFilePath();
    if (path.empty())
        return;
    host_.Output().ShowPane(IDE_PANE_LOADER);
    // The terminal goes to the release guard only when the loader shares its port; Reopen is
    // called after the download and before any mode switch.
    TerminalPortRelease terminal(IsLoaderPortSeparate() ? nullptr : host_.GetTerminal(), host_.IsTerminalShown());
    const int result = DownloadReleasingBoardPort(path);
    if (result != 0)
        ToLoaderPane("Error downloading " + path + " to target board, ec=" + std::to_string(result));
    terminal.Reopen();
    // Only a download that never reached the board skips the mode switch; any other failure still
    // goes on to it.
    if (result == kNothingDownloaded)
        return;
    // With run mode enabled the board is set to 1 after a 100 ms pause and the button follows only
    // a switch that succeeded; otherwise a board not in run mode is set to 0.
    if (engine.IsRunModeEnabled()) {
        std::this_thread::sleep_for(kModeSwitchPause);
        if (SetBoardMode(1) == 0)
            SetRunModeButton(true);
    } else if (!runMode_) {
        SetBoardMode(0);
    }
}

CommandUpdate CDownloads::OnUpdateDownload()
{
    CBuildEngine& engine = host_.GetBuildEngine();
    const std::string target = GetCurrentProject() ? engine.GetTargetFileName() : std::string();
    if (target.empty() || engine.IsToolRunning())
        return {"Do&wnload...", false};
    return {"Do&wnload " + platform::literalLabel(target), true};
}

bool CDownloads::OnUpdateSetMode()
{
    CProject* project = GetCurrentProject();
    COptions* options = host_.GetOptions();
    LoaderOptions record;
    // Enabled only for a named project whose loader is found in the options with type "internal"
    // (any case) and whose build engine names a target file.
    return project && options && project->IsNamed() && !project->GetLoaderName().empty() &&
           options->FindLoader(project->GetLoaderName(), record) == 0 && platform::equalsNoCase(record.loaderType, "internal") &&
           !host_.GetBuildEngine().GetTargetFileName().empty();
}

void CDownloads::OnSetMode()
{
    // Toggles between modes 1 and 0; the button changes only when the switch returns 0.
    const bool wanted = !runMode_;
    if (SetBoardMode(wanted ? 1 : 0) == 0)
        SetRunModeButton(wanted);
}

int CDownloads::DownloadAfterBuild(const std::string& downloadFile)
{
    CBuildEngine& engine = host_.GetBuildEngine();
    const bool download = engine.IsDownloadEnabled();
    const bool touchesBoard = download || engine.IsRunModeEnabled();
    // The terminal is released for a download or a run-mode switch, and, unlike OnDownload, also
    // when the loader has a port of its own.
    TerminalPortRelease terminal(touchesBoard ? host_.GetTerminal() : nullptr, host_.IsTerminalShown());
    if (download) {
        host_.Output().ShowPane(IDE_PANE_LOADER);
        // An empty download file is reported in a box and returns 0 before any mode switch.
        if (downloadFile.empty()) {
            platform::messageBox("Output file has NOT been specified for download", {}, platform::MB_OK);
            return 0;
        }
        if (int rc = DownloadReleasingBoardPort(downloadFile))
            return rc;
        CDownloadProgress::Current().SetPosition(100);
    }
    terminal.Reopen();
    // Run mode is entered by switching to 0, pausing 100 ms, then switching to 1; the second
    // switch's result is returned.
    if (engine.IsRunModeEnabled()) {
        SetBoardMode(0);
        std::this_thread::sleep_for(kModeSwitchPause);
        const int rc = SetBoardMode(1);
        if (rc == 0)
            SetRunModeButton(true);
        return rc;
    }
    if (!runMode_ && download)
        SetBoardMode(0);
    return 0;
}

} // namespace ide
