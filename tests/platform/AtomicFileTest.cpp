#include "platform/AtomicFile.h"
#include "tests/common/TestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::readFile;
using testsupport::TempDir;

namespace {

size_t filesIn(const TempDir& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++n;
    return n;
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(AtomicFile, ReplacesWholeAndKeepsPermissions)
{
    TempDir dir;
    std::string target = dir.write("run.sh", std::string(100000, 'x'));
    chmod(target.c_str(), 0750);

    platform::AtomicFile file(target);
    ASSERT_TRUE(file.open());
    // Many small writes and one larger than the buffer, to cross its edge both ways.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(file.write("line\n"));
    std::string big(200000, 'b');
    ASSERT_TRUE(file.write(big));
    ASSERT_TRUE(file.commit());

    std::string expected;
    for (int i = 0; i < 1000; ++i)
        expected += "line\n";
    expected += big;
    EXPECT_EQ(readFile(target), expected);
    EXPECT_EQ(modeOf(target), 0750u);
    EXPECT_EQ(filesIn(dir), 1u) << "no temporary file is left behind";
}

TEST(AtomicFile, UncommittedWriteLeavesTargetAndNoTemporary)
{
    TempDir dir;
    std::string target = dir.write("a.txt", "old");
    {
        platform::AtomicFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("new"));
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(filesIn(dir), 1u);
}

TEST(AtomicFile, FolderThatCannotBeWrittenFailsWithText)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    std::string target = dir.write("ro/a.txt", "old");
    chmod(dir.file("ro").c_str(), 0555);
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(target, "new", &error));
    EXPECT_NE(error.find(dir.file("ro")), std::string::npos) << error;
    EXPECT_EQ(readFile(target), "old");
}

TEST(AtomicFile, MissingFolderFailsWithText)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(dir.file("missing/a.txt"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(filesIn(dir), 0u);
}

TEST(AtomicFile, WritesThroughALinkAndKeepsIt)
{
    TempDir dir;
    std::string real = dir.write("real.txt", "old");
    std::string link = dir.file("link.txt");
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(platform::writeFileAtomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(real), "new");
}

TEST(AtomicFile, KilledWriterLeavesOldOrNewWhole)
{
    TempDir dir;
    const std::string oldText(300000, 'o');
    const std::string newText(3000000, 'n');
    std::string target = dir.write("data.bin", oldText);
    for (int round = 0; round < 20; ++round) {
        pid_t pid = testsupport::forkChild([&] {
            for (;;)
                platform::writeFileAtomically(target, newText);
            return 0;
        });
        usleep(1000 * (1 + round % 7));
        kill(pid, SIGKILL);
        EXPECT_EQ(testsupport::waitChild(pid), -SIGKILL);
        std::string now = readFile(target);
        EXPECT_TRUE(now == oldText || now == newText) << "size " << now.size();
    }
    // The next save takes away the full-size copies that the killed ones left.
    ASSERT_TRUE(platform::writeFileAtomically(target, oldText));
    EXPECT_EQ(filesIn(dir), 1u);
}

TEST(AtomicFile, ASaveRemovesOnlyTheUnlockedLeftoversOfItsOwnTarget)
{
    TempDir dir;
    std::string target = dir.write("data.bin", "old");
    const std::vector<std::string> leftovers = {dir.write(".data.bin.Ab12Cd", "stale"), dir.write(".data.bin.zzzzzz", "stale")};
    // A save of another program still running holds its file locked.
    std::string running = dir.write(".data.bin.Live99", "being written");
    int fd = open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    // Names that only look alike, and a link named like a leftover.
    std::vector<std::string> kept = {running};
    for (const char* name : {".data.bin.short", ".data.bin.toolong1", ".data.bin.ab-12c", ".other.bin.Ab12Cd",
                             "data.bin.Ab12Cd", ".data.bin2.Ab12Cd"})
        kept.push_back(dir.write(name, "other"));
    std::string outside = dir.write("elsewhere/file", "not ours");
    kept.push_back(dir.file(".data.bin.Link00"));
    std::filesystem::create_symlink(outside, kept.back());

    ASSERT_TRUE(platform::writeFileAtomically(target, "new"));
    EXPECT_EQ(readFile(target), "new");
    for (const std::string& path : leftovers)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& path : kept)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
    EXPECT_EQ(readFile(outside), "not ours");
    close(fd);
}

} // namespace
