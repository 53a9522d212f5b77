// The script and the map as files: a save keeps the script's owner, group, permissions and
// hard links, never makes a deleted script anew, and nothing but a regular file is read.
#include "panel/CVarsMap.h"
#include "panel/PanelHelpers.h"
#include "panel/ReplaceFile.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace brevik;

using testsupport::readFile;
using testsupport::TempDir;

namespace {

const std::string kScript = "#!/bin/sh\nexport TZ=UTC # zone\nexport A=1\n";
const std::string kEdited = "#!/bin/sh\nexport TZ=CET # zone\nexport A=1\n";

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

class ScriptFileTest : public ::testing::Test {
protected:
    // Reads the script and sets TZ; the write's result.
    MapResult SetZone(const std::string& path, const std::function<void()>& beforeWrite = {})
    {
        std::vector<CVariable> variables;
        EXPECT_EQ(map.ReadScript(path, variables), MAP_DONE) << map.errorText;
        for (CVariable& v : variables)
            if (v.name == "TZ")
                v.SetValueFromVariant(std::string("CET"));
        if (beforeWrite)
            beforeWrite();
        return map.WriteScript(path, variables);
    }

    TempDir dir;
    CVarsMap map;
};

TEST_F(ScriptFileTest, ASaveKeepsOwnerGroupAndPermissions)
{
    const std::string path = dir.write("board-env.sh", kScript);
    ASSERT_EQ(::chmod(path.c_str(), 0754), 0);
    // Another owner and group, as a script of the board's own user (only root can hand it over).
    const bool otherOwner = ::geteuid() == 0 && ::chown(path.c_str(), 4321, 8765) == 0;
    const struct stat before = StatOf(path);
    // What a save killed before its rename left: the next save removes it.
    dir.write(".board-env.sh.k1ll3d", kEdited);

    ASSERT_EQ(SetZone(path), MAP_DONE) << map.errorText;
    EXPECT_EQ(readFile(path), kEdited);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0754u);
    if (otherOwner)
        EXPECT_EQ(after.st_uid, 4321u);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(ScriptFileTest, AScriptOfAnotherOwnerThatWeMayWriteKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the script to another user";
    // A shared folder and a script anybody may write, owned by root; the save runs as nobody,
    // who cannot give a new copy root's name: the script is written in place.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string path = dir.write("board-env.sh", kScript);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const struct stat before = StatOf(path);
    const pid_t child = testsupport::forkChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 10;
        CVarsMap m;
        std::vector<CVariable> variables;
        if (m.ReadScript(path, variables) != MAP_DONE)
            return 11;
        for (CVariable& v : variables)
            if (v.name == "TZ")
                v.SetValueFromVariant(std::string("CET"));
        return m.WriteScript(path, variables) == MAP_DONE ? 0 : 12;
    });
    ASSERT_EQ(testsupport::waitChild(child), 0);
    EXPECT_EQ(readFile(path), kEdited);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no copy left";
}

TEST_F(ScriptFileTest, AScriptWithSeveralNamesIsWrittenInPlace)
{
    const std::string path = dir.write("board-env.sh", kScript);
    const std::string other = dir.file("rcS.env");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    const struct stat before = StatOf(path);

    ASSERT_EQ(SetZone(path), MAP_DONE) << map.errorText;
    EXPECT_EQ(readFile(path), kEdited);
    EXPECT_EQ(readFile(other), kEdited) << "both names still name one file";
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    // The backup copy made before the write is gone once the write is whole.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    // A shorter text leaves no rest of the longer one behind it.
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(path, variables), MAP_DONE);
    for (CVariable& v : variables)
        if (v.name == "TZ")
            v.SetValueFromVariant(std::string("X"));
    ASSERT_EQ(map.WriteScript(path, variables), MAP_DONE) << map.errorText;
    EXPECT_EQ(readFile(other), "#!/bin/sh\nexport TZ=X # zone\nexport A=1\n");
}

TEST_F(ScriptFileTest, AScriptDeletedBeforeTheSaveIsNotMadeAnew)
{
    const std::string path = dir.write("board-env.sh", kScript);
    EXPECT_EQ(SetZone(path, [&] { std::filesystem::remove(path); }), MAP_FILE_MISSING);
    EXPECT_EQ(map.errorText, "Destination file doesn't exists.\nFull Path: " + path);
    EXPECT_FALSE(std::filesystem::exists(path));

    // Gone between the writer's read and its write: the reason, and still no new file.
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(path, kEdited, &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Pipes and devices are refused at once, never waited for. Each check runs in a child that
// an alarm ends, so that a read that blocks fails the test instead of holding it.
TEST_F(ScriptFileTest, OnlyRegularFilesAreReadAsScriptOrMap)
{
    const std::string fifo = dir.file("fifo.sh");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const pid_t child = testsupport::forkChild([&] {
            ::alarm(20);
            CVarsMap m;
            std::vector<CVariable> variables;
            const std::string refused = "Cannot open a file:\n" + path + "\nError description: It is not a regular file.";
            if (m.ReadScript(path, variables) != MAP_CANNOT_OPEN || m.errorText != refused)
                return 1;
            if (m.WriteScript(path, variables) != MAP_CANNOT_OPEN || m.errorText != refused)
                return 2;
            if (m.LoadMap(path) != MAP_CANNOT_OPEN || m.errorText != refused)
                return 3;
            return 0;
        });
        EXPECT_EQ(testsupport::waitChild(child), 0);
    }
}

TEST_F(ScriptFileTest, SaveAsCopiesOnlyIntoFiles)
{
    const std::string path = dir.write("board-env.sh", kScript);
    const std::string fifo = dir.file("fifo.sh");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = testsupport::forkChild([&] {
        ::alarm(20);
        if (CopyFileContents(fifo, path) != 0 || CopyFileContents(dir.file("copy.sh"), fifo) != 0)
            return 1;
        return CopyFileContents("/dev/null", path) == 0 ? 0 : 2;
    });
    EXPECT_EQ(testsupport::waitChild(child), 0);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is not replaced by a file";
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // Over an existing file with a second name, the copy goes into that file.
    const std::string target = dir.write("target.sh", "old\n");
    ASSERT_EQ(::link(target.c_str(), dir.file("target-link.sh").c_str()), 0);
    EXPECT_EQ(CopyFileContents(target, path), 1);
    EXPECT_EQ(readFile(dir.file("target-link.sh")), kScript);
}

} // namespace
