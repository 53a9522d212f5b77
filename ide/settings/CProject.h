// The open project: its project file and folder, the source items, the build settings, the
// chip and manufacturer ids, and the names derived from them (output, download and
// temporary files, commands per extension). An unnamed default project stands in when no
// project file is open; it takes its file names and folder from the active source document.
#pragma once

#include "ide/settings/CBreakPointList.h"
#include "ide/settings/CProjectItem.h"
#include "ide/settings/CProjectSettings.h"
#include "ide/settings/ToolkitKind.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ide {

class CIdeLoader;
class COptions;

class CProject {
public:
    CProject();

    // Removes every item and resets the settings and ids; the file path and folder stay.
    void Reset();
    // Reads an existing project file into this newly made project: 0, or the code of the
    // check or the load (1205, 1207, 1208), after which the project is reset and unnamed.
    int Open(const std::string& path);
    // Makes a new project file "<folder>/<name>" (".prj" added to a name without a dot)
    // and writes it: the result of Save.
    int CreateNew(const std::string& manufacturerId, const std::string& chipId, const std::string& debugger,
                  const std::string& name, const std::string& folder, const std::string& toolkitName,
                  COptions* options);
    // Takes the toolkit's commands, extensions, folder and environment, the selected loader
    // and the store's build switches; nothing happens without a settings store.
    void ApplyToolkitDefaults(COptions* options, const std::string& toolkitName);

    // The project file: 0, 1205 (cannot be written; the old file stays whole) or 1208.
    int Save();
    // 0, 1205, 1207 or 1208.
    int Load(const std::string& path);
    // Whether the file is a project file of a supported version: 0, 1205, 1207 or 1208.
    int CheckProjectFile(const std::string& path);
    // With closeDocuments the application closes every open document.
    void Close(bool closeDocuments);

    bool IsNamed() const { return !settings.projectName.empty(); }
    std::string GetProjectName() const { return settings.projectName; }
    std::string GetProjectFilePath() const { return projectFilePath; }
    // Named: the project folder with its trailing "/". Unnamed: the active document's folder,
    // "." without one.
    std::string GetProjectDir() const;
    std::string GetLastBrowseDirectory() const { return lastBrowseDirectory; }
    // "'<name>' Project Files", or "Project Files" for the unnamed project.
    std::string GetTreeRootText() const;

    std::string GetToolkitName() const { return settings.GetToolkitName(); }
    ToolkitKind GetToolkitKind() const { return ToolkitKindOf(GetToolkitName()); }
    std::string GetLoaderName() const { return settings.GetLoaderName(); }
    std::string GetDebuggerName() const { return settings.GetDebuggerName(); }
    std::string GetChipId() const { return chipId; }
    std::string GetManufacturerId() const { return manufacturerId; }
    std::string GetBuildEnabled() const { return settings.GetBuildEnabled(); }
    std::string GetDownloadEnabled() const { return settings.GetDownloadEnabled(); }
    std::string GetRunModeEnabled() const { return settings.GetRunModeEnabled(); }
    std::string GetPostBuildAlwaysExecute() const { return settings.GetPostBuildAlwaysExecute(); }
    std::string GetPreBuildCommand() const { return settings.GetPreBuildCommand(); }
    std::string GetPostBuildCommand() const { return settings.GetPostBuildCommand(); }
    std::string GetCompileCommand() const { return settings.GetCompileCommand(); }
    std::string GetAsmCommand() const { return settings.GetAsmCommand(); }
    std::string GetLinkCommand() const { return settings.GetLinkCommand(); }
    std::string GetOutputCommand() const { return settings.GetOutputCommand(); }
    std::string GetAsmExtension() const { return settings.GetAsmExtension(); }
    std::string GetObjExtension() const { return settings.GetObjExtension(); }
    std::string GetOutputExtension() const { return settings.GetOutputExtension(); }
    std::string GetDebugMapSupport() const { return settings.GetDebugMapSupport(); }
    std::string GetToolkitDir() const { return settings.GetToolkitDir(); }

    // The program file the build makes and the download sends. Named: a bare file name in
    // the project folder (or the output file as stored); unnamed: beside the active document.
    std::string GetOutputFilePath() const;
    std::string GetDownloadFilePath() const { return GetOutputFilePath(); }
    // The temporary file of a build, made (empty) in the project folder when the toolkit
    // needs short paths, since only an existing file has one.
    std::string GetTempFileName() const;
    // The same name, made nowhere: for judging where a build will write before anything runs.
    std::string GetTempFileNameOnly() const;
    std::string GetToolkitDirForCommand() const;
    std::string GetRootDirForCommand() const;
    // The command that builds a source of that extension (without dot): the compile command
    // for "c", "pde" and "bas", the assemble command for the assembler extension.
    bool GetCommandForExtension(const std::string& extension, std::string& command) const;
    bool IsLinkExtension(const std::string& extension) const;
    std::size_t GetLinkExtensionCount() const { return settings.GetLinkExtensionCount(); }
    std::string GetLinkExtension(std::size_t index) const { return settings.GetLinkExtension(index); }
    void AddLinkExtension(const std::string& text) { settings.AddLinkExtension(text); }
    // The loader object of the project (or, unnamed, of the selected default loader); the
    // caller owns it. 0, 2100, 2101 or 2111.
    int GetLoader(CIdeLoader*& out);
    // The debug worker clears the load time while the user-interface thread reads it.
    bool DebugLoadTimeDiffers(std::int64_t time) const;
    void SetDebugLoadTime(std::int64_t time);

    // Adds a source by its full path: 0, or 1209 when the project already lists a source of
    // the same relative path.
    int AddSource(const std::string& absolutePath, bool enabled);
    void RemoveSource(std::size_t index);
    void RemoveAllItems() { items.clear(); }
    std::size_t GetItemCount() const { return items.size(); }
    // Copies; empty for an index outside the list.
    std::string GetItemFileName(std::size_t index) const;
    std::string GetItemPath(std::size_t index) const;
    std::string GetItemRelativePath(std::size_t index) const;
    bool IsItemEnabled(std::size_t index) const { return items.at(index).enabled; }
    void SetItemEnabled(std::size_t index, bool enabled) { items.at(index).enabled = enabled; }
    // The source a tool's message names: the file at that path in the project folder (or,
    // failing that, as given), else the item at that path, else the first item of that file
    // name, else the only item whose name differs in case alone; "" when none.
    std::string FindSourcePath(const std::string& text) const;
    // Appends the sources' full paths (unnamed: the active document's path).
    void GetSourceList(std::vector<std::string>& list, bool enabledOnly) const;

    std::string projectFolder;           // ends with "/" when set
    std::vector<CProjectItem> items;
    std::string projectFilePath;         // empty for the unnamed project
    CProjectSettings settings;
    std::string lastBrowseDirectory;     // folder last used in a file dialog of the project
    CBreakPointList breakpoints;         // never stored in a file
    int hasDebugMapSupport = 0;
    std::string chipId = "8051";
    std::string manufacturerId = "Generic";

private:
    // Offers to drop the enabled sources whose files are gone, and saves when the user agrees.
    void OfferToRemoveMissingSources();
    // Where a derived file of the unnamed project goes: the active document's path without
    // its extension, ending with the dot when it had one.
    std::string ActiveDocumentStem() const;
};

} // namespace ide
