// The process runner on real child programs: exit codes, output kept whole, a program that
// reads its input, the toolkit environment reaching only the child, a program that closes its
// output and keeps running (messages still go through while it waits for the exit), the
// messages held back for the run's end, and the messages of a failed start.
#include "ide/build/EnvironmentBlock.h"
#include "ide/build/IBuildOutputSink.h"
#include "ide/build/ProcessRunner.h"

#include "platform/Messages.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>

using namespace ide;

using namespace std::chrono_literals;

namespace {

class RecordingSink : public IBuildOutputSink {
public:
    void AddText(const std::string& text, bool parse) override { calls.push_back({text, parse}); }
    std::vector<std::pair<std::string, bool>> calls;
};

class ProcessRunnerTest : public ::testing::Test {
protected:
    ProcessRunnerTest()
    {
        runner.SetMessageBox([this](const std::string& text) { messages.push_back(text); });
        runner.SetMessagePump([this] { ++pumps; });
    }

    ProcessRunner runner;
    std::vector<std::string> messages;
    int pumps = 0;
    testsupport::TempDir dir;
};

struct ExitCase {
    const char* script;
    bool success;
    int exitCode;
    const char* output;
};

class ProcessRunnerExitTest : public ProcessRunnerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ProcessRunnerExitTest, KeepsTheExitCodeAndOutput)
{
    std::string output = "kept:";
    int exitCode = -1;
    std::string line = std::string("sh -c \"") + GetParam().script + "\"";
    EXPECT_EQ(runner.RunProcess(line, "", output, exitCode, 0), GetParam().success);
    EXPECT_EQ(exitCode, GetParam().exitCode);
    EXPECT_EQ(output, std::string("kept:") + GetParam().output);
    EXPECT_TRUE(messages.empty());
    EXPECT_GT(pumps, 0);
    EXPECT_FALSE(runner.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Codes, ProcessRunnerExitTest,
                         ::testing::Values(ExitCase{"exit 0", true, 0, ""},
                                           ExitCase{"echo out; echo err >&2; exit 3", false, 3, "out\nerr\n"},
                                           ExitCase{"printf x; exit 242", false, 242, "x"},
                                           ExitCase{"exit 1", false, 1, ""}));

TEST_F(ProcessRunnerTest, OutputWithNulBytesAndTenMegabytesIsKeptWhole)
{
    std::string bytes;
    bytes.reserve(10 * 1024 * 1024 + 16);
    for (size_t i = 0; bytes.size() < 10 * 1024 * 1024; ++i)
        bytes += std::string("line ") + std::to_string(i) + (i % 7 ? "\n" : std::string("\0\0|\n", 4));
    std::string path = dir.write("big.bin", bytes);
    std::string output;
    int exitCode = -1;
    ASSERT_TRUE(runner.RunProcess("cat \"" + path + "\"", "", output, exitCode, 0));
    EXPECT_EQ(output.size(), bytes.size());
    EXPECT_TRUE(output == bytes);
}

TEST_F(ProcessRunnerTest, ProgramReadingItsInputDoesNotHang)
{
    std::string output;
    int exitCode = -1;
    EXPECT_TRUE(runner.RunProcess("sh -c \"read line; echo got:$line; cat\"", "", output, exitCode, 0));
    EXPECT_EQ(output, "got:\n");
}

TEST_F(ProcessRunnerTest, RunsInTheGivenFolder)
{
    dir.write("here.txt", "found");
    std::string output;
    int exitCode = -1;
    EXPECT_TRUE(runner.RunProcess("cat here.txt", dir.str(), output, exitCode, 0));
    EXPECT_EQ(output, "found");
}

TEST_F(ProcessRunnerTest, EnvironmentEntriesReachTheChildOnly)
{
    testsupport::ScopedEnv base("TESSALY_BASE", std::string("base"));
    testsupport::ScopedEnv gone("TESSALY_GONE", std::string("still here"));
    std::string longValue(10000, 'v');
    std::vector<std::string> entries = {"TESSALY_NEW=%TESSALY_BASE%;more", "TESSALY_BASE=%TESSALY_BASE%:x",
                                        "TESSALY_GONE=", "no equals sign", "TESSALY_LONG=" + longValue,
                                        "TESSALY_UNSET=%TESSALY_NOT_SET%"};
    bool sawOwnChange = false;
    runner.SetMessagePump([&] {
        if (std::getenv("TESSALY_NEW") || std::string(std::getenv("TESSALY_BASE")) != "base")
            sawOwnChange = true;
    });
    std::string output;
    int exitCode = -1;
    ASSERT_TRUE(runner.RunProcessWithEnvironment(
        "sh -c \"echo $TESSALY_NEW; echo $TESSALY_BASE; echo ${TESSALY_GONE-unset}; echo $TESSALY_UNSET; "
        "echo ${#TESSALY_LONG}\"",
        "", entries, output, exitCode, 0, true));
    EXPECT_EQ(output, "base;more\nbase:x\nunset\n%TESSALY_NOT_SET%\n10000\n");
    EXPECT_FALSE(sawOwnChange);
    EXPECT_EQ(std::getenv("TESSALY_NEW"), nullptr);
    EXPECT_STREQ(std::getenv("TESSALY_BASE"), "base");
    EXPECT_STREQ(std::getenv("TESSALY_GONE"), "still here");
}

TEST(EnvironmentBlockTest, ExpandsReferencesThatAreSet)
{
    std::vector<std::string> block = {"A=1", "PATH=/bin"};
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {{"%A%", "1"},         {"x%A%y%A%", "x1y1"},    {"%PATH%:/opt", "/bin:/opt"},
                 {"%B%", "%B%"},       {"%B%A%", "%B1"},        {"50%", "50%"},
                 {"%%", "%%"},         {"%A", "%A"},            {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ExpandEnvironmentReferences(c.text, block), c.expanded) << c.text;
}

TEST_F(ProcessRunnerTest, ClosedOutputButStillRunningEndsWith259)
{
    // Short waits, all over long before the program ends: the code says it still runs.
    runner.SetWaitSchedule({10ms, 10ms, 10ms});
    std::string output;
    int exitCode = -1;
    EXPECT_FALSE(runner.RunProcess("sh -c \"echo bye; exec >/dev/null 2>&1; sleep 3\"", "", output, exitCode, 0));
    EXPECT_EQ(exitCode, kExitStillActive);
    EXPECT_EQ(output, "bye\n");
}

TEST_F(ProcessRunnerTest, ProgramEndingWithinTheWaitsGivesItsCode)
{
    runner.SetWaitSchedule({50ms, 100ms, 200ms, 400ms, 800ms});
    std::string output;
    int exitCode = -1;
    EXPECT_FALSE(runner.RunProcess("sh -c \"exec >/dev/null 2>&1; sleep 0.3; exit 5\"", "", output, exitCode, 0));
    EXPECT_EQ(exitCode, 5);
}

// The program closes its output, says so with a file, and ends only when a pump lets it
// through its gate. The read after a pump that saw the file sees the output's end, so a pump
// that sees it a second time runs during the waits for the exit.
TEST_F(ProcessRunnerTest, MessagesGoThroughWhileItWaitsForTheExit)
{
    testsupport::Gate gate(dir.file("gate"));
    const std::string closed = dir.file("closed");
    int sightings = 0;
    runner.SetMessagePump([&] {
        if (std::filesystem::exists(closed) && ++sightings == 2)
            gate.release();
    });
    // One long wait: the program's own end, not the schedule, ends the run.
    runner.SetWaitSchedule({std::chrono::minutes(1)});
    std::string output;
    int exitCode = -1;
    EXPECT_FALSE(runner.RunProcess("sh -c \"echo bye; exec >&- 2>&-; : > closed; read line < gate; exit 4\"",
                                   dir.str(), output, exitCode, 0));
    EXPECT_TRUE(gate.released());
    EXPECT_EQ(exitCode, 4);
    EXPECT_EQ(output, "bye\n");
}

// Messages the runner is told to hold stay queued, in their order, for as long as the run
// lasts, while the others go through; once it is over the loop is woken for them.
TEST_F(ProcessRunnerTest, HeldMessagesWaitForTheRunsEnd)
{
    platform::MessageQueue& queue = platform::MessageQueue::current();
    std::vector<std::pair<intptr_t, bool>> handled; // which message, and whether a tool ran
    queue.setThreadMessageHandler([&](const platform::Message& m) {
        handled.push_back({m.wParam, runner.IsRunning()});
        return 0;
    });
    bool woken = false;
    queue.setWakeCallback([&] { woken = true; });
    runner.SetHeldMessages([](const platform::Message& m) { return m.id == 0x40B; });
    runner.SetMessagePump([&] {
        woken = false;
        queue.processPending();
    });
    const platform::ThreadId self = platform::currentThreadId();
    const std::pair<unsigned, intptr_t> posts[] = {{0x40B, 1}, {0x8001, 2}, {0x40B, 3}};
    for (auto [id, n] : posts)
        ASSERT_TRUE(platform::postThreadMessage(self, id, n, 0));
    std::string output;
    int exitCode = -1;
    EXPECT_TRUE(runner.RunProcess("sh -c \"exec >&- 2>&-; sleep 0.1\"", "", output, exitCode, 0));
    EXPECT_EQ(handled, (std::vector<std::pair<intptr_t, bool>>{{2, true}}));
    EXPECT_TRUE(woken);
    queue.processPending();
    EXPECT_EQ(handled, (std::vector<std::pair<intptr_t, bool>>{{2, true}, {1, false}, {3, false}}));
    queue.setWakeCallback({});
    queue.setThreadMessageHandler({});
}

TEST_F(ProcessRunnerTest, StartFailureIsShownWithTheCommand)
{
    std::string output;
    int exitCode = -1;
    EXPECT_FALSE(runner.RunProcess("tessaly-missing-tool -c \"a b.c\"", dir.str(), output, exitCode, 0));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Error executing command : tessaly-missing-tool -c \"a b.c\"\n", 0), 0u);
}

TEST_F(ProcessRunnerTest, ExecuteCommandShowsCommandThenOutput)
{
    RecordingSink pane;
    EXPECT_EQ(runner.ExecuteCommand("sh -c \"echo main.c:3: error\"", "", pane), 1);
    ASSERT_EQ(pane.calls.size(), 2u);
    EXPECT_EQ(pane.calls[0], std::make_pair(std::string("Executing : sh -c \"echo main.c:3: error\""), false));
    EXPECT_EQ(pane.calls[1], std::make_pair(std::string("main.c:3: error\n"), false));

    RecordingSink failed;
    EXPECT_EQ(runner.ExecuteCommand("sh -c \"echo hidden; exit 2\"", "", failed), 0);
    ASSERT_EQ(failed.calls.size(), 1u);
}

TEST_F(ProcessRunnerTest, IsRunningWhileMessagesArePumped)
{
    bool runningInPump = false;
    runner.SetMessagePump([&] { runningInPump = runner.IsRunning(); });
    std::string output;
    int exitCode = -1;
    runner.RunProcess("sh -c \"sleep 0.1\"", "", output, exitCode, 0);
    EXPECT_TRUE(runningInPump);
    EXPECT_FALSE(runner.IsRunning());
}

} // namespace
