// The file-size limit (ulimit -f) under a program that has made its writes fail instead of
// being ended: a save past the limit fails with the system's text and leaves the old file
// whole and no temporary file, while a program started from it still gets the default.
#include "platform/AtomicFile.h"
#include "platform/FileSizeLimit.h"
#include "tests/common/TestSupport.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using testsupport::readFile;
using testsupport::TempDir;

namespace {

constexpr rlim_t kLimit = 4096;

// In a forked child, before the program's own start: the system's default for the signal
// (which ends the process), then what every program does first, then the limit (the hard
// one kept, so that it can be lifted again).
void startLimited()
{
    ::signal(SIGXFSZ, SIG_DFL);
    platform::failWritesPastFileSizeLimit();
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = kLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

void liftLimit()
{
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

std::vector<std::string> namesIn(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct LimitCase {
    const char* name;
    // Writes past the limit into the target; the error text, empty when the save succeeded.
    std::function<std::string(const std::string& target)> save;
};

const LimitCase kLimitCases[] = {
    {"small writes that reach the disk at commit",
     [](const std::string& target) {
         platform::AtomicFile file(target, platform::AtomicFile::Keep::SameFile);
         if (!file.open())
             return "open: " + file.error();
         for (int i = 0; i < 2000; ++i)
             file.write("a line of the new text\n");
         return file.commit() ? std::string() : file.error();
     }},
    {"one write larger than the buffer",
     [](const std::string& target) {
         platform::AtomicFile file(target, platform::AtomicFile::Keep::SameFile);
         if (!file.open())
             return "open: " + file.error();
         if (file.write(std::string(1 << 20, 'n')) && file.commit())
             return std::string();
         return file.error();
     }},
    {"the whole-file writer",
     [](const std::string& target) {
         std::string error;
         return platform::writeFileAtomically(target, std::string(kLimit + 1, 'n'), platform::AtomicFile::Keep::SameFile,
                                              &error)
                    ? std::string()
                    : error;
     }},
};

class FileSizeLimitSave : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FileSizeLimitSave, FailsWithTheSystemsTextAndLeavesTheOldFileAlone)
{
    TempDir dir;
    const std::string old = "the old contents\n";
    const std::string target = dir.write("doc.txt", old);
    const TempDir out; // where the child leaves its error text
    const std::string said = out.file("said.txt");
    const pid_t child = testsupport::forkChild([&] {
        startLimited();
        const std::string error = GetParam().save(target);
        liftLimit();
        testsupport::writeFile(said, error);
        return 0;
    });
    ASSERT_EQ(testsupport::waitChild(child), 0) << "the limit ended the program";
    const std::string error = readFile(said);
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"doc.txt"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Writers, FileSizeLimitSave, ::testing::ValuesIn(kLimitCases), testsupport::CaseName{});

// A tool the program starts (a compiler that may not look at its write errors) must not
// inherit the failing writes: past the limit it ends by the signal, as it would on its own.
TEST(FileSizeLimit, AProgramStartedAfterwardsStillEndsByTheSignal)
{
    TempDir dir;
    const std::string out = dir.file("out.bin");
    const pid_t child = testsupport::forkChild([&] {
        startLimited();
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
            return 120;
        ::execl("/usr/bin/head", "head", "-c", "100000", "/dev/zero", static_cast<char*>(nullptr));
        return 121;
    });
    EXPECT_EQ(testsupport::waitChild(child), -SIGXFSZ);
}

} // namespace
