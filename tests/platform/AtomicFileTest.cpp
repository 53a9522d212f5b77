#include "platform/AtomicFile.h"
#include "tests/common/TestSupport.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

struct OwnerCase {
    const char* what;
    uid_t owner; // of the file before the save
    gid_t group;
    mode_t mode;
    uid_t saver; // the user who saves, with these groups (the first one is theirs)
    std::vector<gid_t> saverGroups;
    uid_t ownerAfter;
    gid_t groupAfter;
    bool kept; // ownerKept()
};

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kBoardGroup = 4321; // a group of the board's users

// The new file is given the owner and group of the one it replaces where the saver may: root
// any, a user a group they belong to; else it is the saver's, and the save still happens.
TEST(AtomicFile, TheNewFileHasTheOwnerAndGroupOfTheOldWhereTheSaverMayGiveThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to other users";
    const OwnerCase cases[] = {
        {"root saves a file of nobody:nogroup", kNobody, kNogroup, 0640, 0, {0}, kNobody, kNogroup, true},
        {"root saves a set-user-ID program of nobody", kNobody, kNogroup, 04750, 0, {0}, kNobody, kNogroup, true},
        {"nobody saves root's file of a group of theirs", 0, kBoardGroup, 0666, kNobody, {kNogroup, kBoardGroup},
         kNobody, kBoardGroup, false},
        {"nobody saves root's file of a group not theirs", 0, kBoardGroup, 0666, kNobody, {kNogroup}, kNobody,
         kNogroup, false},
        {"nobody saves a file of their own", kNobody, kNogroup, 0600, kNobody, {kNogroup}, kNobody, kNogroup, true},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0); // anybody may make files beside it
        const std::string target = dir.write("board-env.sh", "old\n");
        ASSERT_EQ(chown(target.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        const pid_t child = testsupport::forkChild([&] {
            if (setgroups(c.saverGroups.size(), c.saverGroups.data()) != 0 || setgid(c.saverGroups.front()) != 0 ||
                setuid(c.saver) != 0)
                return 10;
            platform::AtomicFile file(target);
            if (!file.open() || !file.write("new\n") || !file.commit())
                return 11;
            return file.ownerKept() ? 0 : 1;
        });
        EXPECT_EQ(testsupport::waitChild(child), c.kept ? 0 : 1);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(readFile(target), "new\n");
        EXPECT_EQ(st.st_uid, c.ownerAfter);
        EXPECT_EQ(st.st_gid, c.groupAfter);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(filesIn(dir), 1u);
    }
}

// Replace::ExistingOnly puts the new file only where the old one still stands: a target
// deleted before the commit is not made anew, and nothing is left beside it.
TEST(AtomicFile, ACommitOverTheExistingFileOnlyNeverMakesADeletedOneAnew)
{
    using Replace = platform::AtomicFile::Replace;
    for (Replace how : {Replace::Any, Replace::ExistingOnly}) {
        for (bool deleted : {false, true}) {
            SCOPED_TRACE(std::string(how == Replace::Any ? "any" : "existing only") + (deleted ? ", deleted" : ""));
            TempDir dir;
            const std::string target = dir.write("a.txt", "old");
            platform::AtomicFile file(target);
            ASSERT_TRUE(file.open());
            ASSERT_TRUE(file.write("new"));
            if (deleted)
                std::filesystem::remove(target);
            const bool made = how == Replace::Any || !deleted;
            EXPECT_EQ(file.commit(how), made);
            if (made) {
                EXPECT_EQ(readFile(target), "new");
                EXPECT_EQ(filesIn(dir), 1u) << "the old file goes";
            } else {
                EXPECT_EQ(file.cause(), strerror(ENOENT));
                EXPECT_EQ(filesIn(dir), 0u);
            }
        }
    }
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
