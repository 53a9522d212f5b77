// The loader program hexload and the disassembler d52 handed a path that is no HEX file: a
// device that never ends, a named pipe nobody writes, a folder. Each ends at once with a
// message that names the path and says what it is, and d52 leaves no output behind.
#include "contracts/DisassemblerCommand.h"
#include "tests/common/TestSupport.h"
#include "tests/outside/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using outsidetest::Quoted;
using outsidetest::RunProgram;

struct PathCase {
    const char* name;
    const char* program; // "hexload" or "d52"
    const char* kind;    // "device", "fifo" or "folder"
    const char* says;
};

class ProgramOnPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(ProgramOnPath, EndsAtOnceSayingWhatThePathIs)
{
    const PathCase& c = GetParam();
    testsupport::TempDir dir;
    const std::string base = dir.file("prog");
    const std::string path = base + kDisassemblerInputExtension;
    const std::string kind = c.kind;
    if (kind == "device")
        fs::create_symlink("/dev/zero", path);
    else if (kind == "fifo")
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else
        fs::create_directory(path);

    const std::string program = (testsupport::binaryDir() / "bin" / c.program).string();
    const std::string command = std::string(c.program) == "d52"
                                    ? Quoted(program) + " " + kDisassemblerOptions + " " + Quoted(base)
                                    : Quoted(program) + " 5 19200 " + Quoted(path);
    const outsidetest::RunResult run = RunProgram(command, dir.str());
    ASSERT_TRUE(run.started) << run.output;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(path + ": " + c.says), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(base + kDisassemblerOutputExtension));
}

const PathCase kCases[] = {
    {"hexload_device", "hexload", "device", "it is a character device, not a file"},
    {"hexload_fifo", "hexload", "fifo", "it is a named pipe (FIFO), not a file"},
    {"hexload_folder", "hexload", "folder", "it is a folder, not a file"},
    {"d52_device", "d52", "device", "it is a character device, not a file"},
    {"d52_fifo", "d52", "fifo", "it is a named pipe (FIFO), not a file"},
    {"d52_folder", "d52", "folder", "it is a folder, not a file"},
};

INSTANTIATE_TEST_SUITE_P(Programs, ProgramOnPath, ::testing::ValuesIn(kCases), testsupport::CaseName{});

} // namespace
