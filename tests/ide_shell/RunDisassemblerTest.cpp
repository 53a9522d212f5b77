// Running the disassembler on a HEX file in a folder with a blank: the command names the
// file whole, the Build pane shows it, the source comes back; a broken file gives no source
// (not even one an earlier run left).
#include "ide/build/IBuildOutputSink.h"
#include "ide/build/ProcessRunner.h"
#include "ide/shell/documents/RunDisassembler.h"
#include "platform/Process.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace ide;

namespace {

namespace fs = std::filesystem;

// Keeps every text the runner sends to the Build pane, in order, and drops the second argument, so
// a test can read the "Executing" line back.
class RecordingPane : public IBuildOutputSink {
public:
    void AddText(const std::string& text, bool) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// ljmp 0x0003; sjmp to itself.
constexpr const char* kProgram = ":0500000002000380FE78\n:00000001FF\n";

class RunDisassemblerTest : public ::testing::Test {
protected:
    // Puts the build tree's bin folder ahead of the inherited PATH, so the d52 that the runner
    // finds by name is the one just built.
    RunDisassemblerTest()
        : path_("PATH", (testsupport::binaryDir() / "bin").string() + ":" + std::getenv("PATH"))
    {
        // Message boxes are stored instead of shown, so a failed run's text can be printed by the
        // assertion in the first test.
        runner.SetMessageBox([this](const std::string& text) { messages.push_back(text); });
        // The folder name holds a blank, which is what the quoted command line must survive; it is
        // created before any test writes its HEX file into it.
        fs::create_directories(folder);
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv path_; // the d52 of the build tree, as beside the program
    // Members are initialised in declaration order, so dir already exists when folder takes its
    // path.
    fs::path folder = dir.path() / "my project";
    ProcessRunner runner;
    RecordingPane pane;
    std::vector<std::string> messages;
};

TEST_F(RunDisassemblerTest, WritesTheSourceBesideTheHexFile)
{
    const std::string hex = (folder / "_temp.hex").string();
    testsupport::writeFile(hex, kProgram);
    std::string output;
    // On failure the first message box text is printed, since it tells why the run stopped.
    ASSERT_TRUE(RunDisassembler(runner, pane, "", hex, output)) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(output, (folder / "_temp.d52").string());
    const std::string source = testsupport::readFile(output);
    EXPECT_NE(source.find("ljmp\tL0003"), std::string::npos) << source;
    ASSERT_FALSE(pane.lines.empty());
    EXPECT_NE(pane.lines[0].find("Executing : "), std::string::npos);
    // The command names the stem without ".hex" inside double quotes, so "my project" stays one
    // argument.
    EXPECT_NE(pane.lines[0].find("\"" + (folder / "_temp").string() + "\""), std::string::npos) << pane.lines[0];
}

TEST_F(RunDisassemblerTest, BrokenHexFileGivesNoSource)
{
    const std::string hex = (folder / "_temp.hex").string();
    // The same records as kProgram except for the last two digits of the first line, so the file
    // is read but rejected.
    testsupport::writeFile(hex, ":0500000002000380FE00\n:00000001FF\n");
    // A stale source from an earlier run; the test requires it to be gone, so a failure cannot
    // leave old output looking fresh.
    testsupport::writeFile((folder / "_temp.d52").string(), "left by an earlier run");
    std::string output;
    EXPECT_FALSE(RunDisassembler(runner, pane, "", hex, output));
    EXPECT_TRUE(output.empty());
    EXPECT_FALSE(fs::exists(folder / "_temp.d52"));
}

TEST(DisassemblerCommandLine, PrefersTheProgramBesideTheIde)
{
    testsupport::TempDir dir;
    const fs::path bin = dir.path() / "kit bin";
    fs::create_directories(bin);
    const std::string hex = (dir.path() / "a b" / "_temp.hex").string();

    // With no d52 in the bin folder, the bare name is used and left for PATH to resolve; the stem,
    // not the ".hex" path, is the last argument.
    std::vector<std::string> args = platform::splitCommandLine(DisassemblerCommandLine(bin.string(), hex));
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "d52");
    EXPECT_EQ(args[1], "-hd");
    EXPECT_EQ(args[2], (dir.path() / "a b" / "_temp").string());

    // The file only needs to exist to be preferred; it is never run.
    testsupport::writeFile((bin / "d52").string(), "");
    args = platform::splitCommandLine(DisassemblerCommandLine(bin.string(), hex));
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], (bin / "d52").string());
}

} // namespace
