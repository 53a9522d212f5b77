// The command-line splitting rules and the child process: arguments reach the program as
// split, the folder and environment block are the child's, stdin is empty.
#include "platform/Process.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>

using platform::Process;
using platform::splitCommandLine;

namespace {

// One command line and the exact argument list splitCommandLine must return for it.
struct SplitCase {
    const char* line;
    std::vector<std::string> args;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsByWindowsRules)
{
    // The line itself is printed on failure, so a failing case can be identified without its
    // index.
    EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().args) << GetParam().line;
}

// Blank-only lines give no arguments. A quote pair groups blanks anywhere in a word, so p a"b c"d
// gives "ab cd". A doubled quote inside quotes is one literal quote. Backslashes count only before
// a quote: two give one backslash and the quote still opens, three give one backslash and a
// literal quote, and elsewhere they stay as written. An unclosed quote runs to the end of the
// line. Any number of leading "cmd /c" pairs, in any case, are dropped, and a line holding nothing
// else gives no arguments.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(
        SplitCase{"", {}},
        SplitCase{"   \t ", {}},
        SplitCase{"sdcc -c main.c", {"sdcc", "-c", "main.c"}},
        SplitCase{"  sdcc\t-c   main.c  ", {"sdcc", "-c", "main.c"}},
        SplitCase{"sdcc \"my file.c\"", {"sdcc", "my file.c"}},
        SplitCase{"\"/opt/my tools/sdcc\" -c x.c", {"/opt/my tools/sdcc", "-c", "x.c"}},
        SplitCase{"p a\"b c\"d", {"p", "ab cd"}},
        SplitCase{"p \"\"", {"p", ""}},
        SplitCase{"p \"a\"\"b\"", {"p", "a\"b"}},
        SplitCase{"p a\\\"b", {"p", "a\"b"}},
        SplitCase{"p a\\\\\"b c\"", {"p", "a\\b c"}},
        SplitCase{"p a\\\\\\\"b", {"p", "a\\\"b"}},
        SplitCase{"p a\\b\\\\c", {"p", "a\\b\\\\c"}},
        SplitCase{"p \"unclosed arg", {"p", "unclosed arg"}},
        // the program name takes no escapes
        SplitCase{"C:\\tools\\x.exe a", {"C:\\tools\\x.exe", "a"}},
        // "cmd /c" hands on the rest of its line; a file name can never become a command
        SplitCase{"cmd /c sdcc -c x.c", {"sdcc", "-c", "x.c"}},
        SplitCase{"CMD /C cmd /c echo a", {"echo", "a"}},
        SplitCase{"cmd /c \"echo a; rm x\"", {"echo a; rm x"}},
        SplitCase{"cmd", {}},
        SplitCase{"cmd /c", {}},
        SplitCase{"sh -c \"echo $HOME; ls\"", {"sh", "-c", "echo $HOME; ls"}}));

// Collects everything the child writes until readOutput returns zero or a negative value other
// than -2. A result of -2 is retried rather than ending the read.
std::string readAll(Process& p)
{
    std::string out;
    char buf[4096];
    while (true) {
        long got = p.readOutput(buf, sizeof buf, 1000);
        if (got == -2)
            continue;
        if (got <= 0)
            break;
        // Only the count readOutput reported is taken from the buffer, never the whole 4096 bytes.
        out.append(buf, static_cast<size_t>(got));
    }
    return out;
}

// The child's exit code, however long it takes to end.
int waitExit(Process& p)
{
    // Polls every 10 ms with no time limit, so a child that never ends hangs the test here.
    for (;;) {
        if (auto code = p.exitCode())
            return *code;
        usleep(10000);
    }
}

// sh takes the word after its -c script as $0, so "arg zero" shows that the quoted argument
// arrived whole. The "err" written to stderr appears in readAll's text after the stdout lines, so
// both streams reach the one output read here.
TEST(ProcessTest, ArgumentsFolderAndEnvironmentAreTheChilds)
{
    testsupport::TempDir dir;
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "ONLY_CHILD=x y"};
    Process p;
    ASSERT_TRUE(p.start("sh -c \"pwd; printf '%s|' \\\"$0\\\" \\\"$ONLY_CHILD\\\"; echo err >&2\" \"arg zero\"",
                        dir.str(), &env))
        << p.error();
    std::string out = readAll(p);
    EXPECT_EQ(waitExit(p), 0);
    // pwd is compared against the canonical form of the temp folder, as the child reports the
    // resolved path.
    EXPECT_EQ(out, std::filesystem::canonical(dir.path()).string() + "\narg zero|x y|err\n");
    // The block given to start reaches only the child: the test process itself still has no
    // ONLY_CHILD.
    EXPECT_EQ(std::getenv("ONLY_CHILD"), nullptr);
}

TEST(ProcessTest, StandardInputIsEmpty)
{
    Process p;
    // cat copies stdin until end of file, so an empty result and exit 0 show that the child's
    // stdin ends at once instead of reading the test's own input.
    ASSERT_TRUE(p.start("cat", ""));
    EXPECT_EQ(readAll(p), "");
    EXPECT_EQ(waitExit(p), 0);
}

TEST(ProcessTest, ExitStatusAndSignalAreReported)
{
    Process exits;
    // Each child's output is drained before its exit code is awaited.
    ASSERT_TRUE(exits.start("sh -c \"exit 7\"", ""));
    readAll(exits);
    EXPECT_EQ(waitExit(exits), 7);

    Process killed;
    ASSERT_TRUE(killed.start("sh -c \"kill -TERM $$\"", ""));
    readAll(killed);
    // A child ended by a signal reports 128 plus the signal number, the way shells report it.
    EXPECT_EQ(waitExit(killed), 128 + SIGTERM);
}

TEST(ProcessTest, AProgramNamedWithoutAFolderIsFoundBesideTheRunningProgramFirst)
{
    // This test program names itself bare, with a PATH that does not hold its folder: so an
    // installed program finds the kit's others beside it wherever the kit was installed.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    // With PATH naming no real folder, the bare name can only resolve beside the running test
    // binary.
    std::vector<std::string> env = {"PATH=/nonexistent"};
    Process p;
    // The child only lists the one filtered test and runs none, so it ends quickly and cannot
    // recurse into this test.
    ASSERT_TRUE(p.start(self + " --gtest_list_tests --gtest_filter=ProcessTest.StandardInputIsEmpty", "", &env)) << p.error();
    EXPECT_NE(readAll(p).find("StandardInputIsEmpty"), std::string::npos);
    EXPECT_EQ(waitExit(p), 0);
}

// Each bad start returns false instead of crashing, and the error text names the program that
// could not be found.
TEST(ProcessTest, MissingProgramIsAnErrorNotACrash)
{
    Process p;
    EXPECT_FALSE(p.start("tessaly-no-such-program --x", ""));
    EXPECT_NE(p.error().find("tessaly-no-such-program"), std::string::npos);
    EXPECT_FALSE(p.start("   ", ""));
    EXPECT_FALSE(p.start("/no/such/dir/prog", ""));
}

TEST(ProcessTest, ADetachedChildRunsInItsFolderWithNothingInheritedButItsOutput)
{
    testsupport::TempDir dir;
    // Opened without O_CLOEXEC on purpose, so the child can only lack it if startDetached closes
    // inherited descriptors itself.
    const int leaked = ::open("/dev/null", O_RDONLY); // no close-on-exec, as a careless open leaves it
    ASSERT_GE(leaked, 3);
    const std::string fd = std::to_string(leaked);
    // read x fails with status 1 at end of file, which shows stdin is empty. /proc/$$/fd/N tells
    // whether the descriptor arrived in the child. Writing to r.part and renaming it at the end
    // lets the poll below see result only once it is complete.
    const std::string script = "pwd > r.part; read x; echo read:$? >> r.part; "
                               "if [ -e /proc/$$/fd/" + fd + " ]; then echo inherited; else echo closed; fi >> r.part; "
                               "mv r.part result";
    std::string error;
    ASSERT_TRUE(platform::startDetached("sh -c " + platform::quoteCommandArgument(script), dir.str(), &error)) << error;
    ::close(leaked);
    const std::string result = dir.file("result");
    // Polls every 10 ms with no limit, since a detached child cannot be waited for.
    while (!std::filesystem::exists(result))
        usleep(10000);
    EXPECT_EQ(testsupport::readFile(result), std::filesystem::canonical(dir.path()).string() + "\nread:1\nclosed\n");
}

TEST(ProcessTest, ADetachedChildThatCannotStartSaysWhy)
{
    struct {
        const char* commandLine;
        const char* folder;
        const char* why;
    } cases[] = {
        {"tessaly-no-such-program --x", "", "tessaly-no-such-program"},
        {"  ", "", "empty"},
        {"true", "/no/such/folder", "No such file"},
    };
    // Each failure must return false and leave in error a text that holds the case's why part.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::startDetached(c.commandLine, c.folder, &error)) << c.commandLine;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.commandLine << ": " << error;
    }
}

// Lookup matches whole names, so "A" does not pick up "AB=2". A value is everything after the
// first '=', so "x=y" is kept intact. An empty string still leaves "C=" in the block, nullopt
// removes the entry, and a new name is added at the end.
TEST(ProcessTest, EnvironmentBlockHelpers)
{
    std::vector<std::string> block = {"A=1", "AB=2"};
    EXPECT_EQ(platform::findEnvironmentValue(block, "A"), "1");
    EXPECT_EQ(platform::findEnvironmentValue(block, "B"), std::nullopt);
    platform::setEnvironmentValue(block, "A", std::string("x=y"));
    platform::setEnvironmentValue(block, "C", std::string(""));
    platform::setEnvironmentValue(block, "AB", std::nullopt);
    EXPECT_EQ(block, (std::vector<std::string>{"A=x=y", "C="}));
}

} // namespace
