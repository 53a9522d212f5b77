#include "ide/settings/CProject.h"

#include "ide/settings/COptions.h"
#include "ide/settings/PathHelpers.h"
#include "ide/settings/ProjectFile.h"
#include "ide/settings/ProjectHost.h"
#include "ide/settings/ResultCodes.h"
#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace ide {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view NotAProjectFileText = "This is not a valid project file";

std::string withTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The project's name from its file name: up to the last dot. A project read from a file is
// always named, so a file name without a dot before its end ("blink", ".prj") is the name
// whole; an empty name would make the project the unnamed one, whose sources resolve
// against the active document's folder.
std::string projectNameOf(const std::string& fileName)
{
    std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::int64_t& loadTime(const CProjectSettings& settings)
{
    return const_cast<std::int64_t&>(settings.debugLoadTime);
}

// Creates an empty file unless one is there; false when none is there afterwards.
bool ensureFileExists(const std::string& path)
{
    if (IsExistingFile(path))
        return true;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::close(fd);
    return IsExistingFile(path);
}

} // namespace

CProject::CProject()
{
    std::error_code ec;
    lastBrowseDirectory = fs::current_path(ec).string();
}

void CProject::Reset()
{
    RemoveAllItems();
    settings.Reset();
    hasDebugMapSupport = 0;
    chipId = "8051";
    manufacturerId = "Generic";
}

int CProject::Open(const std::string& path)
{
    Reset();
    COptions* options = GetProjectHost().GetOptions();
    int result = CheckProjectFile(path);
    if (result == 0) {
        ApplyToolkitDefaults(options, settings.toolkitName);
        // Load keeps the full path, so the project saves into its own folder even after
        // the current folder has changed.
        result = Load(path);
    }
    if (result != 0) {
        projectFilePath.clear();
        Reset();
    }
    if (options)
        options->LoadKeywordTable();
    return result;
}

int CProject::CreateNew(const std::string& manufacturer, const std::string& chip, const std::string& debugger,
                        const std::string& name, const std::string& folder, const std::string& toolkitName,
                        COptions* options)
{
    // A full folder, so that the sources' relative paths and later saves do not depend on
    // the current folder.
    std::string projectDir = folder.empty() ? folder : withTrailingSlash(platform::fullPath(folder));
    std::string filePath = projectDir + name;
    if (name.find('.') == std::string::npos)
        filePath += ".prj";
    std::string projectName = projectNameOf(name);

    settings.debugger = debugger;
    SetDebugLoadTime(0);
    settings.projectName = projectName;
    settings.version = "1.04";
    settings.author = "Quelmar";
    chipId = chip;
    manufacturerId = manufacturer;
    projectFilePath = filePath;
    projectFolder = projectDir;

    ApplyToolkitDefaults(options, toolkitName);
    int result = Save();
    if (options)
        options->LoadKeywordTable();
    return result;
}

void CProject::ApplyToolkitDefaults(COptions* options, const std::string& toolkitName)
{
    if (!options)
        return;
    CBuildToolkitOptions toolkit;
    options->GetToolkit(toolkitName, toolkit);
    std::vector<std::string> loaderNames;
    options->GetLoaderNames(loaderNames, settings.loaderName);

    settings.debugMapSupport = toolkit.debugMapSupport;
    settings.toolkitName = toolkit.name;
    settings.toolkitDir = toolkit.toolkitDir;
    settings.toolkitEnv = toolkit.Environment;
    settings.toolkit16bit = toolkit.toolkit16bit;
    settings.toolkit83Path = toolkit.toolkit83Path;
    settings.preBuildCommand = toolkit.preBuildCommand;
    settings.compileCommand = toolkit.compileCommand;
    settings.linkCommand = toolkit.linkCommand;
    settings.asmCommand = toolkit.asmCommand;
    settings.asmExtension = toolkit.asmExtension;
    settings.postBuildCommand = toolkit.postBuildCommand;
    settings.postBuildAlwaysExecute = toolkit.postBuildAlwaysExecute;
    settings.outputCommand = toolkit.outputCommand;
    settings.outputExtension = toolkit.outputExtension;
    settings.SetLinkExtensionsText(toolkit.linkExtensions);
    settings.objExtension = toolkit.objExtension;

    settings.buildEnabled = options->buildEnabled ? "yes" : "no";
    settings.downloadEnabled = options->loaderEnabled ? "yes" : "no";
    settings.runModeEnabled = options->runEnabled ? "yes" : "no";
    hasDebugMapSupport = settings.debugMapSupport.empty() ? 0 : 1;
}

int CProject::Save()
{
    if (projectFilePath.empty())
        return kProjectEmptyFileName;
    ProjectFileContent content{settings, chipId, manufacturerId, {}};
    content.sources.reserve(items.size());
    for (const CProjectItem& item : items)
        content.sources.push_back({item.GetRelativePath(), item.enabled});
    // Replaced whole (or written in place after a whole copy, where a rename would change its
    // owner or its folder takes no new file), so a failed write or a crash loses neither text.
    if (!platform::writeFileAtomically(projectFilePath, FormatProjectFile(content), platform::AtomicFile::Keep::SameFile)) {
        platform::messageBox("Cannot open project file for writing", {}, platform::MB_OK);
        return kProjectOpenFailed;
    }
    return 0;
}

int CProject::Load(const std::string& path)
{
    std::string bytes;
    if (int rc = ReadProjectFileBytes(path, bytes))
        return rc;

    // The project is known by its real path, links resolved once here: opened through a
    // link in another folder, its sources would resolve from the link's folder (and be
    // offered for removal as missing) while saves went to the real file.
    std::error_code ec;
    fs::path full = fs::canonical(platform::fullPath(path), ec);
    if (ec)
        full = platform::fullPath(path);
    projectFilePath = full.string();
    settings.projectName = projectNameOf(full.filename().string());
    projectFolder = withTrailingSlash(full.parent_path().string());
    lastBrowseDirectory = projectFolder;

    ProjectFileContent content{settings, chipId, manufacturerId, {}};
    int result = ParseProjectFile(bytes, content);
    if (result != 0)
        platform::messageBox(NotAProjectFileText, {}, platform::MB_OK);
    settings = std::move(content.settings);
    chipId = std::move(content.chipId);
    manufacturerId = std::move(content.manufacturerId);
    for (const ProjectSourceLine& source : content.sources)
        AddSource(ResolveProjectSourcePath(GetProjectDir(), source.path), source.enabled); // a duplicate is dropped

    OfferToRemoveMissingSources();
    return result;
}

int CProject::CheckProjectFile(const std::string& path)
{
    std::string bytes;
    if (int rc = ReadProjectFileBytes(path, bytes))
        return rc;
    int result = CheckProjectFileText(bytes, settings);
    if (result != 0)
        platform::messageBox(NotAProjectFileText, {}, platform::MB_OK);
    return result;
}

void CProject::Close(bool closeDocuments)
{
    if (closeDocuments)
        GetProjectHost().CloseAllDocuments();
}

void CProject::OfferToRemoveMissingSources()
{
    std::vector<std::size_t> missing;
    // Only what is not there counts as missing: a FIFO or a device under a source's name is
    // there (the build refuses it by name), and calling it missing would offer to drop it.
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::error_code ec;
        if (items[i].enabled && !fs::exists(items[i].GetAbsolutePath(), ec))
            missing.push_back(i);
    }
    if (missing.empty())
        return;
    std::string text = "Some of the project files do not exist:\n\n";
    for (std::size_t i : missing)
        text += items[i].GetAbsolutePath() + "\n";
    text += "\nDo you want to remove them from the project?";
    if (platform::messageBox(text, "Missing files", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    for (std::size_t k = 0; k < missing.size(); ++k)
        RemoveSource(missing[k] - k);
    Save();
}

std::string CProject::GetProjectDir() const
{
    if (IsNamed())
        return projectFolder;
    std::string document = GetProjectHost().GetActiveDocumentPath();
    std::size_t slash = document.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : document.substr(0, slash);
}

std::string CProject::GetTreeRootText() const
{
    return IsNamed() ? "'" + settings.projectName + "' Project Files" : "Project Files";
}

std::string CProject::ActiveDocumentStem() const
{
    std::string document = GetProjectHost().GetActiveDocumentPath();
    std::size_t slash = document.rfind('/');
    std::size_t dot = document.rfind('.');
    // Only a dot of the file name counts: "/home/u/my.dir/make" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return document;
    return document.substr(0, dot + 1);
}

std::string CProject::GetOutputFilePath() const
{
    if (!IsNamed())
        return ActiveDocumentStem() + settings.outputExtension;
    if (!settings.outputFile.empty())
        return settings.outputFile;
    std::string extension = settings.outputExtension;
    extension.erase(0, extension.find_first_not_of('.'));
    std::string base = settings.projectName;
    if (ToolkitKindOf(settings.toolkitName) == ToolkitKind::Bascom8051) {
        std::string first = items.empty() ? std::string() : items.front().GetFileName();
        base = first.substr(0, first.find('.'));
    }
    return base + "." + extension;
}

std::string CProject::GetTempFileNameOnly() const
{
    return IsNamed() ? settings.projectName + ".tmp" : ActiveDocumentStem() + "tmp";
}

std::string CProject::GetTempFileName() const
{
    std::string name = GetTempFileNameOnly();
    if (settings.toolkit83Path == 0)
        return name;
    // A short name exists only for an existing file, so the file is made where the build
    // will look for it: in the project folder (a bare name) or where its full path says.
    if (!ensureFileExists(CombinePath(GetProjectDir(), name)))
        platform::messageBox("Error get a short file name for file: " + name, {}, platform::MB_OK);
    // Here the short form of an existing file is the file's own path.
    return name;
}

std::string CProject::GetToolkitDirForCommand() const
{
    // The short form of a folder is the folder itself on this system.
    return settings.GetToolkitDir();
}

std::string CProject::GetRootDirForCommand() const
{
    return settings.GetRootDir();
}

bool CProject::GetCommandForExtension(const std::string& extension, std::string& command) const
{
    if (platform::equalsNoCase(extension, "pde") || platform::equalsNoCase(extension, "c") || platform::equalsNoCase(extension, "bas")) {
        command = settings.compileCommand;
        return true;
    }
    if (platform::equalsNoCase(extension, settings.asmExtension)) {
        command = settings.asmCommand;
        return true;
    }
    command.clear();
    return false;
}

bool CProject::IsLinkExtension(const std::string& extension) const
{
    for (const std::string& entry : settings.linkExtensions)
        if (platform::equalsNoCase(entry, extension))
            return true;
    return false;
}

int CProject::GetLoader(CIdeLoader*& out)
{
    if (IsNamed())
        return settings.CreateLoader(out);
    out = nullptr;
    COptions* options = GetProjectHost().GetOptions();
    if (!options || options->loader.empty())
        return 2101;
    return MakeLoaderByName(*options, options->loader, out);
}

bool CProject::DebugLoadTimeDiffers(std::int64_t time) const
{
    return std::atomic_ref<std::int64_t>(loadTime(settings)).load() != time;
}

void CProject::SetDebugLoadTime(std::int64_t time)
{
    std::atomic_ref<std::int64_t>(settings.debugLoadTime).store(time);
}

int CProject::AddSource(const std::string& absolutePath, bool enabled)
{
    std::string folder = MakeRelativePath(GetProjectDir(), GetFileFolder(absolutePath));
    std::string relativePath = folder + "/" + GetFileNameWithExt(absolutePath);
    for (const CProjectItem& item : items)
        if (item.GetRelativePath() == relativePath)
            return kProjectDuplicateFile;
    CProjectItem item;
    item.enabled = enabled;
    item.SetRelativePath(relativePath);
    item.SetAbsolutePath(absolutePath);
    items.push_back(std::move(item));
    return 0;
}

void CProject::RemoveSource(std::size_t index)
{
    if (index < items.size())
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string CProject::GetItemFileName(std::size_t index) const
{
    return index < items.size() ? items[index].GetFileName() : std::string();
}

std::string CProject::GetItemPath(std::size_t index) const
{
    return index < items.size() ? items[index].GetAbsolutePath() : std::string();
}

std::string CProject::GetItemRelativePath(std::size_t index) const
{
    return index < items.size() ? items[index].GetRelativePath() : std::string();
}

std::string CProject::FindSourcePath(const std::string& text) const
{
    if (text.empty())
        return {};
    // The exact file first: a tool names a source as its command line did, relative to the
    // project folder, and two sources may share a file name in different folders.
    const std::string inProject = CombinePath(GetProjectDir(), text);
    if (IsExistingFile(inProject))
        return inProject;
    if (IsExistingFile(text))
        return text;
    for (const CProjectItem& item : items)
        if (item.GetAbsolutePath() == inProject)
            return item.GetAbsolutePath();
    // Then by file name: exact, else the one item whose name differs only in case (a tool
    // that upper-cases names); several such items leave the choice open.
    const std::string name = GetFileNameWithExt(text);
    for (const CProjectItem& item : items)
        if (item.GetFileName() == name)
            return item.GetAbsolutePath();
    std::string found;
    for (const CProjectItem& item : items) {
        if (!platform::equalsNoCase(item.GetFileName(), name))
            continue;
        if (!found.empty())
            return {};
        found = item.GetAbsolutePath();
    }
    return found;
}

void CProject::GetSourceList(std::vector<std::string>& list, bool enabledOnly) const
{
    if (!IsNamed()) {
        list.push_back(GetProjectHost().GetActiveDocumentPath());
        return;
    }
    for (const CProjectItem& item : items)
        if (item.enabled || !enabledOnly)
            list.push_back(item.GetAbsolutePath());
}

} // namespace ide
