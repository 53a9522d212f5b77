/*
 * Gives the main frame what it needs from the application: commands, settings, the help-item
 * commands, and the finding and marking of files named in build output. The constructor registers
 * the Build, Compile, Open, Save All and Close All commands on the host's own command map. The
 * settings getters fall back to defaults when there are no options. ResolveLocatedFile turns a
 * reported file name into a path, which OpenLocatedLine opens and marks and ClearErrorLines clears
 * again.
 */
#include "ide/shell/CIdeFrameHost.h"

#include "ide/editor/ui/CSourceDoc.h"
#include "ide/shell/CBuildEngine.h"
#include "ide/shell/CIdeApp.h"
#include "ide/shell/FrameCommandIds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A byte-wise, ASCII case-insensitive comparison, e.g. "Main.C" equals "main.c"; the bytes are
// taken as unsigned char because tolower needs values in that range.
bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// An empty text leaves the command's current caption as it is.
void applyUpdate(platform::CommandUpdate& u, const CommandUpdate& state)
{
    u.enable(state.enabled);
    if (!state.text.empty())
        u.setText(state.text);
}

} // namespace

CIdeFrameHost::CIdeFrameHost(CIdeApp& app) : app_(app)
{
    // The build commands need a project to stand (a default one when none is open).
    commands_.on(cmd::BUILD, [this] { app_.GetBuildEngine().OnBuild(); });
    commands_.onUpdate(cmd::BUILD, [this](platform::CommandUpdate& u) {
        if (app_.GetCurrentProject())
            applyUpdate(u, app_.GetBuildEngine().OnUpdateBuild());
        else
            u.enable(false);
    });
    commands_.on(cmd::FILE_OPEN, [this] {
        if (CDocManagerEx* manager = app_.GetDocManager())
            manager->OnFileOpen();
    });
    // Only modified documents are saved; the others are not touched.
    commands_.on(cmd::SAVE_ALL, [this] {
        if (CDocManagerEx* manager = app_.GetDocManager())
            for (platform::Document* doc : manager->GetDocuments())
                if (doc->IsModified())
                    doc->DoFileSave();
    });
    // A document is closed only when CanCloseFrame allows it.
    commands_.on(cmd::CLOSE_ALL, [this] {
        if (CDocManagerEx* manager = app_.GetDocManager())
            for (platform::Document* doc : manager->GetDocuments())
                if (doc->CanCloseFrame())
                    doc->OnCloseDocument();
    });
    commands_.on(cmd::COMPILE, [this] { app_.GetBuildEngine().OnCompile(); });
    commands_.onUpdate(cmd::COMPILE, [this](platform::CommandUpdate& u) {
        if (app_.GetCurrentProject())
            applyUpdate(u, app_.GetBuildEngine().OnUpdateCompile());
        else
            u.enable(false);
    });
}

const platform::Profile& CIdeFrameHost::GetProfile()
{
    // Dereferenced without a check: a profile must exist whenever this is called.
    return *app_.GetProfile();
}

std::vector<std::string> CIdeFrameHost::GetHelpItemCommands()
{
    // A copy of the commands, in the same order as the Help menu captions sent to the frame.
    return app_.helpMenuCommands;
}

std::string CIdeFrameHost::GetRootDir()
{
    return app_.GetOptions() ? app_.GetOptions()->RootDir : std::string();
}

std::vector<std::string> CIdeFrameHost::GetCalculatorCandidates()
{
    // The stored Calculator setting overrides the default name, and a stored empty value turns the
    // calculator off.
    std::string name = "gnome-calculator";
    if (COptions* options = app_.GetOptions())
        name = options->ReadString(COptions::Hive::User, "", "Calculator", name);
    if (name.empty())
        return {};
    if (fs::path(name).is_absolute())
        return {name};
    // A bare name is looked for in two directories, e.g. "kcalc" gives /usr/bin/kcalc and then
    // /usr/local/bin/kcalc; an absolute name is used as it is.
    return {"/usr/bin/" + name, "/usr/local/bin/" + name};
}

int CIdeFrameHost::GetOpenDocumentMaximized()
{
    // Without options, documents open maximized (1).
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

// With a project, a file found in the project directory is reduced to its file name, e.g.
// "src/a.c" under the project becomes "a.c". That name is returned if it exists relative to the
// working directory; otherwise the first project item with the same name in any case gives its
// path. If none matches, the result is empty.
std::string CIdeFrameHost::ResolveLocatedFile(const std::string& file)
{
    CProject* project = app_.GetCurrentProject();
    std::string name = file;
    if (project) {
        std::error_code ec;
        const fs::path inProject = fs::path(project->GetProjectDir()) / file;
        if (fs::exists(inProject, ec))
            name = inProject.filename().string();
        if (fs::exists(name, ec))
            return name;
        for (std::size_t i = 0; i < project->GetItemCount(); ++i)
            if (sameNameIgnoringCase(project->GetItemFileName(i), name))
                return project->GetItemPath(i);
        return {};
    }
    std::error_code ec;
    // Without a project, the name is returned only if it exists as given.
    return fs::exists(name, ec) ? name : std::string();
}

void CIdeFrameHost::OpenLocatedLine(const std::string& path, int line)
{
    CDocManagerEx* manager = app_.GetDocManager();
    // An empty path, as ResolveLocatedFile gives when nothing is found, opens nothing.
    if (!manager || path.empty())
        return;
    // A file that opens as something other than a source document is opened but not marked.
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
