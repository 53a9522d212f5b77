// The build engine on real projects in temporary folders: the example project built with the
// real SDCC toolkit, a broken source, the steps' conditions and names, run with small real
// programs (cp, echo, sh) where a step's command line is what is checked.
#include "ide/build/BuildFileChecks.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/ResultCodes.h"
#include "platform/Registry.h"
#include "tests/ide_build/BuildEngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace buildtest;

namespace {

TEST_F(BuildEngineTest, ExampleBuildsWithTheRealSdccToolkit)
{
    openExample();
    std::string downloadFile;
    // BuildAll returns 0 on success and fills downloadFile with the name of the generated file. On
    // failure the pane text is printed.
    ASSERT_EQ(engine.BuildAll(downloadFile), 0) << host.paneText();
    EXPECT_EQ(downloadFile, "blinky.hex");
    for (const char* made : {"blinky.rel", "delay.rel", "led.rel", "blinky.hex"})
        EXPECT_TRUE(fs::exists(dir.path() / made)) << made;
    // rfind(":", 0) is a starts-with check: the hex file must begin with a colon.
    EXPECT_EQ(testsupport::readFile(dir.file("blinky.hex")).rfind(":", 0), 0u);
    std::string pane = host.paneText();
    // Progress rows name each source by its full path, while the "Generating" row names the output
    // bare.
    EXPECT_NE(pane.find("Compiling " + dir.file("blinky.c") + "...\n"), std::string::npos);
    EXPECT_NE(pane.find("Assembling " + dir.file("led.asm") + "...\n"), std::string::npos);
    EXPECT_NE(pane.find("Linking "), std::string::npos);
    EXPECT_NE(pane.find("Generating 'blinky.hex'...\n"), std::string::npos);
    // gotoFirstError is counted once even though the build succeeded.
    EXPECT_EQ(host.gotoFirstError, 1);
    // After all its steps, the engine is back in the folder the test started in.
    EXPECT_EQ(fs::current_path(), startFolder);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BuildEngineTest, BrokenSourceFailsTheBuildButTheOthersAreCompiled)
{
    openExample();
    testsupport::writeFile(dir.file("delay.c"), "void delay_ms(unsigned int ms)\n{\n    ms--\n}\n");
    std::string downloadFile;
    // 1102 marks a failed compile. The other sources are still compiled, but the link step is
    // skipped, so there is no hex file and no "Linking" row.
    EXPECT_EQ(engine.BuildAll(downloadFile), 1102);
    EXPECT_TRUE(fs::exists(dir.path() / "blinky.rel"));
    EXPECT_TRUE(fs::exists(dir.path() / "led.rel"));
    EXPECT_FALSE(fs::exists(dir.path() / "blinky.hex"));
    // The error must reach the pane as a parsed row, not only as text.
    EXPECT_TRUE(host.paneHasParsed("delay.c:4: syntax error"));
    EXPECT_EQ(host.paneText().find("Linking"), std::string::npos);
    EXPECT_EQ(fs::current_path(), startFolder);
}

TEST_F(BuildEngineTest, BatchModeWritesTheToolOutputToTheLog)
{
    openExample();
    testsupport::writeFile(dir.file("delay.c"), "void delay_ms(unsigned int ms)\n{\n    ms--\n}\n");
    // In batch mode the pane stays empty and the tools' own output goes to the build log. The
    // engine's "Compiling" progress rows do not go there, and no jump to the first error is made.
    engine.SetBatchMode(true);
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1102);
    EXPECT_TRUE(host.pane.empty());
    EXPECT_NE(engine.GetBuildLog().Text().find("delay.c:4: syntax error: token -> '}' ; column 1\n"), std::string::npos)
        << engine.GetBuildLog().Text();
    EXPECT_EQ(engine.GetBuildLog().Text().find("Compiling"), std::string::npos);
    EXPECT_EQ(host.gotoFirstError, 0);
}

TEST_F(BuildEngineTest, ObjectFilesAreNamedAfterTheirSources)
{
    makeProject({"main.c", "start.asm", "notes.txt"});
    // With objExtension empty, each object file takes its source's stem and ".out". The ".txt"
    // file is not compiled, so it gets no object.
    host.project->settings.objExtension = "";
    std::string downloadFile;
    ASSERT_EQ(engine.BuildAll(downloadFile), 0) << host.paneText();
    EXPECT_TRUE(fs::exists(dir.path() / "main.out"));
    EXPECT_TRUE(fs::exists(dir.path() / "start.out"));
    EXPECT_FALSE(fs::exists(dir.path() / "notes.out"));
    // tools.out lists the two compiled sources, one per line.
    EXPECT_EQ(testsupport::readFile(dir.file("tools.out")), "main.c\nstart.asm\n");
}

TEST_F(BuildEngineTest, EmptyLinkOrOutputCommandChangesWhereTheLinkWrites)
{
    makeProject({"main.c"});
    engine.SetBatchMode(true);
    // With no link command, the output command still runs and sees {TMPFILE} as tools.tmp and
    // {OUTFILE} as tools.out. The log shows the "Generating" row, an empty row, then echo's
    // output.
    host.project->settings.linkCommand = "";
    host.project->settings.outputCommand = "echo {TMPFILE} {OUTFILE}";
    std::string downloadFile;
    ASSERT_EQ(engine.BuildAll(downloadFile), 0);
    EXPECT_NE(engine.GetBuildLog().Text().find("Generating 'tools.out'...\n\ntools.tmp tools.out\n"), std::string::npos)
        << engine.GetBuildLog().Text();

    // With no output command, the link writes straight to the output file: {TMPFILE} expands to
    // tools.out and no "Generating" row appears.
    host.project->settings.linkCommand = "echo linking to {TMPFILE}";
    host.project->settings.outputCommand = "";
    // Clearing the log keeps the first build's text from satisfying the second build's checks.
    engine.ClearBuildLog();
    ASSERT_EQ(engine.BuildAll(downloadFile), 0);
    EXPECT_NE(engine.GetBuildLog().Text().find("linking to tools.out\n"), std::string::npos) << engine.GetBuildLog().Text();
    EXPECT_EQ(engine.GetBuildLog().Text().find("Generating"), std::string::npos);
}

TEST_F(BuildEngineTest, LinkOutputEqualToAnInputStopsBeforeAnythingRuns)
{
    makeProject({"main.c"});
    host.project->settings.outputCommand = "";
    host.project->settings.outputFile = "main.o";
    host.project->settings.linkCommand = "touch linked";
    std::string linkOutput;
    // The link output equals one of its inputs, so 1113 is returned and the link command never
    // runs; "linked" is not made.
    EXPECT_EQ(engine.LinkFiles({dir.file("main.o")}, dir.str() + "/", linkOutput), 1113);
    EXPECT_FALSE(fs::exists(dir.path() / "linked"));
}

// Each parameter holds the post-build condition text, whether the compile is made to fail, and
// whether the post-build command should have run.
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

// Conditions match regardless of letter case. "on success" runs only after a successful build, "on
// error" only after a failed one, and "yes" after both; "no" does not run after success, and an
// unknown word such as "sometimes" does not run after a failure.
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
    host.project->settings.postBuildCommand = "sh -c \"exit 3\"";
    // A post-build exit code of 3 gives 1104. The output file still exists because the post-build
    // step runs after it is made.
    EXPECT_EQ(engine.BuildAll(downloadFile), 1104);
    EXPECT_TRUE(fs::exists(dir.path() / "tools.out"));

    // Removing the outputs lets the next checks see only what the second build made.
    fs::remove(dir.path() / "tools.out");
    fs::remove(dir.path() / "main.o");
    host.project->settings.preBuildCommand = "false";
    // A failing pre-build step gives 1103, even with post-build still set to "yes". No compile
    // runs, so main.o is not made.
    EXPECT_EQ(engine.BuildAll(downloadFile), 1103);
    EXPECT_FALSE(fs::exists(dir.path() / "main.o"));
}

TEST_F(BuildEngineTest, SourceFilePlaceholderInACustomStepNeedsOneSource)
{
    makeProject({"a.c", "b.c"});
    engine.SetBatchMode(true);
    host.project->settings.preBuildCommand = "touch {SOURCEFILE}.pre";
    std::string downloadFile;
    // With two sources, {SOURCEFILE} has no single value. The step is skipped with a warning, and
    // the build still succeeds.
    EXPECT_EQ(engine.BuildAll(downloadFile), 0);
    EXPECT_NE(engine.GetBuildLog().Text().find(
                  "WARNING: There are multiple source files in this project, skipping pre/post-build step...\n"),
              std::string::npos);

    // For the Arduino toolkit the same setup is an error, 1103, and the log holds only that
    // message.
    host.project->settings.toolkitName = "Arduino";
    engine.ClearBuildLog();
    EXPECT_EQ(engine.BuildAll(downloadFile), 1103);
    EXPECT_EQ(engine.GetBuildLog().Text(), "Wiring Toolkits doesn't allow number of source files more then 1.\n");
}

TEST_F(BuildEngineTest, NoEnabledSourcesIsAnError)
{
    makeProject({"main.c"});
    // Disabling the only item leaves nothing to build: 1110 with a message shown. In batch mode
    // the same code comes with a log row instead of a message.
    host.project->SetItemEnabled(0, false);
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1110);
    EXPECT_EQ(host.messages, std::vector<std::string>{"No source file has been selected"});
    engine.SetBatchMode(true);
    EXPECT_EQ(engine.BuildAll(downloadFile), 1110);
    EXPECT_EQ(engine.GetBuildLog().Text(), "ERROR: No source files selected!\n");
}

TEST_F(BuildEngineTest, ToolThatCannotStartIsReportedInTheLog)
{
    makeProject({"main.c"});
    engine.SetBatchMode(true);
    // An unknown program makes the compile fail with 1102. The log names the expanded command,
    // with the source made relative and quoted.
    host.project->settings.compileCommand = "tessaly-no-such-compiler {SOURCEFILE}";
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1102);
    EXPECT_NE(engine.GetBuildLog().Text().find("Error executing command : tessaly-no-such-compiler \"main.c\"\n"),
              std::string::npos)
        << engine.GetBuildLog().Text();
}

TEST_F(BuildEngineTest, SpawnFailureCodeAddsTheCommandLine)
{
    makeProject({"main.c"});
    // An exit code of 242 is read as a failure to spawn: CompileFile returns 1101 and the pane
    // gets the command line.
    host.project->settings.compileCommand = "sh -c \"exit 242\" {SOURCEFILE}";
    EXPECT_EQ(engine.CompileFile(dir.file("main.c"), dir.file("main.o"), dir.str()), 1101);
    EXPECT_NE(host.paneText().find("Error spawning the command : sh -c \"exit 242\" \"main.c\""), std::string::npos);
}

TEST_F(BuildEngineTest, CompileFileChecksExtensionAndCommand)
{
    makeProject({});
    // A name that ends with its dot has no extension; a name without a dot, or one whose only
    // dot is a folder's, has no command.
    const struct {
        std::string source;
        int code;
        const char* says;
    } cases[] = {
        {dir.file("main."), 1108, "The file can not be compiled because it has no extention."},
        {dir.file("main.h"), 1112, "Command line is empty."},
        {dir.file("main"), 1112, "Command line is empty."},
        {dir.file("v1.asm/main"), 1112, "Command line is empty."},
    };
    host.project->settings.asmExtension.clear(); // no extension names the assembler's command
    for (const auto& c : cases) {
        // Messages are cleared each round so that exactly one message is expected per case.
        host.messages.clear();
        EXPECT_EQ(engine.CompileFile(c.source, dir.file("main.o"), dir.str()), c.code) << c.source;
        EXPECT_EQ(host.messages, std::vector<std::string>{c.says}) << c.source;
    }
}

// Without a project the active document's file name says what it is: a dot of its folder
// starts no extension, so such a file is neither built nor downloaded as though it had one.
TEST_F(BuildEngineTest, ADotOfTheDocumentsFolderStartsNoExtension)
{
    host.options.userToolkitNames = {""};
    // The expected download path swaps main.c's extension for this default output extension.
    const std::string programExtension = host.options.GetDefaultOutputExtension();
    const struct {
        const char* active;
        int build;
        CommandUpdate compile;
        std::string download;
    } cases[] = {
        {"/w/v1.2/makefile", kBuildNoExtension, {"&Compile...", false}, ""},
        {"/w/v1.2/main.c", kBuildDeclinedDefaultProject, {"&Compile main.c", true}, "/w/v1.2/main." + programExtension},
    };
    for (const auto& c : cases) {
        host.activeDocument = c.active;
        // No is the answer to any question asked. For main.c it declines the default project.
        host.answers = {BuildAnswer::No};
        // The makefile in "v1.2" has no extension, so building stops with kBuildNoExtension and
        // the compile command is disabled. main.c gets as far as the default-project question.
        EXPECT_EQ(engine.OnBuild(), c.build) << c.active;
        EXPECT_EQ(engine.OnUpdateCompile(), c.compile) << c.active;
        EXPECT_EQ(engine.GetDownloadFilePath(), c.download) << c.active;
    }
}

TEST_F(BuildEngineTest, BuildCommandPreChecks)
{
    makeProject({"main.c"});
    // A toolkit that is not installed raises a question, and answering No gives
    // kBuildDeclinedToolkit.
    host.project->settings.toolkitName = "Not Installed";
    host.answers = {BuildAnswer::No};
    EXPECT_EQ(engine.OnBuild(), kBuildDeclinedToolkit);

    host.project->settings.toolkitName = "Tools";
    // With SaveBeforeToolkit at 0, the modified files are saved only on Yes. Cancel stops the
    // build and saves nothing.
    host.options.SaveBeforeToolkit = 0;
    host.modified = {dir.file("main.c")};
    host.answers = {BuildAnswer::Cancel};
    EXPECT_EQ(engine.OnBuild(), kBuildSaveCancelled);
    EXPECT_TRUE(host.saved.empty());

    host.answers = {BuildAnswer::Yes};
    EXPECT_EQ(engine.OnBuild(), 0);
    EXPECT_EQ(host.saved, host.modified);
    // A build after Yes saves every modified file and fills the host's downloadFile with the
    // output name.
    EXPECT_EQ(host.downloadFile, "tools.out");

    // With the option at 1, the modified files are saved as well.
    host.options.SaveBeforeToolkit = 1;
    host.saved.clear();
    EXPECT_EQ(engine.OnBuild(), 0);
    EXPECT_EQ(host.saved, host.modified);

    // A save that fails (it says why itself) stops the build before any tool runs: it never
    // builds the old file. With the option and after Yes alike.
    host.modified = {dir.file("main.c"), dir.file("util.c")};
    host.unsaved = {dir.file("main.c")};
    // For both option values the save stops at main.c: util.c is never saved, the pane stays empty
    // and downloadFile keeps "untouched".
    for (int option : {1, 0}) {
        host.options.SaveBeforeToolkit = option;
        host.answers = {BuildAnswer::Yes};
        host.saved.clear();
        host.pane.clear();
        host.downloadFile = "untouched";
        EXPECT_EQ(engine.OnBuild(), kBuildSaveCancelled) << option;
        EXPECT_EQ(host.saved, std::vector<std::string>{dir.file("main.c")}) << option;
        EXPECT_EQ(host.paneText(), "") << option;
        EXPECT_EQ(host.downloadFile, "untouched") << option;
    }
    host.modified = {dir.file("main.c")};
    host.unsaved.clear();
    host.answers.clear();
    host.options.SaveBeforeToolkit = 1;

    // A toolkit folder that does not exist fails the toolkit check, and the message quotes the
    // folder.
    host.project->settings.toolkitDir = dir.file("missing");
    host.messages.clear();
    EXPECT_EQ(engine.OnBuild(), kBuildToolkitCheckFailed);
    EXPECT_EQ(host.messages.back(), "The Toolkit Directory '" + dir.file("missing") + "' is not valid.");
}

TEST_F(BuildEngineTest, BuildCommandWithoutProjectNeedsAnActiveSource)
{
    host.options.userToolkitNames = {""};
    // Without a project the checks come in order: no active document, then no extension, then the
    // default-project question, then a wrapResult of 2 giving kBuildWrapCancelled.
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
    // The pump runs while the compile is under way, so these calls see the engine mid-compile.
    runner.SetMessagePump([&] {
        duringBuild = engine.OnUpdateBuild();
        duringCompile = engine.OnUpdateCompile();
        nestedBuild = engine.OnBuild();
    });
    // The sleep keeps the tool running, so there is a running tool while the pump is called.
    host.project->settings.compileCommand = "sh -c \"sleep 0.1\"";
    int before = host.paneCleared;
    EXPECT_EQ(engine.CompileFile(dir.file("main.c"), dir.file("main.o"), dir.str()), 0);
    // While the tool runs both commands are disabled, and a nested OnBuild returns 0 without
    // clearing the pane.
    EXPECT_FALSE(duringBuild.enabled);
    EXPECT_FALSE(duringCompile.enabled);
    EXPECT_EQ(nestedBuild, 0);
    EXPECT_EQ(host.paneCleared, before);
    // After CompileFile, the folder stack is back to its single bottom entry.
    EXPECT_EQ(folders.GetCount(), 1u);

    runner.SetMessagePump({});
    // The build command names the output file and the compile command names the active document;
    // an ".asm" file is assembled instead.
    EXPECT_EQ(engine.OnUpdateBuild(), (CommandUpdate{"&Build tools.out", true}));
    EXPECT_EQ(engine.OnUpdateCompile(), (CommandUpdate{"&Compile main.c", true}));
    host.activeDocument = dir.file("start.asm");
    EXPECT_EQ(engine.OnUpdateCompile(), (CommandUpdate{"&Assemble start.asm", true}));
    // A name's "&" is shown in the menu as it stands.
    host.activeDocument = dir.file("R&D.c");
    EXPECT_EQ(engine.OnUpdateCompile(), (CommandUpdate{"&Compile R&&D.c", true}));
    host.activeDocument = dir.file("notes.txt");
    // A ".txt" document cannot be compiled, so the command is disabled and shows "..." in place of
    // a name.
    EXPECT_EQ(engine.OnUpdateCompile(), (CommandUpdate{"&Compile...", false}));
}


// Short-path mode with sources in a folder whose name has a blank: every file placeholder,
// quoted by the template or not, reaches the real SDCC tools as one argument.
TEST_F(BuildEngineTest, ShortPathModeBuildsFromAFolderWithABlank)
{
    // A loaded machine may take its time to reap a tool that has closed its output.
    runner.SetWaitSchedule(ProcessRunner::DefaultWaitSchedule());
    testsupport::copyKitExample("blinky", dir.path());
    fs::create_directory(dir.path() / "my src");
    for (const char* source : {"blinky.c", "delay.c", "delay.h", "led.asm"})
        fs::rename(dir.path() / source, dir.path() / "my src" / source);
    // text.find must find each stored entry, since each "SOURCE=./" path is rewritten into the "my
    // src" folder.
    std::string text = testsupport::readFile(dir.file("blinky.prj"));
    for (const char* source : {"blinky.c", "delay.c", "led.asm"}) {
        const std::string stored = std::string("SOURCE=./") + source;
        text.replace(text.find(stored), stored.size(), std::string("SOURCE=my src/") + source);
    }
    testsupport::writeFile(dir.file("blinky.prj"), text);
    ASSERT_EQ(host.project->Open(dir.file("blinky.prj")), 0);
    ASSERT_EQ(host.project->GetItemCount(), 3u);
    host.project->settings.toolkit83Path = 1; // the toolkit record asks for short paths
    std::string downloadFile;
    ASSERT_EQ(engine.BuildAll(downloadFile), 0) << host.paneText();
    // Object files are made next to their sources inside "my src", while the hex file stays in the
    // project folder.
    for (const char* made : {"my src/blinky.rel", "my src/delay.rel", "my src/led.rel", "blinky.hex"})
        EXPECT_TRUE(fs::exists(dir.path() / made)) << made;
    EXPECT_EQ(testsupport::readFile(dir.file("blinky.hex")).rfind(":", 0), 0u);
    // nothing split off a path: no stray "my" or "src/..." files beside the project
    for (const char* stray : {"my", "src", "src/blinky.rel"})
        EXPECT_FALSE(fs::exists(dir.path() / stray)) << stray;
}


// The toolkit's name in any case is BASCOM 8051, as it is to the debugger and the project.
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
        {"bascom 8051", 2, "Error", 1212, "Error\nBuild Failed."},
        {"Bascom 8051", 2, "done", 0, "done\nBuild Successful."},
        {"SDCC 8051", 2, "Error", 0, "Error"},
    };
    // Only step 2 of a toolkit named BASCOM 8051, however it is capitalised, is judged. Output
    // with "Error" gives 1212 and gains "\nBuild Failed."; other output gives 0 and "\nBuild
    // Successful." Any other step or toolkit returns 0 and leaves the output alone.
    for (const Case& c : cases) {
        std::string output = c.output;
        EXPECT_EQ(CheckBascomResult(output, c.toolkit, c.step), c.result) << c.toolkit << c.step;
        EXPECT_EQ(output, c.after);
    }
}

} // namespace
