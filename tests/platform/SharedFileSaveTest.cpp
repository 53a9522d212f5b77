// Saves of another member's file in a shared group's folder, and of a file in a folder the
// saver may not write: the file stays the same file (owner, group, permissions, inode), the
// save works wherever the file itself may be written, and a save killed at any of its steps
// leaves the old text, the new one, or a whole copy of the new text that is offered.
#include "platform/AtomicFile.h"
#include "platform/Registry.h"
#include "platform/SaveCopy.h"

#include "tests/common/SharedGroup.h"
#include "tests/common/TestSupport.h"
#include "tests/common/TracedChild.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::readFile;
using testsupport::SharedGroup;

namespace {

using Keep = platform::AtomicFile::Keep;

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct SharedSaveCase {
    const char* name;
    bool closedFolder; // the group's folder takes no new files from the saver
    mode_t mode;       // of the owner's file
    bool secondName;   // the file has another name beside it
    const char* cause; // why the save fails; nullptr when it is saved
};

const SharedSaveCase kSharedSaveCases[] = {
    {"a group-writable file of another member", false, 0664, false, nullptr},
    {"a group-writable file of another member in a folder closed to the saver", true, 0664, false, nullptr},
    {"a group-writable program of another member", false, 0775, false, nullptr},
    {"a group-writable file of another member with a second name", false, 0664, true, nullptr},
    {"a file of another member that the group may only read", false, 0644, false, "Permission denied"},
    {"a file the group may only read in a closed folder", true, 0644, false, "Permission denied"},
};

class SharedFileSave : public ::testing::TestWithParam<SharedSaveCase> {
protected:
    void SetUp() override
    {
        if (!SharedGroup::available())
            GTEST_SKIP() << "needs root to make files of other users and run a save as one of them";
    }
    SharedGroup group;
};

} // namespace

TEST_P(SharedFileSave, KeepsTheFileItsOwnerGroupAndModeOrFailsLeavingIt)
{
    const SharedSaveCase& c = GetParam();
    const std::string path = group.file("notes.txt", "the old text\n", c.closedFolder, c.mode);
    const std::string other = group.folder(c.closedFolder) + "/notes-link.txt";
    if (c.secondName) {
        ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    }
    const struct stat before = StatOf(path);
    const std::string said = group.saverHome() + "/said.txt";

    const int status = group.runAsSaver([&] {
        std::string error;
        const bool saved = platform::writeFileAtomically(path, "the new text\n", Keep::SameFile, &error);
        testsupport::writeFile(said, error);
        return saved ? 0 : 1;
    });
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one of the saver's";
    if (c.cause) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(readFile(said), path + ": " + c.cause);
        EXPECT_EQ(readFile(path), "the old text\n");
    } else {
        EXPECT_EQ(status, 0) << readFile(said);
        EXPECT_EQ(readFile(path), "the new text\n");
    }
    if (c.secondName) {
        EXPECT_EQ(readFile(other), readFile(path));
    }
    std::vector<std::string> expected = {"notes.txt"};
    if (c.secondName)
        expected.insert(expected.begin(), "notes-link.txt");
    EXPECT_EQ(NamesIn(group.folder(c.closedFolder)), expected) << "no copy or temporary file is left";
    EXPECT_EQ(NamesIn(group.saverCache() + "/tessaly"), std::vector<std::string>{}) << "no copy is left in the cache";
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedFileSave, ::testing::ValuesIn(kSharedSaveCases), testsupport::CaseName{});

// The user's hive, shared in the group's folder: a save of another member keeps it the
// owner's, and a hive that could not be read whole keeps its text aside in a file of its own
// while the hive itself is written in place.
TEST(SharedHiveSave, KeepsTheOwnerAndWhatWasKeptAside)
{
    if (!SharedGroup::available())
        GTEST_SKIP() << "needs root to make files of other users and run a save as one of them";
    SharedGroup group;
    const std::string broken = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kit]\n\"good\"=\"yes\"\ngarbage here\n";
    const std::string hive = group.file("user.reg", broken);
    group.file("user.reg.lock", "", false, 0666);
    const struct stat before = StatOf(hive);
    testsupport::ScopedEnv user("TESSALY_USER_HIVE", hive);

    const int status = group.runAsSaver([&] {
        platform::reloadRegistry();
        auto key = platform::RegKey::open(platform::Hive::CurrentUser, "Software\\Kit");
        return key && key->writeDword("count", 3) == platform::kRegOk ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    const struct stat after = StatOf(hive);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_NE(readFile(hive).find("\"count\"=dword:00000003"), std::string::npos) << readFile(hive);
    std::vector<std::string> aside;
    for (const std::string& name : NamesIn(group.folder(false)))
        if (name.rfind("user.reg.broken-", 0) == 0)
            aside.push_back(group.folder(false) + "/" + name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), broken);
}

namespace {

struct KilledSaveCase {
    const char* name;
    bool closedFolder;
};

class KilledSharedSave : public ::testing::TestWithParam<KilledSaveCase> {
protected:
    void SetUp() override
    {
        if (!SharedGroup::available())
            GTEST_SKIP() << "needs root to make files of other users and run a save as one of them";
    }
    SharedGroup group;
};

std::string Text(const std::string& word)
{
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += word + " line " + std::to_string(i) + "\n";
    return text;
}

} // namespace

// Killed at random steps (system calls), the same ones every run: the file holds the old
// text whole, or the new one, or a whole copy of the new text is offered; nothing else is
// left, and the file is the owner's as before.
TEST_P(KilledSharedSave, LeavesTheOldTextTheNewOneOrAnOfferedCopy)
{
    const KilledSaveCase& c = GetParam();
    const std::string oldText = Text("old"), newText = Text("newer");
    const std::string path = group.file("notes.txt", oldText, c.closedFolder);
    const struct stat before = StatOf(path);
    testsupport::ScopedEnv cache("XDG_CACHE_HOME", group.saverCache()); // where the saver's copy is looked for
    auto save = [&] { return platform::writeFileAtomically(path, newText, Keep::SameFile) ? 0 : 1; };
    auto asSaver = [&] { return group.becomeSaver(); };

    int stops = 0;
    const testsupport::TracedRun whole = testsupport::runKilledAtStop(save, -1, &stops, asSaver);
    if (whole == testsupport::TracedRun::NoTracing)
        GTEST_SKIP() << "system calls cannot be traced here";
    ASSERT_EQ(readFile(path), newText);
    ASSERT_GT(stops, 20);

    std::mt19937 steps(45);
    std::uniform_int_distribution<int> step(0, stops);
    int offered = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        testsupport::writeFile(path, oldText); // in place: the owner's file still
        const int killAt = step(steps);
        int made = 0;
        testsupport::runKilledAtStop(save, killAt, &made, asSaver);
        SCOPED_TRACE("killed at step " + std::to_string(killAt) + " of " + std::to_string(stops));

        const platform::InterruptedSave left = platform::findInterruptedSave(path);
        const std::string now = readFile(path);
        EXPECT_FALSE(left.foreign);
        if (!left.copy.empty()) {
            ++offered;
            EXPECT_EQ(left.copy, c.closedFolder ? platform::saveCopyInCache(path) : platform::saveCopyBeside(path));
            EXPECT_EQ(platform::textOfSaveCopy(readFile(left.copy), path), newText);
        } else {
            EXPECT_TRUE(now == oldText || now == newText) << "a mix of " << now.size() << " bytes, and no copy";
        }
        const struct stat after = StatOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        std::vector<std::string> beside = {"notes.txt"};
        if (!left.copy.empty() && !c.closedFolder)
            beside.insert(beside.begin(), ".notes.txt.tessaly-save");
        EXPECT_EQ(NamesIn(group.folder(c.closedFolder)), beside);
        EXPECT_EQ(NamesIn(group.saverCache() + "/tessaly").size(), !left.copy.empty() && c.closedFolder ? 1u : 0u);

        // What the user does when offered the copy: finishes the save with it.
        if (!left.copy.empty()) {
            const int finished = group.runAsSaver([&] { return platform::finishInterruptedSave(path, nullptr) ? 0 : 1; });
            EXPECT_EQ(finished, 0);
            EXPECT_EQ(readFile(path), newText);
            EXPECT_TRUE(platform::findInterruptedSave(path).copy.empty());
        }
    }
    EXPECT_GT(offered, 0) << "no kill fell between the copy and the end of the write";
}

INSTANTIATE_TEST_SUITE_P(Folders, KilledSharedSave,
                         ::testing::Values(KilledSaveCase{"in the group's folder", false},
                                           KilledSaveCase{"in a folder closed to the saver", true}),
                         testsupport::CaseName{});
