/*
 * Exercises CTextBuffer's file side on real files in temporary folders. Loading either detects or
 * takes a line-end style, keeps other styles' CR and LF inside lines, and copes with 32 KB
 * read-block boundaries. Saving returns the same bytes or converts them to the asked style. Saves
 * must keep the target's mode, owner, group, inode and other names, and a failed load must leave
 * the buffer as it was. A failed or killed save must leave the old or the new text whole with no
 * temporary file. Tests that need root skip themselves; forked children hold the size limits and
 * kills.
 */
#include "ide/editor/CTextBuffer.h"

#include "EditorTestSupport.h"
#include "tests/common/SharedGroup.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ide;

namespace {

using namespace std::string_literals;
using testsupport::readFile;
using testsupport::TempDir;

// Runs of 'a' put a CR or LF at an exact offset, here a 32 KB read-block boundary.
std::string Filler(size_t n) { return std::string(n, 'a'); }

// Sorted names in the folder; saves expect only the target there, so any leftover temporary file
// shows up.
std::vector<std::string> FolderEntries(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct LoadCase {
    const char* name;
    std::string bytes;
    int style; // given to the load; -1 detects
    int loadedStyle;
    std::vector<std::string> lines;
};

// Every file loads into the lines it holds and saves back byte for byte, whatever stray
// CR or LF its lines carry and wherever the 32 KB read blocks split it.
TEST(CTextBufferFileTest, LoadsLinesAndSavesTheSameBytes)
{
    const size_t block = 32768;
    // Detection follows the first line end. "x\r\r\ny" starts with a CR followed by another CR, so
    // it loads as MAC and each CR ends a line, leaving "x", "" and "\ny". A given style is used as
    // is: UNIX on "a\r\nb" keeps the CR in "a\r". Filler(block - 1) puts a CR at the first block's
    // last byte.
    const LoadCase cases[] = {
        {"DOS", "ab\r\ncd\r\nef", -1, LINE_END_DOS, {"ab", "cd", "ef"}},
        {"UNIX", "ab\ncd\n", -1, LINE_END_UNIX, {"ab", "cd", ""}},
        {"MAC", "a\rb\r", -1, LINE_END_MAC, {"a", "b", ""}},
        {"no line end", "abc", -1, LINE_END_DOS, {"abc"}},
        {"empty", "", -1, LINE_END_DOS, {""}},
        {"only line ends", "\r\n\r\n", -1, LINE_END_DOS, {"", "", ""}},
        {"DOS with CR CR LF", "d\r\nx\r\r\ny\r\nz", -1, LINE_END_DOS, {"d", "x\r\r\ny", "z"}},
        {"CR CR LF first makes MAC", "x\r\r\ny", -1, LINE_END_MAC, {"x", "", "\ny"}},
        {"DOS with an LF-only line", "a\r\n\nb\r\n", -1, LINE_END_DOS, {"a", "\nb", ""}},
        {"UNIX with a CR at a line start", "a\n\rb\n", -1, LINE_END_UNIX, {"a", "\rb", ""}},
        {"MAC with CR LF", "a\rb\r\nc", -1, LINE_END_MAC, {"a", "b", "\nc"}},
        {"DOS with a lone CR", "a\r\nb\rc\r\n", -1, LINE_END_DOS, {"a", "b\rc", ""}},
        {"DOS with CR CR CR LF", "a\r\nb\r\r\r\nc", -1, LINE_END_DOS, {"a", "b\r\r", "c"}},
        {"DOS ending in CR CR LF", "a\r\nb\r\r\n", -1, LINE_END_DOS, {"a", "b\r\r\n"}},
        {"DOS ending in a lone CR", "a\r\nb\r", -1, LINE_END_DOS, {"a", "b\r"}},
        {"DOS with every stray kind", "a\r\nb\nc\rd\r\r\ne\n\r\r\n\r\nf", -1, LINE_END_DOS,
         {"a", "b\nc\rd\r\r\ne\n\r\r\n", "f"}},
        {"UNIX with CR CR LF", "a\nb\r\r\nc", -1, LINE_END_UNIX, {"a", "b\r\r", "c"}},
        {"MAC with LF LF", "a\rb\n\nc\r", -1, LINE_END_MAC, {"a", "b\n\nc", ""}},
        {"a NUL in a line", "x\0y\r\nz"s, -1, LINE_END_DOS, {"x\0y"s, "z"}},
        {"CR LF split by the first block", Filler(block - 1) + "\r\nb\r\n", -1, LINE_END_DOS,
         {Filler(block - 1), "b", ""}},
        {"CR LF split by a later block", "a\r\n" + Filler(2 * block - 4) + "\r\nb", -1, LINE_END_DOS,
         {"a", Filler(2 * block - 4), "b"}},
        {"MAC CR as the last byte of a block", Filler(block - 1) + "\rb\rc", -1, LINE_END_MAC,
         {Filler(block - 1), "b", "c"}},
        {"style given", "a\r\nb", LINE_END_UNIX, LINE_END_UNIX, {"a\r", "b"}},
    };
    for (const LoadCase& c : cases) {
        TempDir dir;
        std::string path = dir.write("file.txt", c.bytes);
        CTextBuffer buffer;
        ASSERT_TRUE(buffer.LoadFromFile(path, c.style)) << c.name;
        EXPECT_EQ(buffer.GetLineEndStyle(), c.loadedStyle) << c.name;
        EXPECT_EQ(Lines(buffer), c.lines) << c.name;
        EXPECT_FALSE(buffer.IsModified()) << c.name;

        std::string copy = dir.file("copy.txt");
        // Saving with -1 keeps the loaded style, so every row, with its stray CR, LF or NUL, must
        // come back byte for byte.
        ASSERT_TRUE(buffer.SaveToFile(copy, -1, true)) << c.name;
        EXPECT_EQ(readFile(copy), c.bytes) << c.name;
    }
}

TEST(CTextBufferFileTest, SavesInTheStyleAskedFor)
{
    TempDir dir;
    CTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromFile(dir.write("f", "a\r\nb\r\n")));
    const std::pair<int, std::string> cases[] = {
        {LINE_END_UNIX, "a\nb\n"}, {LINE_END_MAC, "a\rb\r"}, {LINE_END_DOS, "a\r\nb\r\n"}};
    for (const auto& [style, bytes] : cases) {
        ASSERT_TRUE(buffer.SaveToFile(dir.file("out"), style, true));
        EXPECT_EQ(readFile(dir.file("out")), bytes) << style;
    }
    // Saving in another style changes only the written bytes; the buffer keeps its loaded DOS
    // style.
    EXPECT_EQ(buffer.GetLineEndStyle(), LINE_END_DOS);
}

// Edited lines and the unedited ones around them come out alike, in any style.
TEST(CTextBufferFileTest, SavesEditedAndUneditedLinesAlike)
{
    TempDir dir;
    CTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromFile(dir.write("f", "a\r\nb\r\nc\r\nd\r\ne\r\nf")));
    int y, x;
    ASSERT_TRUE(buffer.InsertText(nullptr, 2, 0, "X", y, x));
    ASSERT_TRUE(buffer.InsertText(nullptr, 3, 1, "\r\n", y, x));
    ASSERT_TRUE(buffer.DeleteText(nullptr, 5, 1, 6, 0));
    const std::pair<int, std::string> cases[] = {
        {-1, "a\r\nb\r\nXc\r\nd\r\n\r\nef"}, {LINE_END_UNIX, "a\nb\nXc\nd\n\nef"}};
    for (const auto& [style, bytes] : cases) {
        ASSERT_TRUE(buffer.SaveToFile(dir.file("out"), style, true));
        EXPECT_EQ(readFile(dir.file("out")), bytes) << style;
    }
}

TEST(CTextBufferFileTest, LoadResetsTheViewsAndTheHistory)
{
    TempDir dir;
    CTextBuffer buffer;
    FakeView view;
    buffer.AttachView(&view);
    ASSERT_TRUE(buffer.ResetNew(LINE_END_UNIX));
    int y, x;
    ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, "old", y, x));
    view.notifications.clear();

    ASSERT_TRUE(buffer.LoadFromFile(dir.write("f", "new\n")));
    ASSERT_EQ(view.notifications.size(), 1u);
    EXPECT_EQ(view.notifications[0].flags, UPD_RESET);
    EXPECT_EQ(view.notifications[0].line, -1);
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_TRUE(buffer.IsInitialized());
    EXPECT_FALSE(buffer.IsReadOnly());
}

// A load that fails leaves the text that was there, and the views are not told anything.
TEST(CTextBufferFileTest, FailedLoadKeepsTheBuffer)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // Each path fails at a different stage: a missing file, a directory, a FIFO, and a file whose
    // read errors. In every case the edited text, its undo history and a silent view remain.
    const std::string paths[] = {
        dir.file("missing.txt"),
        dir.file("folder"),
        dir.file("fifo"), // no one writes to it: refused, not waited on
        "/proc/self/mem", // opens, but reading it fails
    };
    for (const std::string& path : paths) {
        CTextBuffer buffer;
        // "one\ntwo\n" loads into three lines, the last empty, and the insert turns the first into
        // "xone".
        ASSERT_TRUE(buffer.LoadFromFile(dir.write("good.txt", "one\ntwo\n")));
        int y, x;
        ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, "x", y, x));
        FakeView view;
        buffer.AttachView(&view);

        EXPECT_FALSE(buffer.LoadFromFile(path)) << path;
        EXPECT_EQ(Lines(buffer), (std::vector<std::string>{"xone", "two", ""})) << path;
        EXPECT_TRUE(buffer.CanUndo()) << path;
        EXPECT_TRUE(view.notifications.empty()) << path;
    }
}

TEST(CTextBufferFileTest, FileWithoutWritePermissionLoadsReadOnly)
{
    TempDir dir;
    std::string path = dir.write("f", "text");
    ::chmod(path.c_str(), 0444);
    CTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromFile(path));
    EXPECT_TRUE(buffer.IsReadOnly());
}

TEST(CTextBufferFileTest, SaveKeepsThePermissionsOfTheTarget)
{
    TempDir dir;
    std::string path = dir.write("run.sh", "#!/bin/sh\necho old\n");
    ::chmod(path.c_str(), 0754);
    CTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromFile(path));
    int y, x;
    ASSERT_TRUE(buffer.InsertText(nullptr, 1, 8, " new", y, x));

    ASSERT_TRUE(buffer.SaveToFile(path, -1, true));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0754u);
    EXPECT_EQ(readFile(path), "#!/bin/sh\necho old new\n");
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"run.sh"});
}

// Root (or anyone else who may write the folder) saving a user's file leaves it that user's:
// its owner can still read it afterwards.
TEST(CTextBufferFileTest, ASaveByRootLeavesTheFileItsOwnersAndGroups)
{
    // Runs only as root, which can hand the file to another owner and group and must not take them
    // over when saving.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to save a file of another user";
    TempDir dir;
    std::string path = dir.write("notes.c", "int old;\n");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0); // nobody:nogroup
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    CTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromFile(path));
    int y, x;
    ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, "//\n", y, x));

    ASSERT_TRUE(buffer.SaveToFile(path, -1, true));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(path), "//\nint old;\n");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"notes.c"});
}

struct MemberSaveCase {
    const char* name;
    bool closedFolder; // the group's folder takes no new files from the saver
    bool secondName;   // the file has another name beside it
};

class CTextBufferMemberSave : public ::testing::TestWithParam<MemberSaveCase> {};

// A member of the file's group saves another member's source: it stays the owner's file of
// the group with its permissions (the same file: its other names see the new text), also
// where the group's folder takes no new files from the saver; nothing is left beside it.
TEST_P(CTextBufferMemberSave, LeavesTheFileTheOwnersWithItsGroupAndMode)
{
    if (!testsupport::SharedGroup::available())
        GTEST_SKIP() << "needs root to make files of other users and run a save as one of them";
    const MemberSaveCase& c = GetParam();
    testsupport::SharedGroup group;
    const std::string path = group.file("delay.c", "int old;\n", c.closedFolder);
    const std::string other = group.folder(c.closedFolder) + "/delay-link.c";
    if (c.secondName) {
        // A hard link gives the file a second name in the same folder, and the save must reach it
        // too.
        ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    // Runs as the saving group member. It returns 1 if the load fails, the file loads read-only or
    // the insert fails. It returns 2 if the save fails or leaves the buffer modified, and 0
    // otherwise.
    const int status = group.runAsSaver([&] {
        CTextBuffer buffer;
        int y, x;
        if (!buffer.LoadFromFile(path) || buffer.IsReadOnly() || !buffer.InsertText(nullptr, 0, 0, "//\n", y, x))
            return 1;
        return buffer.SaveToFile(path, -1, true) && !buffer.IsModified() ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(path), "//\nint old;\n");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, testsupport::SharedGroup::kOwner);
    EXPECT_EQ(after.st_gid, testsupport::SharedGroup::kGroup);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // An unchanged inode shows the new text went into the same file, not a new file put in its
    // place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (c.secondName) {
        EXPECT_EQ(readFile(other), readFile(path));
    }
    // The folder holds just the file, or the file and its link: no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(group.folder(c.closedFolder)), {}),
              c.secondName ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CTextBufferMemberSave,
                         ::testing::Values(MemberSaveCase{"in the group's folder", false, false},
                                           MemberSaveCase{"in a folder closed to the saver", true, false},
                                           MemberSaveCase{"with a second name", false, true}),
                         testsupport::CaseName{});

// A write that fails half-way (the file size limit stops it) leaves the old file and no
// temporary file; the buffer stays modified.
TEST(CTextBufferFileTest, FailedWriteLeavesTheTargetAndNoTemporaryFile)
{
    TempDir dir;
    std::string path = dir.write("big.txt", "old contents\n");
    // The save runs in a forked child so the size limit and signal setting stay out of the test
    // process. The child returns 0 only if the save failed and the buffer is still modified.
    pid_t child = testsupport::forkChild([&] {
        CTextBuffer buffer;
        buffer.ResetNew(LINE_END_DOS);
        int y, x;
        // The 1 MB text is far past the 4096-byte limit set next. With SIGXFSZ ignored, the write
        // past the limit fails with an error instead of killing the child.
        buffer.InsertText(nullptr, 0, 0, std::string(1 << 20, 'z'), y, x);
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool saved = buffer.SaveToFile(path, -1, true);
        return !saved && buffer.IsModified() ? 0 : 1;
    });
    EXPECT_EQ(testsupport::waitChild(child), 0);
    EXPECT_EQ(readFile(path), "old contents\n");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"big.txt"});
}

TEST(CTextBufferFileTest, SaveIntoAMissingFolderFails)
{
    TempDir dir;
    CTextBuffer buffer;
    buffer.ResetNew(LINE_END_DOS);
    int y, x;
    buffer.InsertText(nullptr, 0, 0, "text", y, x);
    // The folder path does not exist, so the save fails and the buffer stays modified.
    EXPECT_FALSE(buffer.SaveToFile(dir.file("no/such/file.txt"), -1, true));
    EXPECT_TRUE(buffer.IsModified());
}

// However a save is killed, the target holds the old text or the new one, whole.
TEST(CTextBufferFileTest, SaveKilledMidwayLeavesOldOrNewFile)
{
    TempDir dir;
    // Both texts are 4 MB of filler plus "\r\nend" and differ in every filler byte, so any mix or
    // truncation is caught.
    std::string oldText = std::string(4 << 20, 'o') + "\r\nend";
    std::string path = dir.write("target.txt", oldText);
    std::string newText = std::string(4 << 20, 'n') + "\r\nend";
    // The child saves in an endless loop and is killed after 0, 5, 20 or 60 ms, landing at
    // different points of a save. Once a save has finished, the target may already hold the new
    // text, which also passes.
    for (int delayMs : {0, 5, 20, 60}) {
        pid_t child = testsupport::forkChild([&] {
            CTextBuffer buffer;
            buffer.ResetNew(LINE_END_DOS);
            int y, x;
            buffer.InsertText(nullptr, 0, 0, newText, y, x);
            for (;;)
                buffer.SaveToFile(path, -1, true);
            return 0;
        });
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        ::kill(child, SIGKILL);
        // waitChild reports a child killed by a signal as the negative signal number.
        EXPECT_EQ(testsupport::waitChild(child), -SIGKILL);
        std::string now = readFile(path);
        EXPECT_TRUE(now == oldText || now == newText) << "after " << delayMs << " ms: " << now.size() << " bytes";
    }
}

} // namespace
