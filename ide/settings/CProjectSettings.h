// The build settings of one project: its toolkit, environment, loader, debugger, switches,
// command templates, extensions and output file, as the project file stores them, plus what
// the project takes from its toolkit record without storing it. The settings pages write the
// fields directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ide {

class CIdeLoader;

class CProjectSettings {
public:
    // Empties the stored texts and lists a project takes from its toolkit and file; the
    // simulate switches, debugger, open-listing switch, plug-ins and load time stay.
    void Reset();

    // Replaces the link extensions by the comma-separated pieces of text, each trimmed;
    // empty pieces are dropped.
    void SetLinkExtensionsText(const std::string& text);
    // Appends text, trimmed at both ends, when it is not empty.
    void AddLinkExtension(const std::string& text);
    std::string GetLinkExtensionsText() const; // entries joined by ","
    std::string GetLinkExtension(std::size_t index) const { return linkExtensions.at(index); }
    std::size_t GetLinkExtensionCount() const { return linkExtensions.size(); }

    // A copy of the environment entries; with expand, "{TOOLKITDIR}" becomes the expanded
    // toolkit folder.
    void GetEnvironment(std::vector<std::string>& out, bool expand) const;
    // toolkitDir with "{ROOTDIR}" replaced by the settings store's installation root.
    std::string GetToolkitDir() const;
    std::string GetRootDir() const;

    void ClearPlugins() { visualPlugins.clear(); }

    // Makes the loader object of loaderName: 0 (the caller owns *out), 2101 when no loader
    // is chosen even after offering the Project Settings sheet, 2100 when the settings store
    // has no loader of that name, 2111 when the loader object cannot be used.
    int CreateLoader(CIdeLoader*& out);

    std::string GetOutputFile() const { return outputFile; }
    std::string GetOutputExtension() const { return outputExtension; }
    std::string GetToolkitName() const { return toolkitName; }
    std::string GetLoaderName() const { return loaderName; }
    std::string GetDebuggerName() const { return debugger; }
    std::string GetBuildEnabled() const { return buildEnabled; }
    std::string GetDownloadEnabled() const { return downloadEnabled; }
    std::string GetRunModeEnabled() const { return runModeEnabled; }
    std::string GetPostBuildAlwaysExecute() const { return postBuildAlwaysExecute; }
    std::string GetPreBuildCommand() const { return preBuildCommand; }
    std::string GetPostBuildCommand() const { return postBuildCommand; }
    std::string GetCompileCommand() const { return compileCommand; }
    std::string GetAsmCommand() const { return asmCommand; }
    std::string GetLinkCommand() const { return linkCommand; }
    std::string GetOutputCommand() const { return outputCommand; }
    std::string GetAsmExtension() const { return asmExtension; }
    std::string GetObjExtension() const { return objExtension; }
    std::string GetDebugMapSupport() const { return debugMapSupport; }

    bool operator==(const CProjectSettings&) const = default;

    std::string outputFile;
    std::string outputExtension;
    std::string projectName;            // the project file's name without extension; not stored
    std::string author;
    std::string version;
    // The DESCRIPTION= value an example project carries, exactly as read (the welcome dialog
    // lists it); none when the file has no such line.
    std::optional<std::string> description;
    std::string buildEnabled;           // "yes"/"no", compared without case
    std::string downloadEnabled;
    std::string runModeEnabled;
    std::string postBuildAlwaysExecute; // the post-build condition
    std::string loaderName;
    std::string debugMapSupport;        // from the toolkit record; not stored
    int toolkit16bit = 0;
    int toolkit83Path = 1;              // from the toolkit record; not stored
    std::string toolkitName;
    int simulateInterrupts = 0;
    int simulateTimers = 0;
    int simulateComports = 0;
    int simulatePortsHw = 0;
    std::string debugger;
    std::vector<std::string> visualPlugins; // ProgIDs
    int openListing = 0;
    std::string toolkitDir;             // may hold "{ROOTDIR}"
    std::vector<std::string> toolkitEnv; // NAME=value, may hold "{TOOLKITDIR}"
    std::string preBuildCommand;
    std::string compileCommand;
    std::string linkCommand;
    std::string asmCommand;
    std::string outputCommand;
    std::string postBuildCommand;
    std::string asmExtension;
    std::string objExtension;
    std::vector<std::string> linkExtensions;
    // The output file's modification time (seconds) when the debugger last loaded it; the
    // debug worker may clear it, so it is read and written through CProject's atomic access.
    std::int64_t debugLoadTime = 0;
};

} // namespace ide
