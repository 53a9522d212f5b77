// The project and document commands of the application object: open, create, close and
// wrap projects, add files, the first source from a template, the recent projects, and the
// commands on all open documents.
#include "ide/settings/ResultCodes.h"
#include "ide/shell/app/CIdeApp.h"

#include "ide/debugger/SimDeviceCatalogue.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/PathHelpers.h"
#include "ide/settings/ui/CAddFileQuestionDlg.h"
#include "ide/settings/ui/CCreateFileOptionsDlg.h"
#include "ide/settings/ui/CExistingProjectDlg.h"
#include "ide/settings/ui/CNewFileDialog.h"
#include "ide/settings/ui/CNewProjectDlg.h"
#include "ide/settings/UserExamples.h"
#include "ide/settings/ui/CStartupDialog.h"
#include "ide/settings/ui/CTreeViewFile.h"
#include "ide/shell/frame/CMainFrame.h"
#include "ide/settings/CRecentProjectList.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/FileHelpers.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocumentFrame.h"
#include "platform/ui/DocumentView.h"
#include "platform/ui/FileDialog.h"

#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ide {

namespace fs = std::filesystem;

namespace {

// Recent-project command ids form one contiguous range; the handler and the menu updater both turn
// an id into a list position by subtracting the first id, so the third id in the range selects
// entry 2.
constexpr unsigned kRecentFirst = cmd::RECENT_PROJECT_FIRST, kRecentLast = cmd::RECENT_PROJECT_LAST;
// The outcomes of FindProjectsContaining that WrapFileInDefaultProject branches on; they must stay
// distinct, and any other value it gets back is passed on to its caller unchanged.
constexpr int kUseChosenProject = 114, kMakeNewProject = 115, kCancelled = 2;

// A recent list's item: the entry's menu text, enabled while the entry exists; the first item
// stands for the empty list with the placeholder text.
void UpdateRecentListMenu(const CRecentProjectList* list, unsigned first, const char* placeholder,
                          platform::CommandUpdate& u)
{
    // The updater is registered only for its own range, so the id minus the range's first id is
    // the entry position.
    const std::size_t index = u.id() - first;
    // A null list counts as empty, so every item is disabled and only the first shows the
    // placeholder.
    const bool there = list && index < list->Entries().size();
    // With two entries, items 0 and 1 are enabled with their menu text; item 2 is disabled and
    // keeps the text it had; with no entries, item 0 is disabled and reads as the placeholder.
    u.enable(there);
    if (there)
        u.setText(list->MenuText(index));
    else if (index == 0)
        u.setText(placeholder);
}

// A relative path is resolved against the current directory and normalised without touching the
// disk, so "/a/b/../c.prj" becomes "/a/c.prj"; if resolving fails, the path comes back as given.
std::string absolutePath(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// The folder without its trailing "/" ("/" itself stays).
std::string folderOf(const std::string& path)
{
    // "/home/x/" becomes "/home/x", while a bare "/" is kept so the root still names a folder.
    std::string folder = GetFileFolder(path);
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Compares folder names as text, with trailing slashes ignored: "/p/" equals "/p", but "/p/./q"
// and "/p/q" differ, and case matters.
bool sameFolder(const std::string& a, const std::string& b)
{
    auto strip = [](std::string s) {
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    return strip(a) == strip(b);
}

} // namespace

QWidget* CIdeApp::DialogParent() const
{
    // May be null before the frame exists, in which case dialogs get no parent.
    return frame_;
}

// Null when there is no frame, no MDI area, no current child window, or the child's active
// document is not a source document.
CSourceDoc* CIdeApp::GetActiveSourceDoc() const
{
    if (!frame_ || !frame_->MdiArea())
        return nullptr;
    // The current window stays current while the frame itself is not the active window.
    auto* child = qobject_cast<platform::DocumentFrame*>(frame_->MdiArea()->currentSubWindow());
    return child ? dynamic_cast<CSourceDoc*>(child->GetActiveDocument()) : nullptr;
}

bool CIdeApp::GetActiveFileNameParts(std::string& name, std::string& extension) const
{
    // Both outputs are cleared first, so a false return leaves them empty rather than stale.
    name.clear();
    extension.clear();
    CSourceDoc* doc = GetActiveSourceDoc();
    if (!doc)
        return false;
    // A document never saved has an empty path name, so its title supplies the name and extension
    // instead.
    const std::string path = doc->GetPathName().empty() ? doc->GetTitle() : doc->GetPathName();
    name = GetFileBaseName(path);
    extension = GetFileExtension(path);
    return true;
}

int CIdeApp::CountOpenDocuments() const
{
    // Zero, not a crash, when no document manager has been set.
    return docManager_ ? static_cast<int>(docManager_->GetDocuments().size()) : 0;
}

// Returns a snapshot, so callers may close or save documents while iterating without walking the
// manager's own list.
std::vector<platform::Document*> CIdeApp::CollectDocuments(bool modifiedOnly) const
{
    std::vector<platform::Document*> list;
    if (docManager_)
        for (platform::Document* doc : docManager_->GetDocuments())
            if (!modifiedOnly || doc->IsModified())
                list.push_back(doc);
    return list;
}

void CIdeApp::CloseAllDocuments()
{
    // Each document decides for itself through CanCloseFrame; one that declines stays open and the
    // rest are still closed.
    for (platform::Document* doc : CollectDocuments(false))
        if (doc->CanCloseFrame())
            doc->OnCloseDocument();
}

std::string CIdeApp::GetActiveDocumentPath()
{
    CSourceDoc* doc = GetActiveSourceDoc();
    return doc ? doc->GetPathName() : std::string();
}

bool CIdeApp::EditProjectSettings()
{
    // False when no settings sheet has been installed; otherwise the sheet's own result.
    return projectSettingsSheet_ && projectSettingsSheet_();
}

CSourceDoc* CIdeApp::FindSourceDoc(const std::string& path) const
{
    // The first source document whose title or path name matches ignoring case wins; other
    // document kinds are skipped.
    for (platform::Document* doc : CollectDocuments(false))
        if (auto* source = dynamic_cast<CSourceDoc*>(doc))
            if (platform::equalsNoCase(source->GetTitle(), path) || platform::equalsNoCase(source->GetPathName(), path))
                return source;
    return nullptr;
}

bool CIdeApp::HasNonProjectDocuments() const
{
    // With only the default unnamed project, no document counts as outside a project.
    if (!project_ || !project_->IsNamed())
        return false;
    std::vector<std::string> sources;
    project_->GetSourceList(sources, false);
    for (platform::Document* doc : CollectDocuments(false)) {
        auto* source = dynamic_cast<CSourceDoc*>(doc);
        // Any document that is not a source document counts as outside; a source document counts
        // as inside only on an exact, case-sensitive match with a listed path.
        if (!source || std::find(sources.begin(), sources.end(), source->GetPathName()) == sources.end())
            return true;
    }
    return false;
}

void CIdeApp::RefreshWorkspace()
{
    if (!frame_)
        return;
    // The tree is refilled only when the workspace pane really is a file tree; the title is
    // updated in any case.
    if (auto* tree = qobject_cast<CTreeViewFile*>(frame_->WorkspaceTree()))
        tree->FillTree();
    frame_->OnUpdateFrameTitle();
}

void CIdeApp::DropProject()
{
    // The old project's output goes now, with what was queued for the panes before: a clear
    // left in the queue would land after what the next command writes, such as the build
    // that opened the next project.
    DeliverQueuedOutput();
    // All four output panes, indices 0 to 3, are cleared, after the delivery above.
    for (int pane = 0; pane < 4; ++pane)
        ClearPane(pane);
    // Leaves project_ null; every caller sets a new project right after this.
    SetCurrentProject(nullptr);
}

void CIdeApp::CreateDefaultProject()
{
    // Closes the current project before dropping it, so the default project never overlaps an open
    // one.
    if (project_) {
        project_->Close(false);
        DropProject();
    }
    auto project = std::make_unique<CProject>();
    // Without options, the default project is left with whatever the bare CProject holds.
    if (options_)
        project->ApplyToolkitDefaults(options_.get(), options_->buildToolkit);
    SetCurrentProject(std::move(project));
    RefreshWorkspace();
}

int CIdeApp::OpenProject(const std::string& given)
{
    // The absolute path is what goes into the recent list and the folder stack, so later lookups
    // do not depend on the current directory.
    const std::string path = absolutePath(given);
    DropProject();
    // A fresh project is installed before Open, so project_ is non-null even when opening fails.
    SetCurrentProject(std::make_unique<CProject>());
    const bool opened = project_->Open(path) == 0;
    if (!opened) {
        platform::messageBox(platform::loadString(IDS_ERROR_OPENING_PROJECT), brand_.applicationName,
                             platform::MB_OK | platform::MB_ICONERROR);
    } else {
        RefreshWorkspace();
        AddToRecentProjects(path);
        folders_.PushDirectory(folderOf(path));
        // The one source worth showing: the only item, or the only C or BASIC source.
        std::string chosen;
        // Example: items main.c, util.h and startup.asm give one C candidate, so main.c is shown;
        // main.c plus lib.c give two, so nothing is shown; the test ignores case, so "MAIN.C"
        // counts.
        if (project_->GetItemCount() == 1) {
            chosen = project_->GetItemFileName(0);
        } else {
            int candidates = 0;
            for (std::size_t i = 0; i < project_->GetItemCount(); ++i) {
                const std::string ext = GetFileExtension(project_->GetItemFileName(i));
                if (platform::equalsNoCase(ext, "c") || platform::equalsNoCase(ext, "bas")) {
                    chosen = project_->GetItemFileName(i);
                    ++candidates;
                }
            }
            if (candidates != 1)
                chosen.clear();
        }
        // A chosen file that is missing or cannot be opened leaves the project open all the
        // same, with everything else an open sets.
        const std::string file = project_->GetProjectDir() + chosen;
        // The file is opened only if it exists on disk; its first view's frame is then made the
        // active child.
        if (!chosen.empty() && docManager_ && IsExistingFile(file))
            if (platform::Document* doc = docManager_->OpenDocumentFile(file))
                if (!doc->GetViews().empty())
                    if (platform::DocumentFrame* child = doc->GetViews().front()->GetParentFrame())
                        child->ActivateFrame();
    }
    // Refresh and the find host's notice run whether or not the open succeeded, so the workspace
    // reflects the unnamed project after a failure.
    RefreshWorkspace();
    findHost_.ProjectOpened();
    // 1 on success, 0 on failure.
    return opened ? 1 : 0;
}

void CIdeApp::OpenProjectByPath(const std::string& path)
{
    // Asks before closing only when some open document is outside the project.
    if (!CloseProjectCheck(HasNonProjectDocuments()))
        return;
    // The saved folder comes from the absolute path, so a relative argument still records a full
    // folder.
    if (OpenProject(path) == 1 && options_ && !folderOf(path).empty())
        options_->SetLastProjectDirectory(folderOf(absolutePath(path)));
}

bool CIdeApp::CloseProjectCheck(bool ask)
{
    // An active debug session is ended before anything else; when asking, any answer but Yes keeps
    // the session and returns false.
    if (debug_) {
        if (ask && platform::messageBox("This operation will stop the debug session.\nDo you want to continue?",
                                        brand_.applicationName, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION) !=
                       platform::IDYES)
            return false;
        EndDebugSession();
    }
    if (!project_)
        return true;
    if (CountOpenDocuments() > 0) {
        // Without asking, the answer is taken as Yes; No still closes the project, only Cancel
        // stops it.
        const int answer = ask ? platform::messageBox("Do you want to close all documents ?", brand_.applicationName,
                                                      platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)
                               : platform::IDYES;
        if (answer == platform::IDCANCEL)
            return false;
        // Whether the user said Yes is passed on to Close.
        project_->Close(answer == platform::IDYES);
    } else {
        project_->Close(false);
    }
    DropProject();
    // Pairs with the folder pushed when the project was opened or created.
    folders_.PopDirectory();
    return true;
}

void CIdeApp::OnOpenProject()
{
    // The file is chosen before the current project is touched, so cancelling the dialog changes
    // nothing.
    QFileDialog dialog(DialogParent(), QStringLiteral("Open Project"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Project files (*.prj)"), QStringLiteral("All Files (*)")});
    if (options_ && !options_->GetLastProjectDirectory().empty())
        dialog.setDirectory(QString::fromStdString(options_->GetLastProjectDirectory()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string path = dialog.selectedFiles().front().toStdString();
    if (!CloseProjectCheck(HasNonProjectDocuments()))
        return;
    // A failed open keeps the unnamed object it left as the current project.
    if (OpenProject(path) == 1 && options_)
        options_->SetLastProjectDirectory(folderOf(absolutePath(path)));
    else if (!project_)
        CreateDefaultProject();
}

void CIdeApp::OnOpenExampleProject()
{
    if (!options_)
        return;
    // Copying the examples may fail; the dialog still opens, listing the kit's own examples.
    PrepareExampleProjects();
    CStartupDialog dialog(*options_, CStartupDialog::kExampleMode, DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const std::string path = dialog.GetSelectedProject(); !path.empty())
        OpenProjectByPath(path);
}

void CIdeApp::PrepareExampleProjects()
{
    // An empty result means every example was provided; otherwise it holds the text shown to the
    // user.
    const std::string failed = ProvideUserExamples(*options_, platform::homeFolder());
    if (!failed.empty())
        platform::messageBox("The kit's example projects could not be copied into your own folder:\n\n" + failed +
                                 "\nThe kit's own examples are listed in their place.",
                             brand_.applicationName, platform::MB_OK | platform::MB_ICONWARNING);
}

void CIdeApp::OnRecentProject(unsigned id)
{
    if (!recentProjects_ || id < kRecentFirst)
        return;
    // An id past the list's current length does nothing.
    const std::size_t index = id - kRecentFirst;
    if (index >= recentProjects_->Entries().size())
        return;
    // A copy, because OpenProject adds to this same list and a failed open removes from it.
    const std::string path = recentProjects_->Entries()[index];
    if (!CloseProjectCheck(HasNonProjectDocuments()))
        return;
    if (OpenProject(path) == 1) {
        if (options_)
            options_->SetLastProjectDirectory(folderOf(path));
    } else {
        // An entry that no longer opens is dropped from the list.
        recentProjects_->Remove(path);
    }
}

void CIdeApp::OnRecentFile(unsigned id)
{
    if (!recentFiles_ || !docManager_ || id < cmd::RECENT_FILE_FIRST)
        return;
    const std::size_t index = id - cmd::RECENT_FILE_FIRST;
    if (index >= recentFiles_->Entries().size())
        return;
    const std::string path = recentFiles_->Entries()[index];
    // A recent file that fails to open is removed; the current project is left alone.
    if (!docManager_->OpenDocumentFile(path))
        recentFiles_->Remove(path);
}

void CIdeApp::OnCloseProject()
{
    if (!CloseProjectCheck(HasNonProjectDocuments()))
        return;
    // After a successful close, the unnamed default project takes its place.
    CreateDefaultProject();
    RefreshWorkspace();
}

void CIdeApp::OnNewProject()
{
    if (!options_)
        return;
    const SimDeviceCatalogue simDevices;
    // The dialog starts in the last project folder, with no preset name.
    CNewProjectDlg dialog(*options_, simDevices, options_->GetLastProjectDirectory(), false, "", DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    CreateProject(dialog.GetManufacturerId(), dialog.GetChipId(), dialog.GetDebuggerName(), dialog.GetToolkitName(),
                  dialog.GetProjectName(), dialog.GetLocation());
}

void CIdeApp::CreateProject(const std::string& manufacturerId, const std::string& chipId, const std::string& debugger,
                            const std::string& toolkit, const std::string& projectFileName, const std::string& given)
{
    // Made absolute before the old project is closed, while the current directory is still the one
    // the dialog saw.
    const std::string folder = absolutePath(given);
    if (project_) {
        project_->Close(true);
        DropProject();
    }
    // The folder stack is cleared and restarted, so the new project's folder is its only entry.
    folders_.Clear();
    folders_.PushDirectory(folder);
    auto project = std::make_unique<CProject>();
    // On failure the pushed folder is popped and the default project replaces the old one, which
    // is already closed.
    if (project->CreateNew(manufacturerId, chipId, debugger, projectFileName, folder, toolkit, options_.get()) != 0) {
        folders_.PopDirectory();
        CreateDefaultProject();
        return;
    }
    options_->SetCurrentToolkitName(toolkit);
    // The recent entry uses the file name CreateNew settled on when it reports one, and the name
    // typed in the dialog otherwise.
    AddToRecentProjects(CombinePath(folder, project->GetProjectFilePath().empty() ? projectFileName
                                                                                : GetFileNameWithExt(project->GetProjectFilePath())));
    options_->SetLastProjectDirectory(folder);
    DebuggerOptions record;
    // The debugger's simulation defaults are copied into the project, and saved, only when that
    // debugger's record is found.
    if (!debugger.empty() && options_->FindDebugger(debugger, record) == 0) {
        project->settings.simulateInterrupts = record.DefSymInterrupts;
        project->settings.simulateTimers = record.DefSymTimers;
        project->settings.simulateComports = record.DefSymPorts;
        project->settings.simulatePortsHw = record.DefSymHardware;
        project->Save();
    }
    SetCurrentProject(std::move(project));
    // The template step runs only after the new project is current, since it adds to project_.
    CreateSourceFromTemplate(project_->GetToolkitName());
    RefreshWorkspace();
}

void CIdeApp::CreateSourceFromTemplate(const std::string& toolkitName)
{
    // A missing or unreadable templates folder leaves the loop with no match, and no source is
    // made.
    const std::string templates = programFolder_ + "/templates";
    std::error_code ec;
    fs::path entry;
    for (const auto& e : fs::directory_iterator(templates, ec)) {
        const std::string name = e.path().filename().string();
        // Files match on their name without extension and folders on their whole name, compared
        // ignoring case: for toolkit "SDCC", a file "sdcc.c" or a folder "sdcc" matches; the first
        // match in directory order wins.
        const std::size_t dot = e.is_directory(ec) ? std::string::npos : name.rfind('.');
        if (platform::equalsNoCase(dot == std::string::npos ? name : name.substr(0, dot), toolkitName)) {
            entry = e.path();
            break;
        }
    }
    if (entry.empty() || !project_)
        return;
    fs::path source;
    // A folder template offers its regular files, sorted by name, and the user picks one; a file
    // template only asks whether to create a source.
    if (fs::is_directory(entry, ec)) {
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(entry, ec))
            if (e.is_regular_file(ec))
                files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        if (files.empty())
            return;
        CCreateFileOptionsDlg dialog(DialogParent());
        dialog.SetFileList(files);
        if (dialog.exec() != QDialog::Accepted || dialog.GetChosenFile().empty())
            return;
        source = entry / dialog.GetChosenFile();
    } else {
        if (platform::messageBox("Do you want to create a new source file?", "Source file",
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
            return;
        source = entry;
    }
    std::string dir = project_->GetProjectDir();
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    // Trailing slashes are stripped above so the join has exactly one; template "sdcc.c" in
    // project "blink" gives "<dir>/blink.c".
    const std::string target = dir + "/" + project_->GetProjectName() + source.extension().string();
    // Whatever the template's kind, a file the user already has is replaced only on a Yes.
    if (IsExistingFile(target) &&
        platform::messageBox("File '" + GetFileNameWithExt(target) + "' already exists. Do you want to overwrite it?",
                             "Source file", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // Overwrite is allowed here because an existing file was already confirmed by the user just
    // above.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        platform::messageBox("Cannot copy the template: " + ec.message(), "Source file", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // The source is added, saved and opened only after a successful copy.
    project_->AddSource(target, true);
    project_->Save();
    if (docManager_)
        docManager_->OpenDocumentFile(target);
}

int CIdeApp::WrapFileInDefaultProject(const std::string& filePath)
{
    // Works only while the default unnamed project is current; a named project is reported back
    // unchanged.
    if (project_ && project_->IsNamed())
        return kProjectAlreadyActive;
    const std::string path = absolutePath(filePath);
    const std::string folder = folderOf(path);
    std::string chosen;
    const int found = FindProjectsContaining(chosen, path);
    if (found == kCancelled)
        return kCancelled;
    // The old project is closed and dropped before OpenProject, which drops again; OpenProject's
    // result is ignored and success is judged afterwards from project_ being named.
    if (found == kUseChosenProject) {
        if (project_) {
            project_->Close(true);
            DropProject();
        }
        OpenProject(chosen);
        // The chosen project lives in the file's own folder, so that folder is recorded.
        if (options_)
            options_->SetLastProjectDirectory(folder);
        RefreshWorkspace();
        return project_ && project_->IsNamed() ? 0 : kProjectNotCreated;
    }
    if (found != kMakeNewProject)
        return found;
    if (options_)
        options_->SetLastProjectDirectory(folder);
    const SimDeviceCatalogue simDevices;
    // The new-project dialog starts in the file's folder.
    CNewProjectDlg dialog(*options_, simDevices, folder, false, "", DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return kProjectNotCreated;
    CreateProject(dialog.GetManufacturerId(), dialog.GetChipId(), dialog.GetDebuggerName(), dialog.GetToolkitName(),
                  dialog.GetProjectName(), dialog.GetLocation());
    // A project that could not be made leaves the default project: nothing to build in.
    if (!project_ || !project_->IsNamed())
        return kProjectNotCreated;
    // The wrapped file is added by its absolute path after CreateProject, which may already have
    // added a template source.
    project_->AddSource(path, true);
    project_->Save();
    RefreshWorkspace();
    return 0;
}

int CIdeApp::FindProjectsContaining(std::string& chosen, const std::string& filePath)
{
    const std::string folder = folderOf(filePath);
    std::vector<std::string> names;
    // Only projects in the file's own folder that list it are offered; with none, a new project is
    // made without asking.
    for (const std::string& project : platform::findFiles(folder, "*.prj"))
        if (ProjectContainsFile(project, filePath))
            names.push_back(GetFileNameWithExt(project));
    if (names.empty())
        return kMakeNewProject;
    CExistingProjectDlg dialog(names, DialogParent());
    const int result = dialog.exec();
    // The dialog's own create-new result means a new project; any other non-accepted result means
    // the user cancelled.
    if (result == CExistingProjectDlg::kCreateNewProject)
        return kMakeNewProject;
    if (result != QDialog::Accepted)
        return kCancelled;
    // The chosen name is joined back to the folder it was found in.
    chosen = folder + "/" + dialog.GetChosenPath();
    return kUseChosenProject;
}

bool CIdeApp::ProjectContainsFile(const std::string& projectFile, const std::string& filePath)
{
    // Each candidate is read into a temporary project that is dropped on return; the current
    // project is not touched.
    CProject project;
    project.Open(projectFile);
    for (std::size_t i = 0; i < project.GetItemCount(); ++i)
        if (project.GetItemPath(i) == filePath)
            return true;
    return false;
}

void CIdeApp::OnAddFilesToProject()
{
    // Qt's own dialog, whose name box tells every name typed (platform::FileDialog).
    platform::FileDialog dialog(DialogParent(), QStringLiteral("Add Files to Project"));
    // The platform dialog is forced, so the name box can report every typed name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({QStringLiteral("C files (*.c)"), QStringLiteral("C header files (*.h)"),
                           QStringLiteral("BASIC files (*.bas)"), QStringLiteral("Assembler files (*.asm)"),
                           QStringLiteral("Wiring files (*.pde)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("c"));
    // Starts in the folder last browsed for this project, or the project folder, when the project
    // has one.
    if (project_ && !project_->projectFolder.empty() && !project_->lastBrowseDirectory.empty())
        dialog.setDirectory(QString::fromStdString(project_->lastBrowseDirectory));
    else if (project_ && !project_->projectFolder.empty())
        dialog.setDirectory(QString::fromStdString(project_->projectFolder));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Each file is added on its own, with its own question and error message.
    for (const QString& file : dialog.chosenFiles())
        AddFileToProject(file.toStdString());
}

void CIdeApp::AddFileToProject(const std::string& given)
{
    if (!project_ || !project_->IsNamed())
        return;
    const std::string chosen = absolutePath(given);
    std::string file = chosen;
    // Example: with project folder "/p", a file in "/p/sub" is outside and prompts; a file in "/p"
    // is added directly.
    if (!sameFolder(folderOf(chosen), project_->projectFolder)) {
        CAddFileQuestionDlg question(chosen, DialogParent());
        if (question.exec() != QDialog::Accepted)
            return;
        // Without the copy flag, the file is added by its outside path.
        if (question.GetCopyFlag()) {
            const std::string copy = CombinePath(project_->projectFolder, GetFileNameWithExt(chosen));
            std::error_code ec;
            // Never over a file that is there; any other failure says what the system said.
            if (fs::exists(copy, ec)) {
                platform::messageBox(copy + "\nCannot copy. File already exists.", brand_.applicationName,
                                     platform::MB_OK | platform::MB_ICONERROR);
                return;
            }
            fs::copy_file(chosen, copy, fs::copy_options::none, ec);
            if (ec) {
                platform::messageBox("Cannot copy " + chosen + ".\n" + ec.message(), brand_.applicationName,
                                     platform::MB_OK | platform::MB_ICONERROR);
                return;
            }
            file = copy;
        }
    }
    // The browse folder is remembered even when the add is refused.
    const int result = project_->AddSource(file, true);
    if (!folderOf(chosen).empty())
        project_->lastBrowseDirectory = folderOf(chosen);
    if (result != 0) {
        // Of several files added at once, the message says which one was refused.
        platform::messageBox(file + "\n" + GetErrorText(result), brand_.applicationName, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // Saved and refreshed only on success.
    project_->Save();
    RefreshWorkspace();
}

void CIdeApp::AddToRecentProjects(const std::string& path)
{
    // Nothing is recorded when no recent list exists.
    if (recentProjects_)
        recentProjects_->Add(path);
}

void CIdeApp::OnCloseAll()
{
    CloseAllDocuments();
}

void CIdeApp::OnSaveAll()
{
    // Only modified source documents are saved; other document kinds are left as they are.
    for (platform::Document* doc : CollectDocuments(false))
        if (dynamic_cast<CSourceDoc*>(doc) && doc->IsModified())
            doc->DoFileSave();
}

void CIdeApp::OnFileNew()
{
    if (!docManager_)
        return;
    std::vector<platform::DocTemplate*> templates;
    for (const auto& t : docManager_->GetTemplates())
        templates.push_back(t.get());
    // The dialog receives the refresh as a callback, so it can update the workspace itself.
    CNewFileDialog dialog(templates, [this] { RefreshWorkspace(); }, DialogParent());
    if (dialog.exec() != QDialog::Accepted || !dialog.GetDocTemplate())
        return;
    // The chosen template opens the chosen path.
    dialog.GetDocTemplate()->OpenDocumentFile(dialog.GetFilePath());
}

void CIdeApp::OpenCommandLine()
{
    std::string line;
    // Arguments are joined with single spaces, so a path split at its spaces becomes one again:
    // {"My", "Board.prj"} gives "My Board.prj".
    for (const std::string& a : commandLine_)
        line += (line.empty() ? "" : " ") + a;
    if (line.empty()) {
        // A project made before the window (by the caller) stays.
        if (!project_)
            CreateDefaultProject();
        return;
    }
    // A ".prj" argument, in any case, opens as a project, with the default project only if nothing
    // remains current.
    if (platform::equalsNoCase(GetFileExtension(line), "prj")) {
        if (OpenProject(line) != 1 && !project_)
            CreateDefaultProject();
        return;
    }
    // Anything else opens as a document inside a fresh default project.
    CreateDefaultProject();
    if (docManager_)
        docManager_->OpenDocumentFile(absolutePath(line));
}

void CIdeApp::ShowStartupDialog()
{
    // Shown only with no command-line arguments and while the option is set.
    if (!options_ || !commandLine_.empty() || !options_->ShowStartupDialog)
        return;
    PrepareExampleProjects();
    CStartupDialog dialog(*options_, 0, DialogParent());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The "show at startup" choice is kept even when the dialog is cancelled.
    options_->ShowStartupDialog = dialog.showAtStartup;
    if (!ok)
        return;
    // Create wins over open, which wins over a selected project.
    if (dialog.createNew)
        OnNewProject();
    else if (dialog.openExisting)
        OnOpenProject();
    else if (const std::string path = dialog.GetSelectedProject(); !path.empty())
        OpenProjectByPath(path);
}

void CIdeApp::AddProjectCommands(platform::CommandMap& commands)
{
    using platform::CommandUpdate;
    // Project-only commands are enabled only for a named project; close-all and save-all only
    // while documents are open.
    auto named = [this](CommandUpdate& u) { u.enable(project_ && project_->IsNamed()); };
    auto documents = [this](CommandUpdate& u) { u.enable(CountOpenDocuments() > 0); };
    commands.on(cmd::NEW_PROJECT, [this] { OnNewProject(); });
    commands.on(cmd::OPEN_PROJECT, [this] { OnOpenProject(); });
    commands.on(cmd::OPEN_EXAMPLE_PROJECT, [this] { OnOpenExampleProject(); });
    commands.on(cmd::CLOSE_PROJECT, [this] { OnCloseProject(); });
    commands.onUpdate(cmd::CLOSE_PROJECT, named);
    commands.on(cmd::PROJECT_SETTINGS, [this] { EditProjectSettings(); });
    commands.onUpdate(cmd::PROJECT_SETTINGS, named);
    commands.on(cmd::ADD_FILES, [this] { OnAddFilesToProject(); });
    commands.onUpdate(cmd::ADD_FILES, named);
    // One handler serves every id in each recent range; the handler maps the id back to its entry.
    commands.onRange(kRecentFirst, kRecentLast, [this](unsigned id) { OnRecentProject(id); });
    commands.onUpdateRange(kRecentFirst, kRecentLast, [this](CommandUpdate& u) {
        UpdateRecentListMenu(recentProjects_.get(), kRecentFirst, "&Recent Projects", u);
    });
    commands.onRange(cmd::RECENT_FILE_FIRST, cmd::RECENT_FILE_LAST, [this](unsigned id) { OnRecentFile(id); });
    commands.onUpdateRange(cmd::RECENT_FILE_FIRST, cmd::RECENT_FILE_LAST, [this](CommandUpdate& u) {
        UpdateRecentListMenu(recentFiles_.get(), cmd::RECENT_FILE_FIRST, "&Recent File", u);
    });
    commands.on(cmd::CLOSE_ALL, [this] { OnCloseAll(); });
    commands.onUpdate(cmd::CLOSE_ALL, documents);
    commands.on(cmd::SAVE_ALL, [this] { OnSaveAll(); });
    commands.onUpdate(cmd::SAVE_ALL, documents);
    commands.on(cmd::FILE_NEW, [this] { OnFileNew(); });
}

} // namespace ide
