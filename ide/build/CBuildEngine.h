// The build engine: turns the current project into its program file by running the toolkit's
// programs (pre-build step, one compile or assemble per source, link, output, post-build step
// under its condition), each command expanded from a project template and run through the
// process runner with the toolkit's environment. Tool output goes to the Build pane, or in a
// batch build to the build log. It also carries the Build and Compile commands with their
// checks and the names of the files a build makes.
#pragma once

#include "ide/build/BuildFileChecks.h"
#include "ide/build/BuildLog.h"
#include "ide/build/CFolderStack.h"
#include "ide/build/IBuildHost.h"

#include <string>
#include <vector>

namespace ide {

class CProject;
class ProcessRunner;

// Result codes of the Build command's checks.
inline constexpr int kBuildDeclinedToolkit = 1400;
inline constexpr int kBuildNoDocument = 1401;
inline constexpr int kBuildNoExtension = 1402;
inline constexpr int kBuildDeclinedDefaultProject = 1403;
inline constexpr int kBuildWrapCancelled = 1404;
inline constexpr int kBuildWrapFailed = 1405;
inline constexpr int kBuildToolkitCheckFailed = 1406;
inline constexpr int kBuildSaveCancelled = 1407;

// What a command's update handler shows.
struct CommandUpdate {
    std::string text;
    bool enabled = false;
    bool operator==(const CommandUpdate&) const = default;
};

// An existing folder (its attributes can be read and say folder).
bool IsDirectoryPath(const std::string& path);
// The toolkit check of a batch build: false with the message that the Build command shows.
bool CheckToolkitDirForBatch(const std::string& toolkitName, const CProject& project, std::string& message);
// The BASCOM 8051 post-build step judges its output: 1212 (and "\nBuild Failed." added) when
// it holds "Error", else 0 (and "\nBuild Successful." added). Every other case: 0, unchanged.
int CheckBascomResult(std::string& output, const std::string& toolkitName, int step);

class CBuildEngine {
public:
    // The engine reports the runner's failures itself, so a batch build's log holds them.
    CBuildEngine(IBuildHost& host, ProcessRunner& runner, CFolderStack& folders);

    // Batch mode: every text goes to the build log instead of the Build pane.
    void SetBatchMode(bool batch) { batch_ = batch; }
    bool IsBatchMode() const { return batch_; }
    const BuildLog& GetBuildLog() const { return buildLog_; }
    void ClearBuildLog() { buildLog_.Clear(); }
    void AppendToBuildLog(const std::string& text) { buildLog_.Append(text); }

    // A tool is running: Build, Compile and Download wait for it.
    bool IsToolRunning() const;

    int ExpandCommandTemplate(const std::string& fileListPlaceholder, const std::string& outputPlaceholder,
                              const std::vector<std::string>& inputs, std::string& outputFile,
                              std::string& commandTemplate, const std::string& folder);
    int CompileFile(const std::string& source, const std::string& object, const std::string& folder);
    int CompileAll(const std::vector<std::string>& sources, std::vector<std::string>& objects);
    int LinkProject(const std::vector<std::string>& objects, const std::vector<std::string>& sources,
                    std::string& linkOutput);
    int LinkFiles(const std::vector<std::string>& files, const std::string& folder, std::string& linkOutput);
    int GenerateOutput(const std::string& input, const std::string& outputFile, const std::string& folder);
    int RunCustomBuildStep(const std::string& commandTemplate, bool pre);
    int BuildAll(std::string& downloadFile);

    // The Build command (32786): 0, a build result code or a check's code (1400-1407).
    int OnBuild();
    // The Compile command (32780) on the active source document.
    void OnCompile();
    CommandUpdate OnUpdateBuild();
    CommandUpdate OnUpdateCompile();

    // Saves the modified documents (or the active one) as the option or the user says;
    // false when the user cancelled or a save failed.
    bool SaveModifiedDocuments(bool activeOnly);
    bool IsToolkitInstalled();
    bool CheckToolkitDir(const std::string& toolkitName, const CProject& project);

    bool IsBuildEnabled();
    bool IsDownloadEnabled();
    bool IsRunModeEnabled();
    std::string GetPostBuildCondition();

    std::string GetTargetFilePath();
    std::string GetTargetFileName();
    std::string GetDownloadFilePath();

    void PushDirectory(const std::string& folder) { folders_.PushDirectory(folder); }
    void PopDirectory() { folders_.PopDirectory(); }
    void PushProjectDirectory();

    // Shows a failure; a batch build's log gets it too.
    void ReportFailure(const std::string& text);

private:
    struct ToolResult {
        bool succeeded = false;
        int exitCode = 0;
        std::string output;
    };

    ToolResult RunTool(const std::string& command, const std::string& folder);
    // Tool output and step texts: the Build pane, or the build log (with a line end added
    // when lineEndInLog), which takes the text over.
    void Report(std::string text, bool parse, bool lineEndInLog);
    // An announcement that only the Build pane shows.
    void Announce(const std::string& text);
    void ReportSpawnFailure(const ToolResult& run, const std::string& command);
    bool AskToolkitNotInstalled();
    // The source of the active document, checked as Build and Compile need it: 0, 1401 or 1402.
    int CheckActiveSource(std::string& path);
    std::string ObjectFileFor(const std::string& source);
    // Where the link and the output step write: the checks before a build and the steps
    // themselves follow this one plan.
    struct LinkPlan {
        // The link has a command to run.
        bool links = false;
        // What the link writes (and the output step reads), as the command names it: the
        // program itself when there is no output command and the program lies in the project
        // (judged from the folder the link runs in), else the project's temporary file.
        std::string linkOutput;
        // Where the program is copied out of the link's output: with no output command and
        // a program outside the project, whose side files would land beside it; else "".
        std::string copyTo;
        // The program file, as the project names it, when a step writes it; else "".
        std::string program;
        // The output step writes the program (else the link, or the copy after it).
        bool byOutputStep = false;
    };
    LinkPlan PlanLink(const std::string& folder);
    // The names the build of toBuild writes, and with link those of the link and the program.
    BuildNames CollectBuildNames(const std::vector<std::string>& toBuild, bool link);
    // Build and Compile of a document outside any project: the user is asked, and the document
    // is wrapped in the default project. 0, or 1403, 1404 or 1405.
    int OfferDefaultProject();
    // The current toolkit's folder is there; else the user has been told what is wrong.
    bool CheckCurrentToolkit();
    // The source has a name with an extension that the project has a command for.
    bool IsBuilt(const std::string& source);
    // Refuses, with a message naming the files, sources that are no regular files (1110),
    // steps that would write out of the project, into a FIFO, socket or device, through a
    // link onto a file the build does not make, or into a file that has other names (1408),
    // an output file that is not of the kind the build writes (1105) and steps that would
    // write a source or a file another step writes (1113); 0 when the build may run. With
    // link, the project's output file counts among the products. A build runs it before the
    // pre-build command and again after it.
    int CheckFilesBeforeBuild(const std::vector<std::string>& toBuild, bool link);
    bool SwitchEnabled(const std::string& projectValue, int storeValue);

    IBuildHost& host_;
    ProcessRunner& runner_;
    CFolderStack& folders_;
    bool batch_ = false;
    BuildLog buildLog_;
};

} // namespace ide
