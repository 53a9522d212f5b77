// The script and the map as files: a save keeps the script's owner, group, permissions, hard
// links and symbolic links, never makes a deleted script anew, and nothing but a regular file
// is read.
#include "panel/CVarsMap.h"
#include "panel/PanelHelpers.h"
#include "panel/ReplaceFile.h"

#include "tests/common/SharedGroup.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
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

// A member of the script's group saves it where the group's folder takes no new files from
// them, opened as it is or through a link in a folder of their own: the script is written in
// place (a whole copy of the new text in the saver's cache first), stays the owner's file,
// and neither the folder nor the cache keeps anything.
TEST_F(ScriptFileTest, AScriptInAFolderClosedToTheSaverIsSavedInPlace)
{
    if (!testsupport::SharedGroup::available())
        GTEST_SKIP() << "needs root to make files of other users and run a save as one of them";
    testsupport::SharedGroup group;
    const std::string path = group.file("board-env.sh", kScript, true);
    const std::string link = group.saverHome() + "/board-env.sh";
    std::filesystem::create_symlink(path, link);
    for (const std::string& opened : {path, link}) {
        SCOPED_TRACE(opened);
        testsupport::writeFile(path, kScript);
        const struct stat before = StatOf(path);
        const int status = group.runAsSaver([&] {
            CVarsMap m;
            std::vector<CVariable> variables;
            if (m.ReadScript(opened, variables) != MAP_DONE)
                return 11;
            for (CVariable& v : variables)
                if (v.name == "TZ")
                    v.SetValueFromVariant(std::string("CET"));
            if (m.WriteScript(opened, variables) != MAP_DONE) {
                testsupport::writeFile(group.saverHome() + "/said.txt", m.errorText);
                return 12;
            }
            return 0;
        });
        ASSERT_EQ(status, 0) << readFile(group.saverHome() + "/said.txt");
        EXPECT_EQ(readFile(path), kEdited);
        const struct stat after = StatOf(path);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(group.folder(true)), {}), 1);
        EXPECT_TRUE(std::filesystem::is_empty(group.saverCache() + "/tessaly"));
    }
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

// A script opened through a symbolic link (a board's /etc/profile.d entry pointing into the
// project, say) is written where the link points; the link stays a link.
TEST_F(ScriptFileTest, AScriptReachedThroughALinkIsWrittenWhereTheLinkPoints)
{
    const std::string real = dir.write("project/board-env.sh", kScript);
    const std::string link = dir.file("board-env.sh");
    std::filesystem::create_symlink(real, link);

    ASSERT_EQ(SetZone(link), MAP_DONE) << map.errorText;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), real);
    EXPECT_EQ(readFile(real), kEdited);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("project")), {}), 1);
}

namespace {

// What stands at a name, enough to tell whether it was touched: its kind and inode, and the
// bytes of a file or the target of a link.
std::string Identity(const std::string& name)
{
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0)
        return "nothing";
    std::string what = std::to_string(st.st_mode & S_IFMT) + " " + std::to_string(st.st_ino);
    if (S_ISREG(st.st_mode))
        what += " " + readFile(name);
    if (S_ISLNK(st.st_mode))
        what += " -> " + std::filesystem::read_symlink(name).string();
    return what;
}

} // namespace

// Whatever stands at the name of the copy an in-place save makes, if no save made it, stops
// that save with a message naming it (and where a link there leads), is never offered as a
// copy to put back, and is left as it was, and so is the file a link leads to; a save by
// rename goes on beside it. A pipe there is held open for writing by the
// test, so that a save that opened it would not wait for a writer but be seen to touch it.
TEST_F(ScriptFileTest, WhatNoSaveMadeAtTheCopysNameIsLeftAlone)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& name, const std::string& folder)> make;
        const char* leadsTo = nullptr; // for a link: where it leads, in its folder
    } cases[] = {
        {"a named pipe", [](const std::string& name, const std::string&) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
        {"a link to another script",
         [](const std::string& name, const std::string& folder) {
             testsupport::writeFile(folder + "/other.sh", "export OTHER=1\n");
             std::filesystem::create_symlink(folder + "/other.sh", name);
         },
         "other.sh"},
        {"a link to nothing", [](const std::string& name, const std::string&) { std::filesystem::create_symlink("gone", name); },
         "gone"},
        {"a folder", [](const std::string& name, const std::string&) { std::filesystem::create_directory(name); }},
        {"an unrelated file with a second name",
         [](const std::string& name, const std::string& folder) {
             testsupport::writeFile(folder + "/notes.txt", "33 bytes of something unrelated\n");
             std::filesystem::create_hard_link(folder + "/notes.txt", name);
         }},
        {"a file without the mark", [](const std::string& name, const std::string&) { testsupport::writeFile(name, kEdited); }},
        {"a marked copy with a second name",
         [](const std::string& name, const std::string& folder) {
             testsupport::writeFile(folder + "/kept", platform::saveCopyBytes(kEdited, folder + "/board-env.sh"));
             std::filesystem::create_hard_link(folder + "/kept", name);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir.file(c.what);
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/board-env.sh";
        testsupport::writeFile(path, kScript);
        const std::string link = folder + "/rcS.env";
        ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
        const std::string name = platform::saveCopyBeside(path);
        c.make(name, folder);
        const int writer = ::open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        const bool holdsPipe = writer >= 0 && S_ISFIFO(StatOf(name).st_mode);
        if (writer >= 0 && !holdsPipe)
            ::close(writer);
        const std::string before = Identity(name);

        EXPECT_EQ(SetZone(path), MAP_CANNOT_OPEN);
        EXPECT_NE(map.errorText.find(name + " is not a copy Brevik made of the script"), std::string::npos)
            << map.errorText;
        if (c.leadsTo)
            EXPECT_NE(map.errorText.find("(a symbolic link to " + folder + "/" + c.leadsTo + ")"), std::string::npos)
                << map.errorText;
        EXPECT_EQ(readFile(path), kScript);
        EXPECT_EQ(readFile(link), kScript);

        std::string notOurs, error;
        EXPECT_EQ(FindInterruptedSave(path, &notOurs), "");
        EXPECT_EQ(notOurs.rfind(name + " is not a copy Brevik made of the script", 0), 0u) << notOurs;
        EXPECT_FALSE(FinishInterruptedSave(path, &error));
        EXPECT_EQ(error, notOurs);
        EXPECT_EQ(readFile(path), kScript);

        // With one name the script is replaced by a rename, and the copy's name is not needed.
        ASSERT_EQ(::unlink(link.c_str()), 0);
        EXPECT_EQ(SetZone(path), MAP_DONE) << map.errorText;
        EXPECT_EQ(readFile(path), kEdited);
        EXPECT_EQ(Identity(name), before);
        if (c.leadsTo && std::string(c.leadsTo) == "other.sh")
            EXPECT_EQ(readFile(folder + "/other.sh"), "export OTHER=1\n");
        if (c.leadsTo && std::string(c.leadsTo) == "gone")
            EXPECT_FALSE(std::filesystem::exists(folder + "/gone"));
        if (holdsPipe)
            ::close(writer);
    }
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
