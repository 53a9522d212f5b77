/*
 * Drives a build through the toolkit's command lines. It checks the toolkit and every name the
 * build will write, runs the pre-build command, compiles each source by its extension's command,
 * links the objects, runs the output command and then the post-build command as its condition
 * says. Each tool runs through the ProcessRunner in the project folder, with the project's
 * environment, while a scoped entry on the shared folder stack is held. What tools print goes
 * through Report: to the Build pane when interactive, or moved into buildLog_ when batch_ is set.
 * OnBuild and OnCompile are the entry points and do nothing while a tool still runs.
 */
#include "ide/build/CBuildEngine.h"

#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/PathHelpers.h"
#include "ide/settings/ResultCodes.h"
#include "ide/settings/TextHelpers.h"
#include "ide/build/BuildFileChecks.h"
#include "ide/build/BuildTexts.h"
#include "ide/build/CommandTemplate.h"
#include "ide/build/IBuildDocuments.h"
#include "ide/build/IBuildOutputSink.h"
#include "ide/build/ProcessRunner.h"
#include "ide/build/SourceKinds.h"
#include "platform/FileHelpers.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace ide {

namespace fs = std::filesystem;

namespace {

// A copy of one of the BuildTexts strings with its %1 filled in through ReplacePlaceholder, e.g.
// kTextCompiling with "main.c" for "Compiling main.c...\n".
std::string withArgument(const char* text, const std::string& argument)
{
    std::string out = text;
    ReplacePlaceholder(out, "%1", argument);
    return out;
}

// A file whose name holds a dot is built by the command of its extension, even an empty one
// ("main." has no extension, which is a fault of its own); one without a dot is not.
bool nameHasDot(const std::string& path)
{
    // Only the file name is searched, so a dot in a folder name such as src.v2/main does not
    // count.
    return GetFileNameWithExt(path).find('.') != std::string::npos;
}

} // namespace

bool IsDirectoryPath(const std::string& path)
{
    struct stat st {};
    // The empty path is refused before stat runs; stat follows links, so a link to a folder counts
    // as a folder.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// What keeps a build from its toolkit: nothing, no toolkit chosen, or a toolkit folder that
// is not there.
enum class ToolkitFault { None, NoToolkit, NoFolder };

ToolkitFault toolkitFault(const std::string& toolkitName, const CProject& project)
{
    // An unnamed project with no toolkit name has nothing to build with; a named project goes on
    // to the folder check even when the name is empty.
    if (toolkitName.empty() && !project.IsNamed())
        return ToolkitFault::NoToolkit;
    return IsDirectoryPath(project.GetToolkitDir()) ? ToolkitFault::None : ToolkitFault::NoFolder;
}

} // namespace

// The batch form of CheckToolkitDir: the fault goes into message instead of a box, and true comes
// back only when toolkitFault finds none.
bool CheckToolkitDirForBatch(const std::string& toolkitName, const CProject& project, std::string& message)
{
    switch (toolkitFault(toolkitName, project)) {
    case ToolkitFault::None:
        return true;
    case ToolkitFault::NoToolkit:
        message = std::string("ERROR: ") + kTextNoToolkit;
        return false;
    case ToolkitFault::NoFolder:
        break;
    }
    // The NoFolder case leaves the switch and ends here, naming the folder that was looked for.
    message = withArgument(kTextToolkitDirInvalid, project.GetToolkitDir());
    return false;
}

int CheckBascomResult(std::string& output, const std::string& toolkitName, int step)
{
    // Only the Bascom8051 toolkit at step 2 is judged, the step RunCustomBuildStep passes for
    // post-build; compiles pass 1 and the pre-build step 0, so for them output is left untouched
    // and 0 returned.
    if (ToolkitKindOf(toolkitName) != ToolkitKind::Bascom8051 || step != 2)
        return 0;
    // The search is case-sensitive, and either way a verdict line is appended to the output that
    // is reported afterwards.
    if (output.find("Error") != std::string::npos) {
        output += "\nBuild Failed.";
        return kBuildBascomFailed;
    }
    output += "\nBuild Successful.";
    return 0;
}

CBuildEngine::CBuildEngine(IBuildHost& host, ProcessRunner& runner, CFolderStack& folders)
    : host_(host), runner_(runner), folders_(folders)
{
    // The runner's own failure messages take the same path as the engine's, so in batch mode they
    // are logged too; the lambda holds this, so the engine must outlive the runner's use of it.
    runner_.SetMessageBox([this](const std::string& text) { ReportFailure(text); });
}

bool CBuildEngine::IsToolRunning() const { return runner_.IsRunning(); }

void CBuildEngine::ReportFailure(const std::string& text)
{
    // In batch mode the text is also appended to the log with a line feed; the box is shown in
    // both modes.
    if (batch_) {
        buildLog_.Append(text);
        buildLog_.Append("\n");
    }
    host_.ShowMessage(text, BuildBox::Ok, BuildIcon::Error);
}

void CBuildEngine::Report(std::string text, bool parse, bool lineEndInLog)
{
    // Interactively the pane gets the text, parsed for error locations when parse is set, and
    // lineEndInLog is ignored; in batch mode parse is ignored.
    if (!batch_) {
        host_.GetBuildPane().AddText(text, parse);
        return;
    }
    // Taken over, not copied: a tool's output may be hundreds of megabytes.
    buildLog_.Take(std::move(text));
    if (lineEndInLog)
        buildLog_.Append("\n");
}

void CBuildEngine::Announce(const std::string& text)
{
    // Progress lines are for the pane only: the batch log gets no Compiling or Assembling line.
    if (!batch_)
        host_.GetBuildPane().AddText(text, false);
}

void CBuildEngine::ReportSpawnFailure(const ToolResult& run, const std::string& command)
{
    // Only a run whose exit code is kExitSpawnFailed gets this line, after whatever output was
    // reported, naming the command that could not start.
    if (run.exitCode == kExitSpawnFailed)
        Report(kTextSpawnError + command, false, true);
}

CBuildEngine::ToolResult CBuildEngine::RunTool(const std::string& command, const std::string& folder)
{
    CProject& project = host_.GetProject();
    std::vector<std::string> environment;
    project.settings.GetEnvironment(environment, true);
    ToolResult run;
    // succeeded is the runner's verdict; exitCode is filled separately and ReportSpawnFailure
    // reads it; short paths are asked for when toolkit83Path is set.
    run.succeeded = runner_.RunProcessWithEnvironment(command, folder, environment, run.output, run.exitCode, 0,
                                                      project.settings.toolkit83Path != 0);
    return run;
}

// Gathers the template values from the project's settings and folders and hands over to the free
// function of the same name: fileListPlaceholder takes the inputs, outputPlaceholder the
// outputFile, which the expansion may rewrite. Callers treat any nonzero result as a command that
// could not be made.
int CBuildEngine::ExpandCommandTemplate(const std::string& fileListPlaceholder, const std::string& outputPlaceholder,
                                        const std::vector<std::string>& inputs, std::string& outputFile,
                                        std::string& commandTemplate, const std::string& folder)
{
    CProject& project = host_.GetProject();
    CommandTemplateValues values;
    values.toolkit16bit = project.settings.toolkit16bit != 0;
    values.shortPaths = project.settings.toolkit83Path != 0;
    values.toolkitDir = project.GetToolkitDirForCommand();
    values.rootDir = project.GetRootDirForCommand();
    values.tempFile = project.GetTempFileName();
    values.projectFolder = project.GetProjectDir();
    return ide::ExpandCommandTemplate(values, fileListPlaceholder, outputPlaceholder, inputs, outputFile,
                                   commandTemplate, folder);
}

int CBuildEngine::CompileFile(const std::string& source, const std::string& object, const std::string& folder)
{
    CProject& project = host_.GetProject();
    const bool hasDot = nameHasDot(source);
    const std::string extension = GetFileExtension(source);
    // A dot with nothing after it, as in "main.", is refused before any command is looked up.
    if (hasDot && extension.empty()) {
        ReportFailure(kTextNoExtension);
        return kBuildBadSourceExtension;
    }
    std::string command;
    // A name without a dot gets no command and is refused below as an empty command.
    if (hasDot)
        project.GetCommandForExtension(extension, command);
    // A command of blanks only counts as empty.
    command = TrimRight(command);
    if (command.empty()) {
        ReportFailure(kTextCommandEmpty);
        return kBuildNoCommand;
    }

    // The project's folder for the objects of outside sources is made when first needed.
    if (const fs::path objectFolder = fs::path(object).parent_path(); objectFolder != fs::path(source).parent_path()) {
        std::error_code ec;
        // create_directories makes every missing level and is no error when the folder already
        // exists; only an object kept in another folder than its source's gets here.
        fs::create_directories(objectFolder, ec);
        if (ec) {
            ReportFailure("Cannot make the folder " + objectFolder.string() + ": " + ec.message());
            return kBuildCompilerError;
        }
    }
    // inFolder is held until the function returns, so the tool runs while it is in place.
    CScopedFolder inFolder(folders_, folder);
    std::string objectFile = object;
    // {SOURCEFILE} is filled from the source and {OBJFILE} from objectFile; {SRCBASE} then gets
    // that object path without its extension, e.g. obj/main.rel gives obj/main.
    int result = ExpandCommandTemplate("{SOURCEFILE}", "{OBJFILE}", {source}, objectFile, command, folder);
    if (result != 0) {
        ReportFailure(kTextCannotCreateCommand);
        return result;
    }
    ReplaceFilePlaceholder(command, "{SRCBASE}", TextBeforeLastDot(objectFile));

    Announce(withArgument(IsCompiledExtension(extension) ? kTextCompiling : kTextAssembling, source));
    ToolResult run = RunTool(command, folder);
    // A failed run gives kBuildCompilerError; at step 1 the Bascom check always returns 0, so a
    // run that succeeded gives 0.
    result = run.succeeded ? CheckBascomResult(run.output, project.GetToolkitName(), 1) : kBuildCompilerError;
    // Parsed so that error rows carry their locations; no line end is added in the log, and a
    // spawn failure line follows the output.
    Report(std::move(run.output), true, false);
    ReportSpawnFailure(run, command);
    return result;
}

bool CBuildEngine::IsBuilt(const std::string& source)
{
    std::string command;
    // The command found is thrown away; only whether the extension has one matters.
    return nameHasDot(source) && host_.GetProject().GetCommandForExtension(GetFileExtension(source), command);
}

// Gathers the names the checks before a build judge: products are what the build makes, each
// paired with its source; inProject adds the side files; written adds the program; sources is the
// project's list. Sources without a command are skipped.
BuildNames CBuildEngine::CollectBuildNames(const std::vector<std::string>& toBuild, bool link)
{
    CProject& project = host_.GetProject();
    const std::string folder = project.GetProjectDir();
    BuildNames names;
    // Besides the products, every file a tool writes beside them or renames onto them: any of
    // those names may already stand there as a link leading out or as a FIFO.
    std::vector<BuildProduct> beside;
    const std::string asmExtension = project.GetAsmExtension();
    for (const std::string& source : toBuild) {
        if (!IsBuilt(source))
            continue;
        const std::string object = ObjectFileFor(source);
        names.products.push_back({object, source});
        // A C compiler of the kit (sdcc) writes its assembler text beside the object.
        if (!asmExtension.empty() && !platform::equalsNoCase(GetFileExtension(source), asmExtension))
            names.products.push_back({TextBeforeLastDot(object) + "." + asmExtension, source});
        for (const std::string& name : FilesBesideObject(object, source))
            beside.push_back({name, source});
    }
    const LinkPlan plan = PlanLink(folder);
    // The link's output and its side files count only when this build links and the project has a
    // link command; their source is empty.
    if (link && plan.links) {
        const std::string linked = PathFromFolder(folder, plan.linkOutput);
        beside.push_back({linked, ""});
        for (const std::string& name : FilesBesideLinkOutput(linked))
            beside.push_back({name, ""});
    }
    // inProject is copied before the program is added, so FindProductOutsideProject never judges
    // the program, which PlanLink allows outside the project.
    names.inProject = names.products;
    names.inProject.insert(names.inProject.end(), beside.begin(), beside.end());
    names.written = names.inProject;
    // A tool writes through a link at any of its names, the program's too, onto whatever it
    // leads to: a source, the project file, a file of the user's; and into a file with other
    // names, which all show what it wrote.
    if (link && !plan.program.empty()) {
        const std::string program = PathFromFolder(folder, plan.program);
        names.written.push_back({program, "", plan.byOutputStep});
        // products gets the program under the path RealPath gives, while written keeps the name as
        // the project gives it.
        names.program = RealPath(program);
        names.products.push_back({names.program, "", plan.byOutputStep});
    }
    project.GetSourceList(names.sources, false);
    return names;
}

int CBuildEngine::CheckFilesBeforeBuild(const std::vector<std::string>& toBuild, bool link)
{
    CProject& project = host_.GetProject();
    const BuildNames names = CollectBuildNames(toBuild, link);
    const std::string folder = project.GetProjectDir();
    // The empty string is what every check returns when it finds no fault.
    const std::string none;
    // In this order: the first that finds a fault refuses the build.
    const std::pair<std::function<std::string()>, int> checks[] = {
        {[&] { return FindSourceThatIsNoFile(toBuild); }, kBuildNoFiles},
        {[&] { return project.IsNamed() ? FindProductOutsideProject(names.inProject, folder) : none; },
         kBuildNameNotItsOwn},
        // A tool that opens a FIFO for writing waits for a reader for ever, and the build with it.
        {[&] { return FindProductThatIsNoFile(names.inProject); }, kBuildNameNotItsOwn},
        {[&] { return FindProductWrittenThroughLink(names.written); }, kBuildNameNotItsOwn},
        {[&] { return FindProductWithAnotherName(names.written); }, kBuildNameNotItsOwn},
        {[&] {
             // Only a named program is judged against the project's output extension.
             return names.program.empty() ? none : FindOutputOfAnotherKind(names.program, project.GetOutputExtension());
         },
         kBuildOutputError},
        {[&] { return FindProductClash(names.products, names.sources); }, kBuildSameInputAndOutput},
    };
    for (const auto& [find, code] : checks) {
        // Checks after the first refusal are never run.
        const std::string message = find();
        if (message.empty())
            continue;
        // The refusal stays in the Build pane (or the log) beside the code's text, not only in
        // a box that goes away.
        Announce(message);
        // In batch mode Announce writes nothing and ReportFailure writes the log, so the message
        // is logged once; interactively it reaches the pane and a box.
        ReportFailure(message);
        // The code is the refusing check's own, e.g. a FIFO among the products gives
        // kBuildNameNotItsOwn.
        return code;
    }
    return 0;
}

std::string CBuildEngine::ObjectFileFor(const std::string& source)
{
    CProject& project = host_.GetProject();
    // A named project passes its folder to ObjectFilePath; an unnamed one passes an empty folder.
    return ObjectFilePath(source, project.IsNamed() ? project.GetProjectDir() : std::string(),
                          project.GetObjExtension());
}

int CBuildEngine::CompileAll(const std::vector<std::string>& sources, std::vector<std::string>& objects)
{
    CProject& project = host_.GetProject();
    std::string folder = project.GetProjectDir();
    int result = 0;
    // Every built source is compiled even after one fails, so all errors show; any failure makes
    // the run's result kBuildAssemblerError, and only objects of compiles that succeeded are
    // collected.
    for (const std::string& source : sources) {
        if (!IsBuilt(source))
            continue;
        std::string object = ObjectFileFor(source);
        if (CompileFile(source, object, folder) != 0)
            result = kBuildAssemblerError;
        else
            objects.push_back(object);
    }
    // The jump to the first error is asked for only interactively, after all compiles, whether or
    // not any failed.
    if (!batch_ && host_.GetOptions().GotoFirstError)
        host_.PostGotoFirstError();
    return result;
}

int CBuildEngine::LinkProject(const std::vector<std::string>& objects, const std::vector<std::string>& sources,
                              std::string& linkOutput)
{
    CProject& project = host_.GetProject();
    std::string folder = project.GetProjectDir();
    CScopedFolder inFolder(folders_, folder);
    // The inputs are the compiled objects plus each source whose extension the project links
    // directly.
    std::vector<std::string> inputs = objects;
    for (const std::string& source : sources) {
        if (nameHasDot(source) && project.IsLinkExtension(GetFileExtension(source)))
            inputs.push_back(source);
    }
    // With no input at all nothing runs and kBuildNoFilesToLink is returned.
    if (inputs.empty())
        return kBuildNoFilesToLink;
    return LinkFiles(inputs, folder, linkOutput);
}

CBuildEngine::LinkPlan CBuildEngine::PlanLink(const std::string& folder)
{
    CProject& project = host_.GetProject();
    LinkPlan plan;
    // links and byOutputStep say whether the link and output commands hold more than blanks;
    // program is the output path only when one of the two steps exists to make it.
    plan.links = !TrimRight(project.GetLinkCommand()).empty();
    plan.byOutputStep = !TrimRight(project.GetOutputCommand()).empty();
    const std::string program = project.GetOutputFilePath();
    if ((plan.links || plan.byOutputStep) && !program.empty())
        plan.program = program;
    // Named only: the file a short name needs is made when a command is expanded.
    plan.linkOutput = project.GetTempFileNameOnly();
    // With no output command the link writes the program itself, and a toolkit puts its side
    // files beside it (SDCC: .map, .lk, .mem, .cdb, .omf). Outside the project they could
    // replace files there the build did not make, so the link writes into the project and
    // the program alone is copied out.
    if (!plan.byOutputStep) {
        // An unnamed project, or a program inside the project folder, lets the link write the
        // program itself; otherwise, e.g. a program at ../out/app.hex, the link writes its
        // temporary name in the project and copyTo is ../out/app.hex.
        if (!project.IsNamed() || LiesInFolder(PathFromFolder(folder, program), project.GetProjectDir()))
            plan.linkOutput = program;
        else
            plan.copyTo = program;
    }
    return plan;
}

int CBuildEngine::LinkFiles(const std::vector<std::string>& files, const std::string& folder, std::string& linkOutput)
{
    CProject& project = host_.GetProject();
    std::string command = TrimRight(project.GetLinkCommand());
    const LinkPlan plan = PlanLink(folder);
    // No link command means nothing runs here and 0 comes back.
    if (!plan.links) {
        // The output step then works on the temporary file, as the project names it.
        linkOutput = project.GetTempFileName();
        return 0;
    }
    linkOutput = plan.linkOutput;
    // A bare output name and a full input path can be one file.
    const std::string fullOutput = PathFromFolder(folder, linkOutput);
    // A clash is refused before anything runs, with no message here; OnBuild shows the code's
    // text.
    for (const std::string& file : files) {
        if (IsSameFile(PathFromFolder(folder, file), fullOutput))
            return kBuildSameInputAndOutput;
    }

    CScopedFolder inFolder(folders_, folder);
    std::string output = linkOutput;
    int result = ExpandCommandTemplate("{OBJFILES}", "{TMPFILE}", files, output, command, folder);
    if (result != 0) {
        ReportFailure(kTextCannotCreateCommand);
        return result;
    }
    // Each file is followed by one blank, the last one included.
    std::string list;
    for (const std::string& file : files)
        list += file + " ";
    // The log lists the files alone.
    Report(batch_ ? list : withArgument(kTextLinking, list), false, true);

    // The link output is not parsed for locations and gets a line end in the log.
    ToolResult run = RunTool(command, folder);
    Report(std::move(run.output), false, true);
    ReportSpawnFailure(run, command);
    // A failed link stops here, before any copy.
    if (!run.succeeded)
        return kBuildLinkerError;
    if (plan.copyTo.empty())
        return 0;
    Report(withArgument(kTextCopyingProgram, plan.copyTo), false, false);
    if (const int error =
            platform::copyFile(CombinePath(folder, linkOutput), PathFromFolder(folder, plan.copyTo), true);
        error != 0) {
        // The nonzero result is read as an errno value.
        ReportFailure("Cannot copy the linked program to " + plan.copyTo + ": " + std::strerror(error));
        return kBuildOutputError;
    }
    // The output step and the caller then work on the copy, not on the file left in the project.
    linkOutput = plan.copyTo;
    return 0;
}

int CBuildEngine::GenerateOutput(const std::string& input, const std::string& outputFile, const std::string& folder)
{
    CProject& project = host_.GetProject();
    std::string command = TrimRight(project.GetOutputCommand());
    // With no output command nothing runs and 0 comes back; a command that cannot be expanded
    // returns its code without a message.
    if (command.empty())
        return 0;
    CScopedFolder inFolder(folders_, folder);
    std::string output = outputFile;
    // {TMPFILE} takes the linked file and {OUTFILE} the program path.
    int result = ExpandCommandTemplate("{TMPFILE}", "{OUTFILE}", {input}, output, command, folder);
    if (result != 0)
        return result;
    // An empty output path is announced without a name.
    Report(outputFile.empty() ? kTextGeneratingOutput : withArgument(kTextGenerating, outputFile), false, true);

    ToolResult run = RunTool(command, folder);
    Report(std::move(run.output), false, true);
    ReportSpawnFailure(run, command);
    return run.succeeded ? 0 : kBuildOutputError;
}

int CBuildEngine::RunCustomBuildStep(const std::string& commandTemplate, bool pre)
{
    CProject& project = host_.GetProject();
    // A command of blanks only is no step and gives 0.
    std::string command(platform::trimmed(commandTemplate));
    if (command.empty())
        return 0;
    std::string folder = project.GetProjectDir();

    std::vector<std::string> candidates;
    // Candidates are gathered only when the template names {SOURCEFILE}, and only from sources
    // that have a command.
    if (command.find("{SOURCEFILE}") != std::string::npos) {
        std::vector<std::string> sources;
        project.GetSourceList(sources, true);
        for (const std::string& source : sources)
            if (IsBuilt(source))
                candidates.push_back(source);
        // Two or more candidates: an Arduino-kind toolkit refuses with kBuildCustomStepError, any
        // other toolkit skips the step and returns 0 after the warning.
        if (candidates.size() > 1) {
            bool wiring = project.GetToolkitKind() == ToolkitKind::Arduino;
            Report(wiring ? kTextWiringOneSource : kTextMultipleSources, false, true);
            return wiring ? kBuildCustomStepError : 0;
        }
    }

    std::string outputFile = project.GetOutputFilePath();
    // The output has no placeholder here and the folder passed is empty; outputFile comes from the
    // project.
    int result = ExpandCommandTemplate("{SOURCEFILE}", "", candidates, outputFile, command, "");
    if (result != 0)
        return result;
    Report(pre ? kTextRunningPreBuild : kTextRunningPostBuild, false, true);

    ToolResult run = RunTool(command, folder);
    // Step 0 for pre-build never meets the Bascom check, step 2 may; any failure is folded into
    // kBuildCustomStepError, which BuildAll tells apart.
    result = run.succeeded ? CheckBascomResult(run.output, project.GetToolkitName(), pre ? 0 : 2) : kBuildCustomStepError;
    if (result != 0)
        result = kBuildCustomStepError;
    // Parsed, so error rows of the step carry locations.
    Report(std::move(run.output), true, true);
    ReportSpawnFailure(run, command);
    return result;
}

int CBuildEngine::BuildAll(std::string& downloadFile)
{
    CProject& project = host_.GetProject();
    std::vector<std::string> sources;
    project.GetSourceList(sources, true);
    std::string folder = project.GetProjectDir();
    // downloadFile is set before anything runs, so it holds the output path even when the build
    // fails.
    downloadFile = project.GetOutputFilePath();
    // An empty source list is refused before any check or step: logged in batch mode, shown in a
    // box otherwise.
    if (sources.empty()) {
        if (batch_)
            buildLog_.Append(std::string(kTextNoSourceFilesSelected) + "\n");
        else
            host_.ShowMessage(kTextNoSourceSelected, BuildBox::Ok, BuildIcon::Error);
        return kBuildNoFiles;
    }
    // Before anything runs: a step that would block, or overwrite a source, never starts.
    if (int refused = CheckFilesBeforeBuild(sources, true))
        return refused;

    int result = RunCustomBuildStep(project.GetPreBuildCommand(), true);
    // A pre-build failure becomes kBuildPreBuildError; other nonzero codes, such as a command that
    // could not be made, pass through unchanged.
    if (result == kBuildCustomStepError)
        return kBuildPreBuildError;
    if (result != 0)
        return result;
    // The pre-build command may have made any of those names a link, or a source a FIFO: the
    // names are judged again, as they stand when the first compile opens them.
    if (!platform::trimmed(project.GetPreBuildCommand()).empty())
        if (int refused = CheckFilesBeforeBuild(sources, true))
            return refused;

    std::vector<std::string> objects;
    result = CompileAll(sources, objects);
    // Linking and the output step run only when every compile succeeded, and the output step only
    // after a link that returned 0.
    if (result == 0) {
        std::string linkOutput;
        result = LinkProject(objects, sources, linkOutput);
        if (result == 0)
            result = GenerateOutput(linkOutput, project.GetOutputFilePath(), folder);
    }

    std::string condition = GetPostBuildCondition();
    // Matched without case: "yes" runs the post-build step always, "on success" only when result
    // is 0, "on error" only otherwise, and any other value never; a failing post-build step
    // replaces result with kBuildPostBuildError.
    bool runPostBuild = result == 0 ? platform::equalsNoCaseOneOf(condition, {"on success", "yes"}) : platform::equalsNoCaseOneOf(condition, {"on error", "yes"});
    if (runPostBuild && RunCustomBuildStep(project.GetPostBuildCommand(), false) != 0)
        return kBuildPostBuildError;
    return result;
}

bool CBuildEngine::AskToolkitNotInstalled()
{
    if (IsToolkitInstalled())
        return true;
    // Only an explicit Yes lets the build go on.
    return host_.ShowMessage(kTextToolkitNotInstalledQuestion, BuildBox::YesNo, BuildIcon::Warning, true) ==
           BuildAnswer::Yes;
}

int CBuildEngine::CheckActiveSource(std::string& path)
{
    // path is filled only when there is an active document whose file name has a dot; otherwise
    // the reason is shown, its code returned and path left as it was.
    auto active = host_.GetDocuments().GetActiveSourceDocumentPath();
    if (!active || active->empty()) {
        host_.ShowMessage(kTextNoSourceSelected, BuildBox::Ok, BuildIcon::Error);
        return kBuildNoDocument;
    }
    if (!nameHasDot(*active)) {
        host_.ShowMessage(kTextNoExtension, BuildBox::Ok, BuildIcon::Error);
        return kBuildNoExtension;
    }
    path = *active;
    return 0;
}

int CBuildEngine::OfferDefaultProject()
{
    if (host_.ShowMessage(kTextWantDefaultProject, BuildBox::YesNo, BuildIcon::Question) != BuildAnswer::Yes)
        return kBuildDeclinedDefaultProject;
    const int wrapped = host_.WrapFileInDefaultProject();
    // A wrap result of 2 returns kBuildWrapCancelled without a box; any other nonzero result is
    // shown by its error text.
    if (wrapped == 2)
        return kBuildWrapCancelled;
    if (wrapped != 0) {
        host_.ShowMessage(GetErrorText(wrapped), BuildBox::Ok, BuildIcon::Error);
        return kBuildWrapFailed;
    }
    return 0;
}

int CBuildEngine::OnBuild()
{
    // The runner lets messages through while a tool runs; a second build must not start
    // inside the first (its folder pushes would interleave).
    if (IsToolRunning())
        return 0;
    if (!AskToolkitNotInstalled())
        return kBuildDeclinedToolkit;
    // Without a named project a build needs an active source with a dot and the user's consent to
    // wrap it in a default project.
    if (!host_.GetProject().IsNamed()) {
        std::string path;
        if (int check = CheckActiveSource(path))
            return check;
        if (int offered = OfferDefaultProject())
            return offered;
    }
    host_.ClearAndShowBuildPane();
    if (!CheckCurrentToolkit())
        return kBuildToolkitCheckFailed;
    // Unnamed project: only the active document is offered for saving.
    if (!SaveModifiedDocuments(!host_.GetProject().IsNamed()))
        return kBuildSaveCancelled;

    std::string downloadFile;
    // With building switched off no step runs and the download is still asked for, with an empty
    // downloadFile.
    if (IsBuildEnabled()) {
        int result = BuildAll(downloadFile);
        // A failed build writes its code's text to the pane and never downloads.
        if (result != 0) {
            host_.GetBuildPane().AddText(GetErrorText(result), false);
            return result;
        }
    }
    // The download's result becomes OnBuild's.
    return host_.DownloadAfterBuild(downloadFile);
}

void CBuildEngine::OnCompile()
{
    if (IsToolRunning())
        return;
    // Unlike OnBuild, saving comes before the active-source check, and only the active document is
    // offered.
    if (!AskToolkitNotInstalled() || !SaveModifiedDocuments(true))
        return;
    std::string source;
    if (CheckActiveSource(source) != 0)
        return;
    if (!host_.GetProject().IsNamed() && OfferDefaultProject() != 0)
        return;
    CProject& project = host_.GetProject();
    host_.ClearAndShowBuildPane();
    if (!CheckCurrentToolkit())
        return;
    std::string extension = GetFileExtension(source);
    std::string command;
    // An unknown extension is caught here with its own box, before the file checks.
    if (!project.GetCommandForExtension(extension, command)) {
        host_.ShowMessage("Unknown extention : '" + extension + "'. File can not be compiled.", BuildBox::Ok,
                          BuildIcon::Error);
        return;
    }
    // Checked with link false, so no link output or program is judged; the object goes where
    // ObjectFileFor puts it, and the tool runs in the source's own folder.
    if (CheckFilesBeforeBuild({source}, false) == 0)
        CompileFile(source, ObjectFileFor(source), GetFileFolder(source));
}

CommandUpdate CBuildEngine::OnUpdateBuild()
{
    // Menu texts: the letter is the item's own, a file's name is shown as it stands.
    if (IsToolRunning())
        return {"&Build...", false};
    // A target gives e.g. "&Build app.hex"; with none, a named project or an active source built
    // alone gives plain "&Build".
    std::string target = GetTargetFileName();
    if (!target.empty())
        return {"&Build " + platform::literalLabel(target), true};
    auto active = host_.GetDocuments().GetActiveSourceDocumentPath();
    if (host_.GetProject().IsNamed() || (active && IsBuiltAloneExtension(GetFileExtension(*active))))
        return {"&Build", true};
    // Anything else disables the item.
    return {"&Build...", false};
}

CommandUpdate CBuildEngine::OnUpdateCompile()
{
    auto active = host_.GetDocuments().GetActiveSourceDocumentPath();
    std::string command;
    // Enabled only with no tool running and an active document with a dot whose extension has a
    // command; e.g. main.c gives "&Compile main.c", and an extension that is not compiled gives
    // "&Assemble".
    if (IsToolRunning() || !active || !nameHasDot(*active) ||
        !host_.GetProject().GetCommandForExtension(GetFileExtension(*active), command))
        return {"&Compile...", false};
    std::string extension = GetFileExtension(*active);
    std::string name = GetFileBaseName(*active) + "." + extension;
    return {(IsCompiledExtension(extension) ? "&Compile " : "&Assemble ") + platform::literalLabel(name), true};
}

bool CBuildEngine::SaveModifiedDocuments(bool activeOnly)
{
    IBuildDocuments& documents = host_.GetDocuments();
    std::vector<std::string> candidates = documents.GetModifiedDocuments(activeOnly);
    if (candidates.empty())
        return true;
    // With SaveBeforeToolkit on, modified documents are saved without asking.
    if (!host_.GetOptions().SaveBeforeToolkit) {
        std::string list;
        for (const std::string& path : candidates)
            list += path + "\n";
        BuildAnswer answer =
            host_.ShowMessage(withArgument(kTextModifiedSave, list), BuildBox::YesNoCancel, BuildIcon::Question);
        if (answer == BuildAnswer::Cancel)
            return false;
        // No keeps the build going on the unsaved files; Cancel stops it.
        if (answer != BuildAnswer::Yes)
            return true;
    }
    // A build runs on the files as the user sees them, or not at all: a save that failed
    // has said why, and the build stops there.
    for (const std::string& path : candidates)
        if (!documents.SaveDocument(path))
            return false;
    return true;
}

bool CBuildEngine::IsToolkitInstalled()
{
    std::vector<std::string> names;
    std::string current;
    host_.GetOptions().GetToolkitNames(names, current);
    // Installed means the project's toolkit name is among the names the options hold.
    return std::find(names.begin(), names.end(), host_.GetProject().GetToolkitName()) != names.end();
}

bool CBuildEngine::CheckToolkitDir(const std::string& toolkitName, const CProject& project)
{
    // The interactive form of CheckToolkitDirForBatch: the same faults, shown in a box, without
    // the ERROR prefix.
    const ToolkitFault fault = toolkitFault(toolkitName, project);
    if (fault == ToolkitFault::None)
        return true;
    host_.ShowMessage(fault == ToolkitFault::NoToolkit ? std::string(kTextNoToolkit)
                                                       : withArgument(kTextToolkitDirInvalid, project.GetToolkitDir()),
                      BuildBox::Ok, BuildIcon::Error);
    return false;
}

bool CBuildEngine::CheckCurrentToolkit()
{
    CBuildToolkitOptions toolkit;
    // The toolkit chosen in the options gives the name, judged with the project's own toolkit
    // folder.
    host_.GetOptions().GetCurrentToolkit(toolkit);
    return CheckToolkitDir(toolkit.name, host_.GetProject());
}

bool CBuildEngine::SwitchEnabled(const std::string& projectValue, int storeValue)
{
    // A named project's switch is on only for "yes" in any case; otherwise the options value
    // counts, on when nonzero.
    return host_.GetProject().IsNamed() ? platform::equalsNoCase(projectValue, "yes") : storeValue != 0;
}

bool CBuildEngine::IsBuildEnabled()
{
    return SwitchEnabled(host_.GetProject().GetBuildEnabled(), host_.GetOptions().buildEnabled);
}

bool CBuildEngine::IsDownloadEnabled()
{
    return SwitchEnabled(host_.GetProject().GetDownloadEnabled(), host_.GetOptions().loaderEnabled);
}

bool CBuildEngine::IsRunModeEnabled()
{
    return SwitchEnabled(host_.GetProject().GetRunModeEnabled(), host_.GetOptions().runEnabled);
}

std::string CBuildEngine::GetPostBuildCondition()
{
    CProject& project = host_.GetProject();
    // BuildAll matches the value against "on success", "on error" and "yes".
    return project.IsNamed() ? project.GetPostBuildAlwaysExecute() : host_.GetOptions().GetPostBuildAlwaysExecute();
}

std::string CBuildEngine::GetTargetFilePath()
{
    CProject& project = host_.GetProject();
    if (project.IsNamed()) {
        std::string path = project.GetOutputFilePath();
        // A named project with no output path but an output extension gets the project name with
        // it, e.g. blink and hex give blink.hex.
        if (path.empty() && !project.GetOutputExtension().empty())
            path = project.GetProjectName() + "." + project.GetOutputExtension();
        return path;
    }
    auto active = host_.GetDocuments().GetActiveSourceDocumentPath();
    // Unnamed: the active source's base name with the default output extension, only when its
    // extension names its program; else empty, which leaves the Build label without a name.
    if (active && NamesItsProgramExtension(GetFileExtension(*active)))
        return GetFileBaseName(*active) + "." + host_.GetOptions().GetDefaultOutputExtension();
    return {};
}

std::string CBuildEngine::GetTargetFileName() { return GetFileNameWithExt(GetTargetFilePath()); }

std::string CBuildEngine::GetDownloadFilePath()
{
    CProject& project = host_.GetProject();
    if (project.IsNamed()) {
        std::string path = project.GetDownloadFilePath();
        if (path.empty() && !project.GetOutputExtension().empty())
            path = project.GetProjectName() + "." + project.GetOutputExtension();
        return path;
    }
    auto active = host_.GetDocuments().GetActiveSourceDocumentPath();
    if (!active || !nameHasDot(*active))
        return {};
    // The last dot lies in the file name, as nameHasDot checked, and the folder is kept:
    // /src/blink.c gives /src/blink.hex when the default is hex.
    return active->substr(0, active->rfind('.') + 1) + host_.GetOptions().GetDefaultOutputExtension();
}

// The push goes onto the same folder stack the steps' scoped folders use.
void CBuildEngine::PushProjectDirectory() { folders_.PushDirectory(host_.GetProject().GetProjectDir()); }

} // namespace ide
