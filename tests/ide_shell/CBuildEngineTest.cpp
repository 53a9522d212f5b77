// The build engine on real projects in temporary folders: the example project built with the
// real SDCC toolkit, a broken source, the steps' conditions and names, run with small real
// programs (cp, echo, sh) where a step's command line is what is checked.
#include "ide/shell/CBuildEngine.h"

#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/shell/IBuildDocuments.h"
#include "ide/shell/IBuildOutputSink.h"
#include "ide/shell/ProcessRunner.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Tests CBuildEngine against FakeHost, which stands in for the engine's host, its document list
// and its build pane, and records every message, pane text, save and download for the checks. Each
// BuildEngineTest owns a temporary folder, the fake host, a real ProcessRunner and a folder stack.
// A test either builds the blinky example, copied into the folder, with the SDCC toolkit, or
// builds a "Tools" project whose steps are small cp, sh and echo commands. The tests drive
// BuildAll, LinkFiles, CompileFile, OnBuild and the update handlers. They then check the return
// codes, the files made in the folder, the pane text or the build log in batch mode, and that the
// current folder is back where it started.
struct PaneText {
    std::string text;
    // True when the engine asked the pane to parse this text for file locations; paneHasParsed
    // looks only at such pieces.
    bool parse;
};

// One object serves all three interfaces the engine uses, so GetDocuments and GetBuildPane hand
// back the host itself and every call lands in the public fields below.
class FakeHost : public IBuildHost, public IBuildDocuments, public IBuildOutputSink {
public:
    COptions& GetOptions() override { return options; }
    CProject& GetProject() override { return *project; }
    IBuildDocuments& GetDocuments() override { return *this; }
    IBuildOutputSink& GetBuildPane() override { return *this; }
    // Only counts calls; CommandsAreDisabledWhileAToolRuns checks that a nested OnBuild leaves the
    // count unchanged.
    void ClearAndShowBuildPane() override { ++paneCleared; }
    void PostGotoFirstError() override { ++gotoFirstError; }
    // Records each text and answers with the front of answers, removing it, so a test queues
    // answers in the order the engine asks; once the queue is empty every question gets Ok.
    BuildAnswer ShowMessage(const std::string& text, BuildBox, BuildIcon, bool) override
    {
        messages.push_back(text);
        if (answers.empty())
            return BuildAnswer::Ok;
        BuildAnswer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    // Lets a test choose what wrapping the active file into a default project returns; with 2
    // OnBuild gives kBuildWrapCancelled.
    int WrapFileInDefaultProject() override { return wrapResult; }
    // Records the file and reports success, so a build that reaches the download gives OnBuild's
    // result 0.
    int DownloadAfterBuild(const std::string& file) override
    {
        downloadFile = file;
        return 0;
    }

    std::optional<std::string> GetActiveSourceDocumentPath() override { return activeDocument; }
    // With activeOnly only the first modified path is returned, or an empty list when nothing is
    // modified; otherwise the whole list.
    std::vector<std::string> GetModifiedDocuments(bool activeOnly) override
    {
        return activeOnly && !modified.empty() ? std::vector<std::string>{modified.front()} : modified;
    }
    void SaveDocument(const std::string& path) override { saved.push_back(path); }

    void AddText(const std::string& text, bool parse) override { pane.push_back({text, parse}); }

    // Joins the pieces with no separator; the engine's own texts carry their newlines, which the
    // "...\n" checks rely on.
    std::string paneText() const
    {
        std::string all;
        for (const PaneText& p : pane)
            all += p.text;
        return all;
    }
    bool paneHasParsed(const std::string& part) const
    {
        for (const PaneText& p : pane)
            if (p.parse && p.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    COptions options;
    // Created with the host, so GetProject always has a project to dereference.
    std::unique_ptr<CProject> project = std::make_unique<CProject>();
    std::vector<std::string> messages;
    std::vector<BuildAnswer> answers;
    std::vector<PaneText> pane;
    std::optional<std::string> activeDocument;
    std::vector<std::string> modified;
    std::vector<std::string> saved;
    std::string downloadFile;
    int wrapResult = 0;
    int paneCleared = 0;
    int gotoFirstError = 0;
};

class BuildEngineTest : public ::testing::Test {
protected:
    // The runner keeps its own waits for a tool to end after it closed its output: a tool
    // that has closed it may take a while to end on a loaded machine, and a shorter wait
    // would call it still running and fail the step.
    BuildEngineTest() : engine(host, runner, folders)
    {
        // "Tools" matches makeProject's toolkit name so the toolkit checks pass;
        // BuildCommandPreChecks switches to a name not in this list to be asked about it.
        host.options.userToolkitNames = {"SDCC 8051", "Tools"};
        // The engine changes the current folder while it runs tools; the destructor restores the
        // saved one so a failed test cannot leave later tests inside a removed temporary folder.
        startFolder = fs::current_path();
    }
    ~BuildEngineTest() override { fs::current_path(startFolder); }

    // The example project copied into the temporary folder and opened.
    void openExample()
    {
        // Copied into the folder itself, so the objects and blinky.hex appear directly under
        // dir.path(); Open returns 0 on success.
        testsupport::copyKitExample("blinky", dir.path());
        ASSERT_EQ(host.project->Open(dir.file("blinky.prj")), 0);
    }

    // A named project of small real programs; each source is a file in the folder.
    void makeProject(const std::vector<std::string>& sources)
    {
        CProject& p = *host.project;
        p.projectFolder = dir.str() + "/";
        p.projectFilePath = dir.file("tools.prj");
        p.settings.projectName = "tools";
        p.settings.toolkitName = "Tools";
        // The folder that holds cp, sh and echo; pointing it at a missing folder makes OnBuild
        // fail its toolkit check.
        p.settings.toolkitDir = "/usr/bin";
        p.settings.toolkit83Path = 0;
        p.settings.buildEnabled = "yes";
        p.settings.asmExtension = "asm";
        p.settings.objExtension = "o";
        // Compiling and assembling only copy the source to its object, and the link concatenates
        // the objects through sh, where "link" becomes $0 and the objects become "$@". So the
        // sources main.c and start.asm give tools.out the text "main.c\nstart.asm\n".
        p.settings.compileCommand = "cp {SOURCEFILE} {OBJFILE}";
        p.settings.asmCommand = "cp {SOURCEFILE} {OBJFILE}";
        p.settings.linkCommand = "sh -c \"cat \\\"$@\\\" > {TMPFILE}\" link {OBJFILES}";
        p.settings.outputCommand = "cp {TMPFILE} {OUTFILE}";
        p.settings.outputFile = "tools.out";
        // Each source holds its own name and a newline, which is what ends up in the output file.
        for (const std::string& s : sources)
            ASSERT_EQ(p.AddSource(dir.write(s, s + "\n"), true), 0);
    }

    // Declared before engine, which is built from host, runner and folders, so these exist first
    // and are destroyed after it.
    testsupport::TempDir dir;
    FakeHost host;
    ProcessRunner runner;
    CFolderStack folders;
    CBuildEngine engine;
    fs::path startFolder;
};

TEST_F(BuildEngineTest, ExampleBuildsWithTheRealSdccToolkit)
{
    openExample();
    std::string downloadFile;
    ASSERT_EQ(engine.BuildAll(downloadFile), 0) << host.paneText();
    EXPECT_EQ(downloadFile, "blinky.hex");
    for (const char* made : {"blinky.rel", "delay.rel", "led.rel", "blinky.hex"})
        EXPECT_TRUE(fs::exists(dir.path() / made)) << made;
    // rfind with position 0 only tests that the hex file begins with ':'.
    EXPECT_EQ(testsupport::readFile(dir.file("blinky.hex")).rfind(":", 0), 0u);
    std::string pane = host.paneText();
    EXPECT_NE(pane.find("Compiling " + dir.file("blinky.c") + "...\n"), std::string::npos);
    EXPECT_NE(pane.find("Assembling " + dir.file("led.asm") + "...\n"), std::string::npos);
    EXPECT_NE(pane.find("Linking "), std::string::npos);
    EXPECT_NE(pane.find("Generating 'blinky.hex'...\n"), std::string::npos);
    // Posted once even when the build succeeds.
    EXPECT_EQ(host.gotoFirstError, 1);
    EXPECT_EQ(fs::current_path(), startFolder);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BuildEngineTest, BrokenSourceFailsTheBuildButTheOthersAreCompiled)
{
    openExample();
    // The missing semicolon after "ms--" breaks only delay.c; the other two sources still compile
    // but nothing is linked.
    testsupport::writeFile(dir.file("delay.c"), "void delay_ms(unsigned int ms)\n{\n    ms--\n}\n");
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1102);
    EXPECT_TRUE(fs::exists(dir.path() / "blinky.rel"));
    EXPECT_TRUE(fs::exists(dir.path() / "led.rel"));
    EXPECT_FALSE(fs::exists(dir.path() / "blinky.hex"));
    // The error line reaches the pane marked for parsing, so it can be located.
    EXPECT_TRUE(host.paneHasParsed("delay.c:4: syntax error"));
    EXPECT_EQ(host.paneText().find("Linking"), std::string::npos);
    EXPECT_EQ(fs::current_path(), startFolder);
}

TEST_F(BuildEngineTest, BatchModeWritesTheToolOutputToTheLog)
{
    openExample();
    testsupport::writeFile(dir.file("delay.c"), "void delay_ms(unsigned int ms)\n{\n    ms--\n}\n");
    // In batch mode the pane stays empty, the tools' output goes to the build log without the
    // "Compiling" headers, and nothing goes to the first error.
    engine.SetBatchMode(true);
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1102);
    EXPECT_TRUE(host.pane.empty());
    EXPECT_NE(engine.GetBuildLog().find("delay.c:4: syntax error: token -> '}' ; column 1\n"), std::string::npos)
        << engine.GetBuildLog();
    EXPECT_EQ(engine.GetBuildLog().find("Compiling"), std::string::npos);
    EXPECT_EQ(host.gotoFirstError, 0);
}

TEST_F(BuildEngineTest, ObjectFilesAreNamedAfterTheirSources)
{
    makeProject({"main.c", "start.asm", "notes.txt"});
    // With no object extension, objects take the output file's extension, as main.out and
    // start.out show; notes.txt is not compiled at all.
    host.project->settings.objExtension = "";
    std::string downloadFile;
    ASSERT_EQ(engine.BuildAll(downloadFile), 0) << host.paneText();
    EXPECT_TRUE(fs::exists(dir.path() / "main.out"));
    EXPECT_TRUE(fs::exists(dir.path() / "start.out"));
    EXPECT_FALSE(fs::exists(dir.path() / "notes.out"));
    EXPECT_EQ(testsupport::readFile(dir.file("tools.out")), "main.c\nstart.asm\n");
}

TEST_F(BuildEngineTest, EmptyLinkOrOutputCommandChangesWhereTheLinkWrites)
{
    makeProject({"main.c"});
    engine.SetBatchMode(true);
    // With no link command the output step receives tools.tmp as its input file, as echo prints.
    host.project->settings.linkCommand = "";
    host.project->settings.outputCommand = "echo {TMPFILE} {OUTFILE}";
    std::string downloadFile;
    ASSERT_EQ(engine.BuildAll(downloadFile), 0);
    EXPECT_NE(engine.GetBuildLog().find("Generating 'tools.out'...\n\ntools.tmp tools.out\n"), std::string::npos)
        << engine.GetBuildLog();

    // With no output command the link writes straight to tools.out and no "Generating" line
    // appears.
    host.project->settings.linkCommand = "echo linking to {TMPFILE}";
    host.project->settings.outputCommand = "";
    // Cleared so the next find sees only the second build's log.
    engine.ClearBuildLog();
    ASSERT_EQ(engine.BuildAll(downloadFile), 0);
    EXPECT_NE(engine.GetBuildLog().find("linking to tools.out\n"), std::string::npos) << engine.GetBuildLog();
    EXPECT_EQ(engine.GetBuildLog().find("Generating"), std::string::npos);
}

TEST_F(BuildEngineTest, LinkOutputEqualToAnInputStopsBeforeAnythingRuns)
{
    makeProject({"main.c"});
    host.project->settings.outputCommand = "";
    // The link output main.o is also its input; LinkFiles returns 1113 before running "touch
    // linked".
    host.project->settings.outputFile = "main.o";
    host.project->settings.linkCommand = "touch linked";
    std::string linkOutput;
    EXPECT_EQ(engine.LinkFiles({dir.file("main.o")}, dir.str() + "/", linkOutput), 1113);
    EXPECT_FALSE(fs::exists(dir.path() / "linked"));
}

struct PostBuildCase {
    const char* condition;
    bool compileFails;
    bool postBuildRuns;
};

class PostBuildConditionTest : public BuildEngineTest, public ::testing::WithParamInterface<PostBuildCase> {};

TEST_P(PostBuildConditionTest, RunsAsTheConditionSays)
{
    makeProject({"main.c"});
    host.project->settings.postBuildAlwaysExecute = GetParam().condition;
    host.project->settings.postBuildCommand = "touch post-ran";
    if (GetParam().compileFails)
        host.project->settings.compileCommand = "false";
    std::string downloadFile;
    int result = engine.BuildAll(downloadFile);
    EXPECT_EQ(result, GetParam().compileFails ? 1102 : 0);
    EXPECT_EQ(fs::exists(dir.path() / "post-ran"), GetParam().postBuildRuns);
}

// The condition is matched in any case: "on success" runs only when the compile passes, "on error"
// only when it fails, "yes" always, and "no" or an unknown word never.
INSTANTIATE_TEST_SUITE_P(Conditions, PostBuildConditionTest,
                         ::testing::Values(PostBuildCase{"on success", false, true},
                                           PostBuildCase{"ON SUCCESS", true, false},
                                           PostBuildCase{"on error", false, false},
                                           PostBuildCase{"On Error", true, true},
                                           PostBuildCase{"yes", false, true},
                                           PostBuildCase{"YES", true, true},
                                           PostBuildCase{"no", false, false},
                                           PostBuildCase{"sometimes", true, false}));

TEST_F(BuildEngineTest, FailedCustomStepsGiveTheirCodes)
{
    makeProject({"main.c"});
    std::string downloadFile;
    // any failure of the post-build step counts, not only an expansion failure
    host.project->settings.postBuildAlwaysExecute = "yes";
    // The outputs are made before the post-build step fails, so tools.out exists yet BuildAll
    // returns 1104.
    host.project->settings.postBuildCommand = "sh -c \"exit 3\"";
    EXPECT_EQ(engine.BuildAll(downloadFile), 1104);
    EXPECT_TRUE(fs::exists(dir.path() / "tools.out"));

    // Both files are removed first, so a missing main.o proves the failed pre-build step (1103)
    // stopped the compile.
    fs::remove(dir.path() / "tools.out");
    fs::remove(dir.path() / "main.o");
    host.project->settings.preBuildCommand = "false";
    EXPECT_EQ(engine.BuildAll(downloadFile), 1103);
    EXPECT_FALSE(fs::exists(dir.path() / "main.o"));
}

TEST_F(BuildEngineTest, SourceFilePlaceholderInACustomStepNeedsOneSource)
{
    makeProject({"a.c", "b.c"});
    engine.SetBatchMode(true);
    // With two sources the step cannot pick one for {SOURCEFILE}; it is skipped with a warning and
    // the build still returns 0.
    host.project->settings.preBuildCommand = "touch {SOURCEFILE}.pre";
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 0);
    EXPECT_NE(engine.GetBuildLog().find(
                  "WARNING: There are multiple source files in this project, skipping pre/post-build step...\n"),
              std::string::npos);

    // Under the toolkit name "Arduino" two sources fail the build with 1103 and that one line is
    // the whole log.
    host.project->settings.toolkitName = "Arduino";
    engine.ClearBuildLog();
    EXPECT_EQ(engine.BuildAll(downloadFile), 1103);
    EXPECT_EQ(engine.GetBuildLog(), "Wiring Toolkits doesn't allow number of source files more then 1.\n");
}

TEST_F(BuildEngineTest, NoEnabledSourcesIsAnError)
{
    makeProject({"main.c"});
    // Disables the only source; interactively this shows a message, in batch mode it writes one
    // log line, and both return 1110.
    host.project->SetItemEnabled(0, false);
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1110);
    EXPECT_EQ(host.messages, std::vector<std::string>{"No source file has been selected"});
    engine.SetBatchMode(true);
    EXPECT_EQ(engine.BuildAll(downloadFile), 1110);
    EXPECT_EQ(engine.GetBuildLog(), "ERROR: No source files selected!\n");
}

TEST_F(BuildEngineTest, ToolThatCannotStartIsReportedInTheLog)
{
    makeProject({"main.c"});
    engine.SetBatchMode(true);
    host.project->settings.compileCommand = "tessaly-no-such-compiler {SOURCEFILE}";
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1102);
    // {SOURCEFILE} is expanded with quotes, and the log repeats the expanded command line.
    EXPECT_NE(engine.GetBuildLog().find("Error executing command : tessaly-no-such-compiler \"main.c\"\n"),
              std::string::npos)
        << engine.GetBuildLog();
}

TEST_F(BuildEngineTest, SpawnFailureCodeAddsTheCommandLine)
{
    makeProject({"main.c"});
    // An exit code of 242 is reported as a spawn failure: CompileFile returns 1101 and the pane
    // names the command.
    host.project->settings.compileCommand = "sh -c \"exit 242\" {SOURCEFILE}";
    EXPECT_EQ(engine.CompileFile(dir.file("main.c"), dir.file("main.o"), dir.str()), 1101);
    EXPECT_NE(host.paneText().find("Error spawning the command : sh -c \"exit 242\" \"main.c\""), std::string::npos);
}

TEST_F(BuildEngineTest, CompileFileChecksExtensionAndCommand)
{
    makeProject({});
    // "main." has an empty extension (1108), and a .h file finds an empty command line (1112);
    // each case shows its own message, in that order.
    EXPECT_EQ(engine.CompileFile(dir.file("main."), dir.file("main.o"), dir.str()), 1108);
    EXPECT_EQ(engine.CompileFile(dir.file("main.h"), dir.file("main.o"), dir.str()), 1112);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"The file can not be compiled because it has no extention.",
                                                        "Command line is empty."}));
}

TEST_F(BuildEngineTest, BuildCommandPreChecks)
{
    makeProject({"main.c"});
    host.project->settings.toolkitName = "Not Installed";
    // The only question, about the toolkit that is not installed, is answered No.
    host.answers = {BuildAnswer::No};
    EXPECT_EQ(engine.OnBuild(), kBuildDeclinedToolkit);

    host.project->settings.toolkitName = "Tools";
    // With the option at 0 the engine asks before saving; Cancel stops the build and nothing is
    // saved.
    host.options.SaveBeforeToolkit = 0;
    host.modified = {dir.file("main.c")};
    host.answers = {BuildAnswer::Cancel};
    EXPECT_EQ(engine.OnBuild(), kBuildSaveCancelled);
    EXPECT_TRUE(host.saved.empty());

    // Yes saves every modified document, the build runs and tools.out is handed to the download.
    host.answers = {BuildAnswer::Yes};
    EXPECT_EQ(engine.OnBuild(), 0);
    EXPECT_EQ(host.saved, host.modified);
    EXPECT_EQ(host.downloadFile, "tools.out");

    host.options.SaveBeforeToolkit = 1;
    host.saved.clear();
    EXPECT_EQ(engine.OnBuild(), 0);
    EXPECT_EQ(host.saved, host.modified);

    // A toolkit folder that does not exist fails the check and names the folder in the last
    // message.
    host.project->settings.toolkitDir = dir.file("missing");
    host.messages.clear();
    EXPECT_EQ(engine.OnBuild(), kBuildToolkitCheckFailed);
    EXPECT_EQ(host.messages.back(), "The Toolkit Directory '" + dir.file("missing") + "' is not valid.");
}

TEST_F(BuildEngineTest, BuildCommandWithoutProjectNeedsAnActiveSource)
{
    // Without an opened project OnBuild works from the active document: none, one without an
    // extension, a declined default project, then a wrap that returns 2 each give their own code.
    host.options.userToolkitNames = {""};
    EXPECT_EQ(engine.OnBuild(), kBuildNoDocument);
    host.activeDocument = "/w/makefile";
    EXPECT_EQ(engine.OnBuild(), kBuildNoExtension);
    host.activeDocument = "/w/main.c";
    host.answers = {BuildAnswer::No};
    EXPECT_EQ(engine.OnBuild(), kBuildDeclinedDefaultProject);
    host.answers = {BuildAnswer::Yes};
    host.wrapResult = 2;
    EXPECT_EQ(engine.OnBuild(), kBuildWrapCancelled);
}

TEST_F(BuildEngineTest, CommandsAreDisabledWhileAToolRuns)
{
    makeProject({"main.c"});
    host.activeDocument = dir.file("main.c");
    CommandUpdate duringBuild, duringCompile;
    int nestedBuild = -1;
    // The pump runs while the tool runs, so the update handlers and a nested OnBuild are called in
    // mid-build; the nested build returns 0 without clearing the pane.
    runner.SetMessagePump([&] {
        duringBuild = engine.OnUpdateBuild();
        duringCompile = engine.OnUpdateCompile();
        nestedBuild = engine.OnBuild();
    });
    // Sleeps so the tool is still running when the pump is called.
    host.project->settings.compileCommand = "sh -c \"sleep 0.1\"";
    int before = host.paneCleared;
    EXPECT_EQ(engine.CompileFile(dir.file("main.c"), dir.file("main.o"), dir.str()), 0);
    EXPECT_FALSE(duringBuild.enabled);
    EXPECT_FALSE(duringCompile.enabled);
    EXPECT_EQ(nestedBuild, 0);
    EXPECT_EQ(host.paneCleared, before);
    EXPECT_EQ(folders.GetCount(), 1u);

    // With no pump the labels follow the active document's extension; the files need not exist,
    // and a .txt file gets a disabled "Compile...".
    runner.SetMessagePump({});
    EXPECT_EQ(engine.OnUpdateBuild(), (CommandUpdate{"Build tools.out", true}));
    EXPECT_EQ(engine.OnUpdateCompile(), (CommandUpdate{"Compile main.c", true}));
    host.activeDocument = dir.file("start.asm");
    EXPECT_EQ(engine.OnUpdateCompile(), (CommandUpdate{"Assemble start.asm", true}));
    host.activeDocument = dir.file("notes.txt");
    EXPECT_EQ(engine.OnUpdateCompile(), (CommandUpdate{"Compile...", false}));
}

// Only the exact toolkit name "BASCOM 8051" at step 2 is judged: output with "Error" gets "\nBuild
// Failed." and 1212, other output gets "\nBuild Successful." and 0, and any other toolkit or step
// leaves output and result as they are.
TEST(CheckBascomResultTest, OnlyThePostBuildStepOfBascomIsJudged)
{
    struct Case {
        const char* toolkit;
        int step;
        const char* output;
        int result;
        const char* after;
    } cases[] = {
        {"BASCOM 8051", 2, "Error : 61", 1212, "Error : 61\nBuild Failed."},
        {"BASCOM 8051", 2, "done", 0, "done\nBuild Successful."},
        {"BASCOM 8051", 1, "Error", 0, "Error"},
        {"bascom 8051", 2, "Error", 0, "Error"},
        {"SDCC 8051", 2, "Error", 0, "Error"},
    };
    for (const Case& c : cases) {
        std::string output = c.output;
        EXPECT_EQ(CheckBascomResult(output, c.toolkit, c.step), c.result) << c.toolkit << c.step;
        EXPECT_EQ(output, c.after);
    }
}

} // namespace
