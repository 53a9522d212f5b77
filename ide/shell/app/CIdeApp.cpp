#include "ide/shell/app/CIdeApp.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/PathHelpers.h"
#include "ide/build/BatchReport.h"
#include "ide/shell/tools/CAboutDlg.h"
#include "ide/shell/find/CFindInFiles.h"
#include "ide/shell/app/CIdeDebugHost.h"
#include "ide/settings/CRecentProjectList.h"
#include "ide/shell/app/CommandLineOptions.h"
#include "ide/shell/terminal/ITerminalPort.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"

#include <algorithm>

namespace ide {

namespace {

CIdeApp* g_current = nullptr;

// Sub-keys of the profile that hold toolbar and docking layouts, lower-cased.
const char* const kLayoutPrefixes[] = {"ide bar state-", "bar state-", "ide-bar", "ide-summary"};

bool isLayoutKey(const std::string& name)
{
    std::string lower = platform::lowerCase(name);
    return std::any_of(std::begin(kLayoutPrefixes), std::end(kLayoutPrefixes),
                       [&](const char* prefix) { return lower.starts_with(prefix); });
}

} // namespace

CIdeApp::CIdeApp() : CIdeApp(platform::programFolder()) {}

CIdeApp::CIdeApp(std::string programFolder) : programFolder_(std::move(programFolder))
{
    RegisterIdeStrings();
    brand_.applicationName = platform::loadString(IDS_APPLICATION_NAME);
    buildHost_ = std::make_unique<CIdeBuildHost>(*this);
    buildEngine_ = std::make_unique<CBuildEngine>(*buildHost_, runner_, folders_);
    // A tool's output is read on this thread; between reads the windows paint, follow resizes
    // and answer the desktop, while what the user types or clicks waits for the tool's end.
    runner_.SetMessagePump([] { platform::UiMessagePump::processPendingExceptInput(); });
    // A question that a message would bring up meanwhile comes once the tool run is over
    // (and, held again by the next run, after the whole build).
    runner_.SetHeldMessages(MayAskTheUser);
    g_current = this;
}

CIdeApp::~CIdeApp()
{
    if (installed_) {
        platform::MessageQueue::current().setThreadMessageHandler(nullptr);
        SetProjectHost(nullptr);
    }
    if (g_current == this)
        g_current = nullptr;
}

CIdeApp* CIdeApp::Current()
{
    return g_current;
}

bool CIdeApp::InitInstance(const std::vector<std::string>& arguments)
{
    commandLine_ = arguments;
    const bool batch = HasCommandLineOption(arguments, "/cmd");
    if (!batch)
        LoadBrandingLibrary();
    // A box that names no caption, on the screen or on standard error, is the program's.
    platform::setDefaultCaption(brand_.applicationName);

    profile_ = std::make_unique<platform::Profile>(ChooseProfileKey(brand_.machineRegistryKey), brand_.applicationName);

    options_ = std::make_unique<COptions>(programFolder_);
    options_->SetProjectToolkitSource([this] { return project_ ? project_->GetToolkitName() : std::string(); });
    options_->Load();
    CheckVersion();
    docManager_ = std::make_unique<CDocManagerEx>();
    docManager_->AddStandardTemplates(profile_.get());
    EnableHexDisassembly();
    // The recent projects: as many as the store asks for, no more than the menu has ids.
    recentProjects_ = std::make_unique<CRecentProjectList>("Recent Project List", "project%d", options_->MRUCount, 8);
    recentProjects_->ReadList(*profile_);
    recentFiles_ = std::make_unique<CRecentProjectList>("Recent File List", "File%d", options_->MRUCount,
                                                        static_cast<int>(cmd::RECENT_FILE_LAST - cmd::RECENT_FILE_FIRST + 1));
    recentFiles_->ReadList(*profile_);
    docManager_->SetRecentFileSink([this](const std::string& path) { recentFiles_->Add(path); });
    recentSearchFolders_ = std::make_unique<CRecentProjectList>("Recent SearchDir List", "SearchDir%d", 15, 15);
    recentSearchFolders_->ReadList(*profile_);

    platform::MessageQueue::current().setThreadMessageHandler(
        [this](const platform::Message& m) { return OnThreadMessage(m); });
    SetProjectHost(this);
    installed_ = true;

    if (batch) {
        // The batch build and its report run here; the program then ends without a
        // message loop.
        exitStatus_ = RunBatchCommand();
        return false;
    }
    return true;
}

int CIdeApp::ExitInstance()
{
    StopFindInFiles();
    EndDebugSession();
    docManager_.reset();
    project_.reset();
    if (options_)
        options_->Save();
    if (recentProjects_ && profile_)
        recentProjects_->WriteList(*profile_);
    if (recentFiles_ && profile_)
        recentFiles_->WriteList(*profile_);
    if (recentSearchFolders_ && profile_)
        recentSearchFolders_->WriteList(*profile_);
    options_.reset();
    return exitStatus_;
}

void CIdeApp::LoadBrandingLibrary()
{
    branding_ = std::make_unique<BrandingLibrary>(programFolder_);
    if (!branding_->IsLoaded())
        return;
    if (auto key = branding_->Text("_HKLMRegKey@0"); key && !key->empty())
        brand_.machineRegistryKey = *key;
    branding_->CallWithModule("_ShowSplashScreen@4");
    if (auto path = branding_->TextForModule("_GetIcon@4"))
        brand_.icon = *path;
    if (auto name = branding_->Text("_GetAppName@0"); name && !name->empty())
        brand_.applicationName = *name;
    if (auto text = branding_->Text("_Copyright@0"))
        brand_.copyright = *text;
    if (auto text = branding_->Text("_EmailAddress@0"))
        brand_.emailAddress = *text;
    if (auto text = branding_->Text("_WebAddress@0"))
        brand_.webAddress = *text;
}

std::string CIdeApp::ChooseProfileKey(const std::string& machineKeyPath)
{
    if (machineKeyPath.find("Quelmar Electronics") != std::string::npos)
        return "Quelmar";
    std::size_t first = machineKeyPath.find('\\');
    std::size_t last = machineKeyPath.rfind('\\');
    // A path without a company part keeps the kit's own key rather than an empty one.
    if (first == std::string::npos || last <= first + 1)
        return "Quelmar";
    return machineKeyPath.substr(first + 1, last - first - 1);
}

void CIdeApp::CheckVersion()
{
    if (!profile_)
        return;
    std::string stored = profile_->getString("", "Version", "");
    profile_->writeString("", "Version", kAboutVersion);
    if (stored == kAboutVersion)
        return;
    auto appKey = profile_->openSection("");
    if (!appKey)
        return;
    for (const std::string& name : appKey->subKeyNames()) {
        if (!isLayoutKey(name))
            continue;
        appKey->deleteSubKey(name + "\\CodeJock");
        appKey->deleteSubKey(name);
    }
}

intptr_t CIdeApp::OnIdeOutput(intptr_t wParam, intptr_t lParam)
{
    // The window may go while the message waits for it: a payload no handler took is freed.
    bool handled = false;
    if (mainWindow_)
        platform::sendMessage(mainWindow_, WM_IDE_OUTPUT, wParam, lParam, &handled);
    if (!handled)
        FreeOutputPayload(wParam, lParam);
    return 0;
}

int CIdeApp::MakeLoader(const LoaderOptions& record, CIdeLoader*& out)
{
    return downloads_.MakeLoader(record, out);
}

intptr_t CIdeApp::OnThreadMessage(const platform::Message& message)
{
    switch (message.id) {
    case WM_IDE_OUTPUT:
        return OnIdeOutput(message.wParam, message.lParam);
    case WM_IDE_DEBUG_DONE:
        OnDebugCommandDone(message.wParam, message.lParam);
        return 0;
    case WM_COMMS_NOTIFY:
        if (terminal_)
            terminal_->ReceiveData(static_cast<uintptr_t>(message.wParam));
        return 0;
    case WM_IDE_DOCS_CHANGED:
        if (docManager_)
            docManager_->CheckModifiedDocuments();
        return 0;
    default:
        return 0;
    }
}

void CIdeApp::SetCurrentProject(std::unique_ptr<CProject> project)
{
    // A project's own Open reloads the table while the old project is still current, so the
    // table is loaded again once the new one has taken its place. A debug session runs on
    // the old project and ends with it.
    EndDebugSession();
    project_ = std::move(project);
    if (options_)
        options_->LoadKeywordTable();
}

std::string CIdeApp::GetProgramSubfolder(const std::string& part) const
{
    return ide::GetProgramSubfolder(programFolder_, part);
}

int CIdeApp::RunBatchCommand()
{
    const std::string reportPath = GetCommandLineOption(commandLine_, "/out");
    CReportFile report;
    if (!reportPath.empty()) {
        if (int cause = report.Open(reportPath)) {
            platform::messageBox(FormatReportOpenError(reportPath, cause, report.RefusedKind()), brand_.applicationName,
                                 platform::MB_OK | platform::MB_ICONERROR);
            return 1;
        }
    }
    // A report that opened but takes no text (a full disk) is said so, never ignored.
    bool reportWritten = true;
    auto written = [&](CReportFile& to, const std::string& where, bool appended) {
        if (appended || !reportWritten)
            return;
        reportWritten = false;
        platform::messageBox(FormatReportWriteError(where, to.WriteError()), brand_.applicationName,
                             platform::MB_OK | platform::MB_ICONERROR);
    };

    std::string wholeLine;
    for (const std::string& argument : commandLine_)
        wholeLine += (wholeLine.empty() ? "" : " ") + argument;
    const std::string command = GetCommandLineOption(commandLine_, "/cmd");
    const std::string projectPath = GetCommandLineFile(commandLine_);
    const std::string extension = GetFileExtension(projectPath);

    std::string errorText;
    int status = 1;
    if (!platform::equalsNoCase(command, "BUILD")) {
        errorText = "Unrecognized command: " + command + "\nCommand Line: " + wholeLine + "\n";
    } else if (!platform::equalsNoCase(extension, "prj")) {
        errorText = "Wrong file extension for project's file.\nPath: " + projectPath + "\n";
    } else if (!IsExistingFile(projectPath)) {
        errorText = "Project doesn't exist.\nPath: " + projectPath + "\n";
    } else {
        SetCurrentProject(std::make_unique<CProject>());
        if (project_->Open(projectPath) != 0) {
            const std::string text = platform::loadString(IDS_ERROR_OPENING_PROJECT);
            platform::messageBox(text, brand_.applicationName, platform::MB_OK | platform::MB_ICONERROR);
            // A script reading the report learns of it too.
            errorText = text + "\nPath: " + projectPath + "\n";
        } else {
            folders_.PushDirectory(GetFileFolder(projectPath));
            if (report.IsOpen()) {
                buildEngine_->SetBatchMode(true);
                buildEngine_->ClearBuildLog();
                const int result = BatchBuild();
                buildEngine_->SetBatchMode(false);
                status = result == 0 ? 0 : 1;
                written(report, reportPath,
                        AppendBuildReport(report, projectPath, result, buildEngine_->GetBuildLog()));
            } else {
                // The interactive Build command, its message boxes unattended; what its Build
                // pane got is the report, on standard output.
                CBuildPaneLog pane;
                buildHost_->SetBuildPane(&pane, {});
                const int result = buildEngine_->OnBuild();
                buildHost_->SetBuildPane(nullptr, {});
                status = result == 0 ? 0 : 1;
                CReportFile out;
                out.UseStandardOutput();
                written(out, "standard output", AppendBuildReport(out, projectPath, result, pane.Log()));
            }
        }
    }

    if (!errorText.empty()) {
        if (report.IsOpen())
            written(report, reportPath, report.Append(FormatErrorBlock(errorText)));
        else
            platform::messageBox(errorText, brand_.applicationName, platform::MB_OK | platform::MB_ICONERROR);
    }
    return reportWritten ? status : 1;
}

int CIdeApp::BatchBuild()
{
    CBuildEngine& engine = *buildEngine_;
    if (!engine.IsToolkitInstalled())
        engine.AppendToBuildLog("ERROR: The project uses toolkit that is not installed. This may cause unstable work.\n");
    if (!project_ || !project_->IsNamed()) {
        engine.AppendToBuildLog("ERROR: Project is not active.\n");
        return kBuildDeclinedDefaultProject;
    }
    CBuildToolkitOptions toolkit;
    options_->GetCurrentToolkit(toolkit);
    std::string message;
    if (!CheckToolkitDirForBatch(toolkit.name, *project_, message)) {
        engine.AppendToBuildLog(message + "\n");
        return kBuildToolkitCheckFailed;
    }
    if (!engine.IsBuildEnabled())
        return 0;
    std::string downloadFile;
    const int result = engine.BuildAll(downloadFile);
    if (result != 0)
        engine.AppendToBuildLog(GetErrorText(result) + "\n");
    return result;
}

} // namespace ide
