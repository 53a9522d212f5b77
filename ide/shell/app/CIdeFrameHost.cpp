/*
 * Serves the main frame and the output panes. The constructor fills the application's command map:
 * it binds each command to the build engine, the downloads, the document manager or the options
 * sheet, with update handlers reading the matching engine state. It then lets the debug, project,
 * find and tools parts add their own commands. The other methods forward to the application and
 * fall back to defaults when the settings store, project or document manager is absent. Located
 * output lines open as error lines in source documents.
 */
#include "ide/shell/app/CIdeFrameHost.h"

#include "ide/settings/ui/COptionPages.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/build/CBuildEngine.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/app/CIdeApp.h"
#include "platform/ui/CommandIds.h"

#include <QApplication>

#include <filesystem>

namespace ide {

namespace fs = std::filesystem;

namespace {

// Enabled state is always applied. Text is set only when the engine supplied one, so an empty text
// keeps the command's current label.
void applyUpdate(platform::CommandUpdate& u, const CommandUpdate& state)
{
    u.enable(state.enabled);
    if (!state.text.empty())
        u.setText(state.text);
}

} // namespace

CIdeFrameHost::CIdeFrameHost(CIdeApp& app) : app_(app), terminal_(app), optionsHost_(app)
{
    // The sheet is parented to whichever window is active when the command runs.
    commands_.on(cmd::OPTIONS, [this] { optionsHost_.OnOptions(COptionPages::kGeneralPage, QApplication::activeWindow()); });
    commands_.on(cmd::TERMINAL_PROPERTIES,
                 [this] { optionsHost_.OnOptions(COptionPages::kTerminalPage, QApplication::activeWindow()); });
    // The build commands need a project to stand (a default one when none is open).
    const auto buildUpdate = [this](CommandUpdate (CBuildEngine::*engineUpdate)()) {
        return [this, engineUpdate](platform::CommandUpdate& u) {
            if (app_.GetCurrentProject())
                applyUpdate(u, (app_.GetBuildEngine().*engineUpdate)());
            else
                u.enable(false);
        };
    };
    commands_.on(cmd::BUILD, [this] { app_.GetBuildEngine().OnBuild(); });
    commands_.onUpdate(cmd::BUILD, buildUpdate(&CBuildEngine::OnUpdateBuild));
    commands_.on(cmd::DOWNLOAD, [this] { app_.GetDownloads().OnDownload(); });
    // Unlike Build and Compile, the Download update does not depend on a current project.
    commands_.onUpdate(cmd::DOWNLOAD, [this](platform::CommandUpdate& u) { applyUpdate(u, app_.GetDownloads().OnUpdateDownload()); });
    commands_.on(cmd::SET_MODE, [this] { app_.GetDownloads().OnSetMode(); });
    commands_.onUpdate(cmd::SET_MODE, [this](platform::CommandUpdate& u) { u.enable(app_.GetDownloads().OnUpdateSetMode()); });
    commands_.on(cmd::FILE_OPEN, [this] {
        if (CDocManagerEx* manager = app_.GetDocManager())
            manager->OnFileOpen();
    });
    commands_.on(cmd::COMPILE, [this] { app_.GetBuildEngine().OnCompile(); });
    commands_.onUpdate(cmd::COMPILE, buildUpdate(&CBuildEngine::OnUpdateCompile));
    app_.AddDebugCommands(commands_);
    app_.AddProjectCommands(commands_);
    app_.AddFindCommands(commands_);
    app_.GetToolsAndHelp().AddToolsCommands(commands_);
}

void CIdeFrameHost::StopFindInFiles()
{
    app_.StopFindInFiles();
}

bool CIdeFrameHost::HasDebugSession()
{
    return app_.GetDebugSession() != nullptr;
}

bool CIdeFrameHost::CanDebug()
{
    return app_.CanDebug();
}

const platform::Profile& CIdeFrameHost::GetProfile()
{
    return *app_.GetProfile();
}

bool CIdeFrameHost::OpenHtmlPage(const std::string& path)
{
    CDocManagerEx* docs = app_.GetDocManager();
    return docs && docs->OpenDocumentFile(path) != nullptr;
}

std::vector<std::string> CIdeFrameHost::GetHelpItemCommands()
{
    return app_.GetToolsAndHelp().GetHelpMenuCommands();
}

std::string CIdeFrameHost::GetRootDir()
{
    // With no settings store, the root directory is empty.
    return app_.GetOptions() ? app_.GetOptions()->RootDir : std::string();
}

std::vector<std::string> CIdeFrameHost::GetCalculatorCandidates()
{
    // The user's Calculator value replaces "gnome-calculator" when set. An empty value gives no
    // candidates, and an absolute path is the single candidate. A bare name such as "bc" becomes
    // "/usr/bin/bc" then "/usr/local/bin/bc".
    std::string name = "gnome-calculator";
    if (COptions* options = app_.GetOptions())
        name = options->ReadString(COptions::Hive::User, "", "Calculator", name);
    if (name.empty())
        return {};
    if (fs::path(name).is_absolute())
        return {name};
    return {"/usr/bin/" + name, "/usr/local/bin/" + name};
}

bool CIdeFrameHost::SaveAllModified()
{
    CDocManagerEx* manager = app_.GetDocManager();
    // Without a document manager there is nothing to save, which is reported as success.
    return !manager || manager->SaveAllModified();
}

int CIdeFrameHost::GetOpenDocumentMaximized()
{
    // Without a settings store the value reads as 1.
    return app_.GetOptions() ? app_.GetOptions()->OpenDocumentMaximized : 1;
}

void CIdeFrameHost::SetOpenDocumentMaximized(int value)
{
    if (COptions* options = app_.GetOptions())
        options->OpenDocumentMaximized = value;
}

std::string CIdeFrameHost::ToolkitName()
{
    CProject* project = app_.GetCurrentProject();
    return project ? project->GetToolkitName() : std::string();
}

std::string CIdeFrameHost::ResolveLocatedFile(const std::string& file)
{
    // With a project, resolution is the project's alone. Without one, the name is returned only if
    // it names an existing regular file, else an empty string. The error_code overload turns a
    // filesystem error into "not found" instead of an exception.
    if (CProject* project = app_.GetCurrentProject())
        return project->FindSourcePath(file);
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file : std::string();
}

void CIdeFrameHost::OpenLocatedLine(const std::string& path, int line)
{
    CDocManagerEx* manager = app_.GetDocManager();
    // An empty path means the located file could not be resolved, so nothing opens.
    if (!manager || path.empty())
        return;
    // A document that is not a source document still opens but gets no error line.
    if (auto* source = dynamic_cast<CSourceDoc*>(manager->OpenDocumentFile(path)))
        source->SetErrorLine(line);
}

void CIdeFrameHost::ClearErrorLines()
{
    if (CDocManagerEx* manager = app_.GetDocManager())
        for (platform::Document* doc : manager->GetDocuments())
            if (auto* source = dynamic_cast<CSourceDoc*>(doc))
                source->ClearErrorLine();
}

} // namespace ide
