// File helpers on real files in a temporary folder: full paths worked out on the text,
// masks without regard to case, walks that do not follow folder links, whole copies.
#include "platform/FileHelpers.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testsupport::TempDir;

namespace {

struct FullPathCase {
    const char* path;
    const char* base;
    const char* expected;
};

class FullPath : public testing::TestWithParam<FullPathCase> {};

TEST_P(FullPath, IsWorkedOutOnTheText)
{
    EXPECT_EQ(fullPath(GetParam().path, GetParam().base), GetParam().expected);
}

// Each row joins a relative path to its base before folding the dots. For example, "../lib/x.asm"
// on "/proj/sub" becomes "/proj/sub/../lib/x.asm", and the ".." drops "sub", giving
// "/proj/lib/x.asm". A trailing slash on the base or the path is not kept, ".." at the root stays
// at "/", and an empty path stays empty even with a base.
INSTANTIATE_TEST_SUITE_P(Cases, FullPath,
                         testing::Values(FullPathCase{"/a/b/../c/./d.c", "", "/a/c/d.c"},
                                         FullPathCase{"src/main.c", "/proj", "/proj/src/main.c"},
                                         FullPathCase{"./main.c", "/proj/", "/proj/main.c"},
                                         FullPathCase{"../lib/x.asm", "/proj/sub", "/proj/lib/x.asm"},
                                         FullPathCase{"/a/b/", "", "/a/b"},
                                         FullPathCase{"/..", "", "/"},
                                         FullPathCase{"/", "", "/"},
                                         FullPathCase{"", "/proj", ""}));

// The real folder and the link to it exist on disk so that the result can be compared with what
// the file system would resolve.
TEST(FullPathCurrentFolder, RelativePathsStartAtTheCurrentFolderAndLinksStayInThePath)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "real");
    std::filesystem::create_directory_symlink(dir.path() / "real", dir.path() / "link");
    std::string cwd = std::filesystem::current_path().string();
    // With no base, the current folder is the start, and "a/.." cancels out.
    EXPECT_EQ(fullPath("a/../b.c"), cwd + "/b.c");
    // A relative base is itself put under the current folder.
    EXPECT_EQ(fullPath("rel", "sub"), cwd + "/sub/rel");
    // "link/.." is the folder holding the link, not the real folder's parent.
    EXPECT_EQ(fullPath(dir.str() + "/link/../x"), dir.str() + "/x");
    // The link's name is kept rather than replaced by "real".
    EXPECT_EQ(fullPath(dir.str() + "/link/f"), dir.str() + "/link/f");
}

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

class Mask : public testing::TestWithParam<MaskCase> {};

TEST_P(Mask, MatchesWithoutRegardToCase)
{
    // The streamed name and mask label a failing row.
    EXPECT_EQ(matchesMask(GetParam().name, GetParam().mask), GetParam().matches) << GetParam().name << " ~ " << GetParam().mask;
}

// The rows pin the rules. Case is ignored, so "MAIN.C" fits "*.c". "*.*" fits "Makefile", which
// has no dot. "?" takes exactly one character, so "ab.prj" and "" fail. "*" also fits an empty
// name. "aXbX" fails "a*b*c" because nothing is left for the last "c".
INSTANTIATE_TEST_SUITE_P(Cases, Mask,
                         testing::Values(MaskCase{"main.c", "*.c", true}, MaskCase{"MAIN.C", "*.c", true},
                                         MaskCase{"main.cpp", "*.c", false}, MaskCase{"Makefile", "*.*", true},
                                         MaskCase{"Makefile", "*", true}, MaskCase{"a.prj", "?.PRJ", true},
                                         MaskCase{"ab.prj", "?.prj", false}, MaskCase{"x.tar.gz", "*.gz", true},
                                         MaskCase{"aXbXc", "a*b*c", true}, MaskCase{"aXbX", "a*b*c", false},
                                         MaskCase{"", "*", true}, MaskCase{"", "?", false},
                                         MaskCase{"abc", "abc**", true}));

// Each test gets a fresh temporary folder, built by SetUp.
class FileHelpersTest : public testing::Test {
protected:
    // dir/b.C, dir/a.c, dir/notes.txt, dir/.hidden.c, dir/sub/z.c, dir/sub/deeper/y.c,
    // dir/folder.c/ (a folder), dir/loop -> dir (a link to a folder)
    void SetUp() override
    {
        // Each file holds its own name as text, so a copy or move can be traced to its source. For
        // example, notes.txt holds 9 bytes.
        for (const char* f : {"b.C", "a.c", "notes.txt", ".hidden.c", "sub/z.c", "sub/deeper/y.c"})
            dir.write(f, f);
        // The name "folder.c" fits "*.c", yet no search may return it, since it is a folder.
        std::filesystem::create_directory(dir.path() / "folder.c");
        // This link points back at the folder itself, so a walk that followed it would repeat its
        // entries without end.
        std::filesystem::create_directory_symlink(dir.path(), dir.path() / "loop");
    }
    std::string at(const std::string& name) const { return dir.file(name); }
    TempDir dir;
};

TEST_F(FileHelpersTest, FindingFilesMatchesMasksSkipsFoldersAndDoesNotFollowFolderLinks)
{
    // The hidden file is included, and "b.C" fits the lower-case mask.
    EXPECT_EQ(findFiles(dir.str(), "*.c"), (std::vector<std::string>{at(".hidden.c"), at("a.c"), at("b.C")}));
    // The files of a folder come before those of its subfolders, and "loop" adds nothing.
    EXPECT_EQ(findFilesRecursive(dir.str(), "*.C"),
              (std::vector<std::string>{at(".hidden.c"), at("a.c"), at("b.C"), at("sub/z.c"), at("sub/deeper/y.c")}));
    // A missing folder gives an empty list, not a failure.
    EXPECT_TRUE(findFiles(at("missing"), "*").empty());

    auto entries = listFolder(dir.str());
    auto loop = std::find_if(entries.begin(), entries.end(), [](const FolderEntry& e) { return e.name == "loop"; });
    ASSERT_NE(loop, entries.end());
    // The entry is marked as a link while its kind is that of what it leads to.
    EXPECT_TRUE(loop->link);
    EXPECT_EQ(loop->kind, FileKind::Folder);
    EXPECT_TRUE(entries.front().hidden); // ".hidden.c" sorts first
}

TEST_F(FileHelpersTest, InfoTellsKindReadOnlyHiddenAndSize)
{
    auto file = fileInfo(at("notes.txt"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, FileKind::File);
    // 9 is the length of the text "notes.txt" written by SetUp.
    EXPECT_EQ(file->size, 9u);
    EXPECT_FALSE(file->hidden);
    EXPECT_TRUE(fileInfo(at(".hidden.c"))->hidden);
    EXPECT_EQ(fileInfo(at("sub"))->kind, FileKind::Folder);
    EXPECT_FALSE(fileInfo(at("missing")));
    EXPECT_TRUE(isFile(at("a.c")));
    EXPECT_FALSE(isFile(at("sub")));
    // Unlike the walks, isFolder follows the link to the folder it names.
    EXPECT_TRUE(isFolder(at("loop")));
    EXPECT_FALSE(isFolder(at("a.c")));

    // setReadOnly reports success as a bool, and turning the flag on and then off again is seen by
    // fileInfo.
    ASSERT_TRUE(setReadOnly(at("a.c"), true));
    EXPECT_TRUE(fileInfo(at("a.c"))->readOnly);
    ASSERT_TRUE(setReadOnly(at("a.c"), false));
    EXPECT_FALSE(fileInfo(at("a.c"))->readOnly);
    EXPECT_FALSE(setReadOnly(at("missing"), false));
}

TEST_F(FileHelpersTest, CopyKeepsBytesAndPermissionsAndRefusesToOverwriteWhenAsked)
{
    ::chmod(at("a.c").c_str(), 0750);
    // copyFile returns an errno value, with 0 for success; the copy holds the three bytes "a.c".
    EXPECT_EQ(copyFile(at("a.c"), at("copy.c"), false), 0);
    EXPECT_EQ(testsupport::readFile(at("copy.c")), "a.c");
    struct stat st {};
    ::stat(at("copy.c").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0750u);

    // Without permission to overwrite, the existing target must stay untouched.
    EXPECT_EQ(copyFile(at("b.C"), at("copy.c"), false), EEXIST);
    EXPECT_EQ(testsupport::readFile(at("copy.c")), "a.c");
    EXPECT_EQ(copyFile(at("b.C"), at("copy.c"), true), 0);
    EXPECT_EQ(testsupport::readFile(at("copy.c")), "b.C");
    EXPECT_EQ(copyFile(at("missing"), at("x"), true), ENOENT);
    // A folder as source is refused with EISDIR, and no failed copy leaves "x" behind.
    EXPECT_EQ(copyFile(at("sub"), at("x"), true), EISDIR);
    EXPECT_FALSE(std::filesystem::exists(at("x")));
}

// What stands at a path that a reader of files is handed. The test holds the FIFO open for
// writing itself, so a helper that opened it would not hang the suite: it would just
// return a descriptor where it must refuse.
TEST_F(FileHelpersTest, OnlyARegularFileIsOpenedForReadingAndNothingElseIsWaitedOn)
{
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    // O_RDWR opens a FIFO without waiting for a reader, and O_NONBLOCK keeps this open from
    // blocking.
    const int writer = ::open(at("fifo").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // The link to a regular file is accepted, while the link to /dev/zero is refused as a
    // character device, so the kind comes from where the link leads.
    std::filesystem::create_symlink(at("a.c"), at("link.c"));
    std::filesystem::create_symlink("/dev/zero", at("zero"));
    struct Case {
        std::string path;
        int error; // 0: opened
        std::string refused; // what it is said to be, "" when nothing is named
    };
    for (const Case& c : {Case{at("a.c"), 0, ""}, Case{at("link.c"), 0, ""},
                          Case{at("fifo"), EINVAL, "a named pipe (FIFO)"}, Case{"/dev/null", EINVAL, "a character device"},
                          Case{at("zero"), EINVAL, "a character device"}, Case{at("sub"), EISDIR, "a folder"},
                          Case{at("missing"), ENOENT, ""}}) {
        SCOPED_TRACE(c.path);
        // errno is cleared so that the check below can only see what this call set.
        errno = 0;
        // refused is an out-parameter that stays "" on success and when the path is missing.
        const char* refused = "";
        const int fd = openFileForReading(c.path, &refused);
        EXPECT_EQ(refused, c.refused);
        if (c.error == 0) {
            ASSERT_GE(fd, 0);
            char bytes[8] {};
            // 3 is the byte count of "a.c", the contents of both a.c and the link to it.
            EXPECT_EQ(::read(fd, bytes, sizeof bytes), 3); // no O_NONBLOCK left behind to matter
            EXPECT_EQ((::fcntl(fd, F_GETFL) & O_NONBLOCK), 0);
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(errno, c.error);
        }
    }
    // copyFile refuses a FIFO with the same EINVAL.
    EXPECT_EQ(copyFile(at("fifo"), at("x"), true), EINVAL);
    EXPECT_FALSE(std::filesystem::exists(at("x")));
    ::close(writer);
}

// Only a link at the name itself counts, and it is named by where it leads, however it is
// written: relative to its own folder, absolute, to nothing yet.
TEST_F(FileHelpersTest, ALinkAtTheNameIsToldWithWhereItLeads)
{
    // A relative link resolves against its own folder: "sub" plus "../a.c" gives dir/a.c.
    std::filesystem::create_symlink("../a.c", at("sub/up.c"));
    std::filesystem::create_symlink(at("notes.txt"), at("absolute.txt"));
    // A dangling target is still folded, so "gone/./x.map" is reported as dir/gone/x.map.
    std::filesystem::create_symlink("gone/./x.map", at("dangling.map"));
    struct Case {
        std::string path;
        std::optional<std::string> leadsTo;
    } cases[] = {
        {at("sub/up.c"), at("a.c")},
        {at("absolute.txt"), at("notes.txt")},
        {at("dangling.map"), at("gone/x.map")},
        {at("a.c"), std::nullopt},
        {at("missing"), std::nullopt},
        {at("loop/a.c"), std::nullopt}, // a folder of its path is the link
        {at("loop"), dir.str()},
    };
    // The link "loop" is reported as the folder path with no trailing slash.
    for (const Case& c : cases)
        EXPECT_EQ(symbolicLinkTarget(c.path), c.leadsTo) << c.path;
}

TEST_F(FileHelpersTest, MoveRenamesAndReplacesOnlyWhenAsked)
{
    // moveFile uses the same errno convention as copyFile, and a refused move leaves the source in
    // place.
    EXPECT_EQ(moveFile(at("a.c"), at("b.C"), false), EEXIST);
    EXPECT_TRUE(isFile(at("a.c")));
    EXPECT_EQ(moveFile(at("a.c"), at("b.C"), true), 0);
    EXPECT_FALSE(std::filesystem::exists(at("a.c")));
    EXPECT_EQ(testsupport::readFile(at("b.C")), "a.c");
    // A move may change both the folder and the extension.
    EXPECT_EQ(moveFile(at("notes.txt"), at("sub/notes.asm"), false), 0);
    EXPECT_EQ(moveFile(at("missing"), at("y"), true), ENOENT);
}

} // namespace
