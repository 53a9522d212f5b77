// Expanding command templates: placeholder replacement, files made relative to the step's
// folder only at a folder boundary, quoting, and short-path mode.
#include "ide/build/CommandTemplate.h"

#include "platform/Process.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ide;

namespace {

TEST(ReplacePlaceholderTest, ReplacesEveryOccurrenceOnce)
{
    // An inserted value is not scanned again, so a value holding the placeholder doubles it once
    // instead of looping. Matching is case-sensitive, and an empty placeholder changes nothing.
    struct Case {
        const char* text;
        const char* placeholder;
        const char* value;
        const char* result;
    } cases[] = {
        {"{A} and {A}", "{A}", "x", "x and x"},
        {"{A}{A}", "{A}", "{A}{A}", "{A}{A}{A}{A}"},
        {"{a}", "{A}", "x", "{a}"},
        {"none", "{A}", "x", "none"},
        {"{A}", "", "x", "{A}"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ReplacePlaceholder(text, c.placeholder, c.value);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(StripFolderPrefixTest, OnlyAtAFolderBoundary)
{
    // The prefix is removed only when the folder, with or without its trailing slash, is followed
    // by "/" and more of the name. A sibling "project2", the folder itself, the folder with
    // nothing after its slash, a different case and an empty folder all leave the file as given.
    struct Case {
        const char* file;
        const char* folder;
        const char* result;
    } cases[] = {
        {"/p/proj/x.c", "/p/proj", "x.c"},
        {"/p/proj/x.c", "/p/proj/", "x.c"},
        {"/p/proj/src/x.c", "/p/proj", "src/x.c"},
        {"/p/project2/x.c", "/p/proj", "/p/project2/x.c"},
        {"/p/proj", "/p/proj", "/p/proj"},
        {"/p/proj/", "/p/proj", "/p/proj/"},
        {"/P/proj/x.c", "/p/proj", "/P/proj/x.c"},
        {"x.c", "", "x.c"},
        {"/other/x.c", "/p/proj", "/other/x.c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripFolderPrefix(c.file, c.folder), c.result) << c.file << " in " << c.folder;
}

// Whatever the file names and wherever the template puts its quotes, the command line splits
// back into exactly the arguments meant: a placeholder already between quotes is never
// quoted again, and a quote or backslash in a name is escaped by the splitting rules.
TEST(ReplaceFilePlaceholderTest, EveryFileComesBackAsOneArgument)
{
    using Args = std::vector<std::string>;
    // "no files" expands to nothing, not to an empty quoted argument, so only "end" is left. After
    // an escaped quote the placeholder is not inside quotes, so the name is quoted itself and
    // joins the literal quote.
    struct Case {
        const char* name;
        std::string command;
        std::vector<std::string> files;
        bool alwaysQuote;
        Args arguments; // after the program "cc"
    } cases[] = {
        {"plain name in quotes", "cc -o \"{F}\"", {"main.rel"}, false, {"-o", "main.rel"}},
        {"blank in quotes", "cc -o \"{F}\"", {"my src/x.rel"}, false, {"-o", "my src/x.rel"}},
        {"blank bare", "cc -o {F}", {"my src/x.rel"}, false, {"-o", "my src/x.rel"}},
        {"quote in quotes", "cc -o \"{F}\"", {"a\"b.rel"}, false, {"-o", "a\"b.rel"}},
        {"quote bare", "cc -o {F}", {"a\"b.rel"}, false, {"-o", "a\"b.rel"}},
        {"backslashes before a quote", "cc \"{F}\"", {"a\\\"b"}, false, {"a\\\"b"}},
        {"trailing backslash in quotes", "cc \"{F}\" next", {"dir\\"}, false, {"dir\\", "next"}},
        {"trailing backslash quoted", "cc {F} next", {"my dir\\"}, false, {"my dir\\", "next"}},
        {"backslash without quote", "cc {F}", {"a\\b"}, false, {"a\\b"}},
        {"list bare, quoted always", "cc {F}", {"a.rel", "b c.rel"}, true, {"a.rel", "b c.rel"}},
        {"list bare, as needed", "cc {F}", {"a.rel", "b c.rel"}, false, {"a.rel", "b c.rel"}},
        {"list in quotes", "cc \"{F}\"", {"a.rel", "b c.rel", "d\"e"}, false, {"a.rel", "b c.rel", "d\"e"}},
        {"inside a longer quoted word", "cc \"-Wl,{F}.map\"", {"my out"}, false, {"-Wl,my out.map"}},
        {"after an escaped quote", "cc \\\"{F}", {"x y"}, false, {"\"x y"}},
        {"twice, in and out", "cc \"{F}\" {F}", {"x y"}, false, {"x y", "x y"}},
        {"no files", "cc {F} end", {}, true, {"end"}},
    };
    // The expanded line is split with the platform's own rules and must give "cc" followed by
    // exactly the expected arguments.
    for (const Case& c : cases) {
        std::string command = c.command;
        ReplaceFilePlaceholder(command, "{F}", c.files, c.alwaysQuote);
        Args expected{"cc"};
        expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(platform::splitCommandLine(command), expected) << c.name << ": " << command;
    }
}

// The placeholder between quotes keeps the bare form in the text too (what the Build pane
// shows): no doubled quotes.
TEST(ReplaceFilePlaceholderTest, QuotedPlaceholderIsNotQuotedAgain)
{
    // The bare {SOURCEFILE} is quoted because its name has a blank. {OBJFILE} already sits between
    // the template's quotes and gets none added.
    std::string command = "sdcc -c {SOURCEFILE} -o \"{OBJFILE}\"";
    ReplaceFilePlaceholder(command, "{SOURCEFILE}", {"my src/x.c"}, false);
    ReplaceFilePlaceholder(command, "{OBJFILE}", "my src/x.rel");
    EXPECT_EQ(command, "sdcc -c \"my src/x.c\" -o \"my src/x.rel\"");
}

class ExpandCommandTemplateTest : public ::testing::Test {
protected:
    ExpandCommandTemplateTest()
    {
        values.toolkitDir = "/opt/sdcc";
        values.rootDir = "/opt/tessaly";
        values.tempFile = "blinky.tmp";
        // projectFolder ends with "/", unlike the folder passed to each expansion.
        values.projectFolder = dir.str() + "/";
    }
    testsupport::TempDir dir;
    CommandTemplateValues values;
};

TEST_F(ExpandCommandTemplateTest, StepFilesAndProjectValuesGoIn)
{
    std::string folder = dir.str();
    std::string output = folder + "/obj/main.rel";
    std::string command = "{TOOLKITDIR}/sdcc -c {SOURCEFILE} -o {OBJFILE} {OUTFILEBASE} {ROOTDIR} {TMPFILE} {CMD}";
    // The last argument is the step's folder. Files under it are made relative and every source
    // file is quoted, while a file outside it stays absolute.
    ASSERT_EQ(ExpandCommandTemplate(values, "{SOURCEFILE}", "{OBJFILE}", {folder + "/main.c", "/lib/x y.c"}, output,
                                    command, folder),
              0);
    EXPECT_EQ(command, "/opt/sdcc/sdcc -c \"main.c\" \"/lib/x y.c\" -o obj/main.rel obj/main /opt/tessaly blinky.tmp cmd");
    // The output argument is rewritten in place to its relative form. {OUTFILEBASE} is that form
    // without its extension, and {CMD} becomes "cmd".
    EXPECT_EQ(output, "obj/main.rel");
}

TEST_F(ExpandCommandTemplateTest, StepPlaceholdersComeBeforeTheProjectOnes)
{
    // the link step's output stands for {TMPFILE}; the toolkit folder holding its own
    // placeholder is inserted once
    values.toolkitDir = "/t/{TOOLKITDIR}";
    std::string output = "blinky.hex";
    std::string command = "{TOOLKITDIR}/ld {OBJFILES} -o {TMPFILE} then {TMPFILE}";
    // values.tempFile "blinky.tmp" never appears, because the step's output took {TMPFILE} first.
    ASSERT_EQ(ExpandCommandTemplate(values, "{OBJFILES}", "{TMPFILE}", {"a.rel", "b.rel"}, output, command, ""), 0);
    EXPECT_EQ(command, "/t/{TOOLKITDIR}/ld \"a.rel\" \"b.rel\" -o blinky.hex then blinky.hex");
}

TEST_F(ExpandCommandTemplateTest, SixteenBitToolkitsStartThroughDosspawn)
{
    // toolkit16bit puts "dosspawn " in front of the whole command.
    values.toolkit16bit = true;
    std::string output;
    std::string command = "c51 {SOURCEFILE}";
    ASSERT_EQ(ExpandCommandTemplate(values, "{SOURCEFILE}", "", {"x.c"}, output, command, ""), 0);
    EXPECT_EQ(command, "dosspawn c51 \"x.c\"");
}

TEST_F(ExpandCommandTemplateTest, ShortPathsNeedExistingFiles)
{
    values.shortPaths = true;
    std::string src = dir.write("main.c", "");
    std::string spaced = dir.write("my src/io.c", "");
    std::string output = "main.rel";
    std::string command = "cc {SOURCEFILE} -o {OBJFILE}";
    ASSERT_EQ(ExpandCommandTemplate(values, "{SOURCEFILE}", "{OBJFILE}", {src, spaced}, output, command, ""), 0);
    // In short-path mode with an empty step folder, the paths stay as given. The one without a
    // blank gets no quotes, unlike the quoted sources of the other tests, while the blank one is
    // still quoted.
    EXPECT_EQ(command, "cc " + src + " \"" + spaced + "\" -o main.rel");
    // the output file is made so that it has a short path
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "main.rel"));

    // a template that quotes the output itself gets it once (the step runs in its folder)
    testsupport::ScopedCurrentFolder inFolder(dir.path());
    std::string spacedOutput = "my src/io.rel";
    std::string quoting = "cc {SOURCEFILE} -o \"{OBJFILE}\" \"{TMPFILE}\"";
    values.tempFile = "my proj.tmp";
    // Here the files are relative to dir, and the template's quotes are not doubled for the
    // source, output or temp file.
    ASSERT_EQ(ExpandCommandTemplate(values, "{SOURCEFILE}", "{OBJFILE}", {spaced}, spacedOutput, quoting, dir.str()),
              0);
    EXPECT_EQ(quoting, "cc \"my src/io.c\" -o \"my src/io.rel\" \"my proj.tmp\"");

    std::string missingCommand = "cc {SOURCEFILE}";
    // A file that does not exist has no short path, so the result is 1109 and the command is left
    // unexpanded.
    EXPECT_EQ(ExpandCommandTemplate(values, "{SOURCEFILE}", "", {dir.file("gone.c")}, output, missingCommand, ""),
              1109);
    EXPECT_EQ(missingCommand, "cc {SOURCEFILE}");
}

} // namespace
