// The one application object of `ide`. It owns the settings store and the program's other
// long-lived objects (download, the Tools and Help menus, the hosts the features see it
// through), carries out start-up and shutdown in their fixed order, takes the thread
// messages of the user-interface thread, and is the output entry through which every part
// of the program writes to the output window.
#pragma once

#include "ide/settings/BrandingLibrary.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/ProjectHost.h"
#include "ide/build/CBuildEngine.h"
#include "ide/shell/tools/Branding.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/build/CFolderStack.h"
#include "ide/shell/download/CDownloads.h"
#include "ide/shell/app/CIdeBuildHost.h"
#include "ide/shell/app/CIdeDownloadHost.h"
#include "ide/shell/app/CIdeFindHost.h"
#include "ide/shell/app/CIdeToolsHost.h"
#include "ide/shell/tools/CToolsAndHelp.h"
#include "ide/shell/core/IOutputEntry.h"
#include "ide/build/ProcessRunner.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ui/Document.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform {
class CommandMap;
}

namespace ide {

class CIdeDebug;
class CIdeDebugHost;
class CFindInFiles;
class CMainFrame;
class CRecentProjectList;
class CSourceDoc;
class IDebugSerialSession;
class ITerminalPort;

class CIdeApp : public ProjectHost, public IOutputEntry {
public:
    // The program's folder is that of the running program; tests name another one.
    CIdeApp();
    explicit CIdeApp(std::string programFolder);
    ~CIdeApp() override;
    CIdeApp(const CIdeApp&) = delete;
    CIdeApp& operator=(const CIdeApp&) = delete;

    // The application object while one exists.
    static CIdeApp* Current();

    // Start-up with the program's arguments (the program name left out). False ends the
    // program without a message loop (batch mode, or no main window could be made).
    bool InitInstance(const std::vector<std::string>& arguments);
    // Shutdown: the settings store is saved and deleted. Returns the program's exit status.
    int ExitInstance();

    // The optional branding library, from the program's folder only; it stays loaded.
    void LoadBrandingLibrary();
    // Removes toolbar and docking layouts that another version of the program saved.
    void CheckVersion();
    // The profile key of a machine registry key path: the company part of
    // "SOFTWARE\\<company>\\<product>" unless it is the kit's own maker, whose key is "Quelmar".
    static std::string ChooseProfileKey(const std::string& machineKeyPath);

    // The output entry: sends WM_IDE_OUTPUT to the main window and waits until it has been
    // handled; with no main window the payload is freed here. Always 0.
    intptr_t OnIdeOutput(intptr_t wParam, intptr_t lParam) override;
    // The application's thread-message map.
    intptr_t OnThreadMessage(const platform::Message& message);

    // The folder of the program file, without a trailing "/"; empty when unknown.
    const std::string& GetProgramFolder() const { return programFolder_; }
    // The folder above the program's folder, then "/" and part ("help", "tables").
    std::string GetProgramSubfolder(const std::string& part) const;

    COptions* GetOptions() override { return options_.get(); }
    // The current project; a project is replaced whole when another is opened or created.
    CProject* GetCurrentProject() override { return project_.get(); }
    // The keyword table follows the new project's toolkit.
    void SetCurrentProject(std::unique_ptr<CProject> project);
    const platform::Profile* GetProfile() const { return profile_.get(); }
    // The document manager with its templates; made in start-up, in both modes.
    CDocManagerEx* GetDocManager() { return docManager_.get(); }
    const std::vector<std::string>& GetCommandLine() const { return commandLine_; }

    // The main frame's window, the target of the output entry; a null handle when there is
    // none (batch mode, or after it is gone).
    void SetMainWindow(platform::WindowHandle window) { mainWindow_ = std::move(window); }
    bool HasMainWindow() const { return static_cast<bool>(mainWindow_); }

    // Building: the engine (which holds the batch flag and the build log of a batch
    // build), the process runner it starts tools with, and the folder stack of its steps.
    CBuildEngine& GetBuildEngine() { return *buildEngine_; }
    CIdeBuildHost& GetBuildHost() { return *buildHost_; }
    ProcessRunner& GetProcessRunner() { return runner_; }
    CFolderStack& GetFolderStack() { return folders_; }
    // The command line's batch command ("/cmd=BUILD" with an optional "/out=" report): the
    // report appended to, and the exit status, 0 only when the build succeeded.
    int RunBatchCommand();
    // The build of batch mode, every text into the build log: 0 or a result code.
    int BatchBuild();
    // Download and the board's mode switch; the loader objects report to it.
    int MakeLoader(const LoaderOptions& record, CIdeLoader*& out) override;
    CDownloads& GetDownloads() { return downloads_; }
    // Debugging (CIdeAppDebug.cpp): the session while one runs and the debug commands.
    bool HasTargetFile();
    bool CanDebug();
    std::string GetDebuggerName();
    int StartDebugger(bool run, bool restarting);
    bool CheckSourcesModified();
    void EndDebugSession();
    void OnDebugCommandDone(intptr_t wParam, intptr_t lParam);
    void OnGo();
    void OnStepInto();
    void OnStepOver();
    void OnStepOut();
    void OnBreak();
    void OnStopDebugging();
    void OnRestart();
    void OnDisassembly();
    void AddDebugCommands(platform::CommandMap& commands);
    CIdeDebug* GetDebugSession() const { return debug_.get(); }
    CIdeDebugHost& GetDebugHost();
    // Opens the project settings sheet; true when the user applied it. Until the sheet
    // exists (the main window sets it), none opens.
    void SetProjectSettingsSheet(std::function<bool()> sheet) { projectSettingsSheet_ = std::move(sheet); }
    // Kept by the terminal window while it exists and is shown.
    bool IsTerminalShown() const { return terminalShown_; }
    void SetTerminalShown(bool shown) { terminalShown_ = shown; }
    // The terminal window while it exists (it registers itself), and the running debug
    // session's serial port, which the terminal connects to instead of a device.
    ITerminalPort* GetTerminal() const { return terminal_; }
    void SetTerminal(ITerminalPort* terminal) { terminal_ = terminal; }
    IDebugSerialSession* GetDebugSerialSession() const { return debugSerialSession_; }
    void SetDebugSerialSession(IDebugSerialSession* session) { debugSerialSession_ = session; }
    // The Tools and Help menus.
    CToolsAndHelp& GetToolsAndHelp() { return toolsAndHelp_; }

    // Branding: the built-in texts, or those of the branding library.
    const Branding& GetBranding() const { return brand_; }

    // Projects and documents (CIdeAppProject.cpp). After every command a project stands:
    // the named one opened or made, the unnamed object of a failed open, or a default one.
    void SetMainFrame(CMainFrame* frame) { frame_ = frame; }
    CMainFrame* GetMainFrame() const { return frame_; }
    QWidget* DialogParent() const;
    CSourceDoc* GetActiveSourceDoc() const;
    bool GetActiveFileNameParts(std::string& name, std::string& extension) const;
    int CountOpenDocuments() const;
    std::vector<platform::Document*> CollectDocuments(bool modifiedOnly) const;
    void CloseAllDocuments() override;
    std::string GetActiveDocumentPath() override;
    bool EditProjectSettings() override;
    CSourceDoc* FindSourceDoc(const std::string& path) const;
    bool HasNonProjectDocuments() const;
    int OpenProject(const std::string& path);
    void OpenProjectByPath(const std::string& path);
    bool CloseProjectCheck(bool ask);
    void CreateDefaultProject();
    void DropProject();
    void CreateProject(const std::string& manufacturerId, const std::string& chipId, const std::string& debugger,
                       const std::string& toolkit, const std::string& projectFileName, const std::string& folder);
    void CreateSourceFromTemplate(const std::string& toolkitName);
    // A HEX file opened as disassembly (CIdeAppDisassembly.cpp): a new project of it with
    // the disassembler's source; the document manager asks for it once this is enabled.
    void EnableHexDisassembly();
    void OpenHexAsDisassembly(const std::string& hexPath);
    int WrapFileInDefaultProject(const std::string& filePath);
    // 114 with the chosen project, 115 to make a new one, 2 when cancelled.
    int FindProjectsContaining(std::string& chosen, const std::string& filePath);
    static bool ProjectContainsFile(const std::string& projectFile, const std::string& filePath);
    void AddFileToProject(const std::string& path);
    void AddToRecentProjects(const std::string& path);
    CRecentProjectList* GetRecentProjects() const { return recentProjects_.get(); }
    CRecentProjectList* GetRecentFiles() const { return recentFiles_.get(); }
    void OnNewProject();
    void OnOpenProject();
    void OnOpenExampleProject();
    // Before the examples are listed: the user's copies of the kit's examples, which the
    // user's toolkit records then point to (UserExamples.h); a copy that fails is told.
    void PrepareExampleProjects();
    void OnCloseProject();
    void OnAddFilesToProject();
    void OnRecentProject(unsigned id);
    // Opens entry id - 57616 of the recent files; an entry that no longer opens leaves the list.
    void OnRecentFile(unsigned id);
    void OnCloseAll();
    void OnSaveAll();
    void OnFileNew();
    // Start-up's command line in a window (a project, a file, or nothing) and the welcome
    // dialog when the user asked for it.
    void OpenCommandLine();
    void ShowStartupDialog();
    // The workspace tree and the frame's title follow the current project.
    void RefreshWorkspace();
    void AddProjectCommands(platform::CommandMap& commands);

    // Find in Files (CIdeAppFind.cpp): the engine of the latest search, replaced by the
    // next one and stopped when the main frame closes, and the recent search folders.
    void OnFindInFiles();
    // Stops and deletes the engine, then frees every output message still queued.
    void StopFindInFiles();
    CFindInFiles* GetFindInFiles() const { return findInFiles_.get(); }
    CRecentProjectList* GetRecentSearchFolders() const { return recentSearchFolders_.get(); }
    CIdeFindHost& GetFindHost() { return findHost_; }
    void AddFindCommands(platform::CommandMap& commands);

private:
    // Gives a running session the command once the question about modified sources is
    // answered; false when no session runs.
    bool RunInSession(int (CIdeDebug::*command)());
    // Starts a session for a debug command given without one, running or stopped at the start.
    void StartSession(bool run);

    CMainFrame* frame_ = nullptr;
    std::unique_ptr<CRecentProjectList> recentProjects_;
    std::unique_ptr<CRecentProjectList> recentFiles_;
    std::unique_ptr<CRecentProjectList> recentSearchFolders_;
    std::unique_ptr<CFindInFiles> findInFiles_;
    std::string programFolder_;
    std::vector<std::string> commandLine_;
    std::unique_ptr<BrandingLibrary> branding_;
    std::unique_ptr<platform::Profile> profile_;
    std::unique_ptr<COptions> options_;
    std::unique_ptr<CProject> project_;
    std::unique_ptr<CDocManagerEx> docManager_;
    platform::WindowHandle mainWindow_;
    bool installed_ = false; // thread-message handler and project host
    ProcessRunner runner_;
    CFolderStack folders_;
    std::unique_ptr<CIdeBuildHost> buildHost_;
    std::unique_ptr<CBuildEngine> buildEngine_;
    int exitStatus_ = 0;
    // The session refers to the project and the host: it goes before them.
    std::unique_ptr<CIdeDebugHost> debugHost_;
    std::unique_ptr<CIdeDebug> debug_;
    bool askOnModified_ = false;
    std::string ActiveDocumentExtension();
    // The session goes; the terminal no longer finds it.
    void DeleteDebugSession();
    ITerminalPort* terminal_ = nullptr;
    IDebugSerialSession* debugSerialSession_ = nullptr;
    std::function<bool()> projectSettingsSheet_;
    bool terminalShown_ = false;
    Branding brand_;
    CIdeFindHost findHost_{*this};
    CIdeToolsHost toolsHost_{*this};
    CToolsAndHelp toolsAndHelp_{toolsHost_};
    CIdeDownloadHost downloadHost_{*this};
    // Closes the board port when it goes, before the settings it was opened with.
    CDownloads downloads_{downloadHost_};
};

} // namespace ide
