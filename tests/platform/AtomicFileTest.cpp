#include "platform/AtomicFile.h"
#include "tests/common/TestSupport.h"

#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <iterator>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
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

    platform::AtomicFile file(target, platform::AtomicFile::Keep::SameFile);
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

using Keep = platform::AtomicFile::Keep;

struct OwnerCase {
    const char* what;
    Keep keep;
    uid_t owner; // of the file before the save
    gid_t group;
    mode_t mode;
    uid_t saver; // the user who saves, with these groups (the first one is theirs)
    std::vector<gid_t> saverGroups;
    uid_t ownerAfter;
    gid_t groupAfter;
    bool inPlace; // the text went into the old file itself
};

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kBoardGroup = 4321; // a group of the board's users

// A new file at the name (what a tool makes) has the owner and group of the old where the
// saver may give them: root any, a user a group they belong to; else it is the saver's, and
// the save still happens. A user's file saved stays that file: where the new one could not
// have its owner and group, the text goes into the old file itself.
TEST(AtomicFile, TheOwnerAndGroupOfTheOldFileStayWhereTheSaverMayGiveThemOrTheFileIsWrittenInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to other users";
    const OwnerCase cases[] = {
        {"root saves a file of nobody:nogroup", Keep::NewFile, kNobody, kNogroup, 0640, 0, {0}, kNobody, kNogroup, false},
        {"root saves a set-user-ID program of nobody", Keep::NewFile, kNobody, kNogroup, 04750, 0, {0}, kNobody,
         kNogroup, false},
        {"nobody saves root's file of a group of theirs", Keep::NewFile, 0, kBoardGroup, 0666, kNobody,
         {kNogroup, kBoardGroup}, kNobody, kBoardGroup, false},
        {"nobody saves root's file of a group not theirs", Keep::NewFile, 0, kBoardGroup, 0666, kNobody, {kNogroup},
         kNobody, kNogroup, false},
        {"nobody saves a file of their own", Keep::NewFile, kNobody, kNogroup, 0600, kNobody, {kNogroup}, kNobody,
         kNogroup, false},
        {"root saves a user's file of nobody:nogroup", Keep::SameFile, kNobody, kNogroup, 0640, 0, {0}, kNobody,
         kNogroup, false},
        {"root saves a user's set-user-ID program of nobody", Keep::SameFile, kNobody, kNogroup, 04750, 0, {0}, kNobody,
         kNogroup, false},
        {"nobody saves root's file of a group of theirs, as a user's file", Keep::SameFile, 0, kBoardGroup, 0666,
         kNobody, {kNogroup, kBoardGroup}, 0, kBoardGroup, true},
        {"nobody saves root's file of a group not theirs, as a user's file", Keep::SameFile, 0, kBoardGroup, 0666,
         kNobody, {kNogroup}, 0, kBoardGroup, true},
        {"nobody saves their own set-group-ID program of a group of theirs", Keep::SameFile, kNobody, kBoardGroup,
         02775, kNobody, {kNogroup, kBoardGroup}, kNobody, kBoardGroup, false},
        {"nobody saves a user's file of their own", Keep::SameFile, kNobody, kNogroup, 0600, kNobody, {kNogroup},
         kNobody, kNogroup, false},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0); // anybody may make files beside it
        const std::string target = dir.write("board-env.sh", "old\n");
        ASSERT_EQ(chown(target.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        struct stat before {};
        ASSERT_EQ(stat(target.c_str(), &before), 0);
        const pid_t child = testsupport::forkChild([&] {
            if (setgroups(c.saverGroups.size(), c.saverGroups.data()) != 0 || setgid(c.saverGroups.front()) != 0 ||
                setuid(c.saver) != 0)
                return 10;
            platform::AtomicFile file(target, c.keep);
            if (!file.open() || !file.write("new\n") || !file.commit())
                return 11;
            return 0;
        });
        EXPECT_EQ(testsupport::waitChild(child), 0);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(readFile(target), "new\n");
        EXPECT_EQ(st.st_uid, c.ownerAfter);
        EXPECT_EQ(st.st_gid, c.groupAfter);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_ino == before.st_ino, c.inPlace);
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
            platform::AtomicFile file(target, Keep::SameFile);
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

// In a child: from here on a call that sets the umask ends the process (SIGSYS).
bool ForbidSettingTheUmask()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_umask, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program {static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A new file gets what the umask leaves of rw-rw-rw-, and the save reads the umask without
// setting it: set even for a moment, the files other threads make meanwhile would get its
// value (0, so world-writable files) instead of the user's.
TEST(AtomicFile, ANewFileTakesTheUmaskWhichTheSaveNeverSets)
{
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(mask);
        TempDir dir;
        const std::string target = dir.file("new.txt");
        const pid_t child = testsupport::forkChild([&] {
            umask(mask);
            if (!ForbidSettingTheUmask())
                return 77;
            for (Keep keep : {Keep::SameFile, Keep::NewFile})
                if (!platform::writeFileAtomically(target + (keep == Keep::NewFile ? ".out" : ""), "new", keep))
                    return 1;
            return 0;
        });
        const int status = testsupport::waitChild(child);
        if (status == 77)
            GTEST_SKIP() << "no seccomp filter can be set here";
        ASSERT_EQ(status, 0) << "the save set the umask (SIGSYS is " << SIGSYS << ")";
        EXPECT_EQ(modeOf(target), 0666 & ~mask);
        EXPECT_EQ(modeOf(target + ".out"), 0666 & ~mask);
        EXPECT_EQ(readFile(target), "new");
    }
}

TEST(AtomicFile, UncommittedWriteLeavesTargetAndNoTemporary)
{
    TempDir dir;
    std::string target = dir.write("a.txt", "old");
    {
        platform::AtomicFile file(target, Keep::SameFile);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("new"));
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(filesIn(dir), 1u);
}

// A new file cannot be made where the folder takes none (a user's file there is written in
// place: see the saves of a shared group's files).
TEST(AtomicFile, ANewFileInAFolderThatCannotBeWrittenFailsWithText)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    std::string target = dir.write("ro/a.txt", "old");
    chmod(dir.file("ro").c_str(), 0555);
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(target, "new", Keep::NewFile, &error));
    EXPECT_NE(error.find(dir.file("ro")), std::string::npos) << error;
    EXPECT_EQ(readFile(target), "old");
}

TEST(AtomicFile, MissingFolderFailsWithText)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(dir.file("missing/a.txt"), "x", Keep::SameFile, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(filesIn(dir), 0u);
}

TEST(AtomicFile, WritesThroughALinkAndKeepsIt)
{
    TempDir dir;
    std::string real = dir.write("real.txt", "old");
    std::string link = dir.file("link.txt");
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(platform::writeFileAtomically(link, "new", Keep::SameFile));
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
                platform::writeFileAtomically(target, newText, Keep::SameFile);
            return 0;
        });
        usleep(1000 * (1 + round % 7));
        kill(pid, SIGKILL);
        EXPECT_EQ(testsupport::waitChild(pid), -SIGKILL);
        std::string now = readFile(target);
        EXPECT_TRUE(now == oldText || now == newText) << "size " << now.size();
    }
    // The next save takes away the full-size copies that the killed ones left.
    ASSERT_TRUE(platform::writeFileAtomically(target, oldText, Keep::SameFile));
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

    ASSERT_TRUE(platform::writeFileAtomically(target, "new", Keep::SameFile));
    EXPECT_EQ(readFile(target), "new");
    for (const std::string& path : leftovers)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& path : kept)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
    EXPECT_EQ(readFile(outside), "not ours");
    close(fd);
}

} // namespace
