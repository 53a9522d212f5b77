/*
 * Tests the path and file helpers of the IDE settings: relative paths and their inverse
 * CombinePath, folder containment judged on real paths, joining without folding "..", splitting
 * names and extensions, delimited text, existence checks, folder creation, modification times,
 * recursive search, program subfolders and error texts. Paths are '/'-separated, and names compare
 * exactly unless a test says case is ignored. The file system tests work inside a TempDir, owned
 * by the FileSystemHelpers fixture or by the test itself.
 */
#include "ide/settings/IdeStrings.h"
#include "ide/settings/PathHelpers.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace ide;

using testsupport::TempDir;

struct RelativeCase {
    const char* base;
    const char* target;
    const char* expected;
};

class MakeRelativePathTest : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(MakeRelativePathTest, GivesThePathFromBaseToTarget)
{
    const RelativeCase& c = GetParam();
    EXPECT_EQ(MakeRelativePath(c.base, c.target), c.expected) << c.base << " -> " << c.target;
}

// Paths are compared whole folder by folder, so "/Proj" shares no folder with "/Project"; a
// trailing '/' on the base is ignored, and equal paths give ".".
INSTANTIATE_TEST_SUITE_P(Cases, MakeRelativePathTest,
                         ::testing::Values(RelativeCase{"/Proj", "/Proj", "."},
                                           RelativeCase{"/Proj/", "/Proj", "."},
                                           RelativeCase{"/Proj", "/Proj/Src", "Src"},         // case kept
                                           RelativeCase{"/Proj/sub", "/Proj", ".."},
                                           RelativeCase{"/Proj", "/Other", "../Other"},
                                           RelativeCase{"/Proj", "/Project", "../Project"},   // not a common folder
                                           RelativeCase{"/Proj", "/ProjX", "../ProjX"},
                                           RelativeCase{"/a/b", "/a/c/d", "../c/d"},
                                           RelativeCase{"/", "/src", "src"},                  // the root folder
                                           RelativeCase{"/", "/src/io.c", "src/io.c"},
                                           RelativeCase{"/a/b", "/", "../.."},
                                           RelativeCase{"/proj", "/Proj", "../Proj"},         // names compare exactly
                                           RelativeCase{"/proj", "lib/x", "lib/x"}));          // not absolute: unchanged

TEST(CombinePath, JoinsRelativePathsAndKeepsFullOnes)
{
    // An absolute second path ignores the folder but is still normalised, so "/./Lib/../Lib/x.c"
    // folds to "/Lib/x.c".
    EXPECT_EQ(CombinePath("/Proj/", "/Lib/x.c"), "/Lib/x.c");
    EXPECT_EQ(CombinePath("/Proj/", "/./Lib/../Lib/x.c"), "/Lib/x.c");
    // A relative path is joined with or without a trailing '/' on the folder, and "." and ".."
    // steps are folded while the case is kept.
    EXPECT_EQ(CombinePath("/Proj", "./main.c"), "/Proj/main.c");
    EXPECT_EQ(CombinePath("/Proj/", "../LIB/x.asm"), "/LIB/x.asm");
    EXPECT_EQ(CombinePath("/Proj/src", "io.c"), "/Proj/src/io.c");
}

TEST(CombinePath, IsTheWayBackFromMakeRelativePath)
{
    // From "/Proj/sub", "/Proj" becomes ".." and "/Other/Deep/er" becomes "../../Other/Deep/er";
    // combining each with the base gives the target back.
    for (const char* target : {"/Proj/Src", "/Other/Deep/er", "/Proj"}) {
        std::string rel = MakeRelativePath("/Proj/sub", target);
        EXPECT_EQ(CombinePath("/Proj/sub", rel), target) << rel;
    }
}

TEST(LiesInFolder, OnlyBelowTheFolder)
{
    struct Case {
        const char* file;
        const char* folder;
        bool inside;
    };
    // Without links ".." is folded before the check: "/p/bin/../blinky.hex" stays inside and
    // "/p/../out" leaves. "/p2" is not inside "/p", and the folder is not inside itself.
    const Case cases[] = {
        {"/p/blinky.hex", "/p", true},
        {"/p/blinky.hex", "/p/", true},
        {"/p/bin/blinky.hex", "/p", true},
        {"/p/bin/../blinky.hex", "/p", true},
        {"/p/../out/blinky.hex", "/p", false},
        {"/out/blinky.hex", "/p", false},
        {"/p2/blinky.hex", "/p", false},
        {"/p", "/p", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiesInFolder(c.file, c.folder), c.inside) << c.file << " in " << c.folder;
}

// Where a file lies is where the system writes it: links in its path are followed, those of
// the folder too, and a ".." steps up from where the links before it lead.
TEST(LiesInFolder, JudgesTheRealPathsOfLinks)
{
    TempDir dir;
    namespace fs = std::filesystem;
    const std::string proj = dir.file("proj"), mine = dir.file("mine");
    dir.write("proj/main.c", "");
    dir.write("mine/important.c", "");
    fs::create_directories(dir.file("proj/src"));
    // linkdir sits in proj but leads to mine, which lies outside it.
    fs::create_directory_symlink(mine, dir.file("proj/linkdir"));
    // inner leads to a folder that is itself inside proj.
    fs::create_directory_symlink(dir.file("proj/src"), dir.file("proj/inner"));
    fs::create_symlink(dir.file("mine/important.c"), dir.file("proj/linked.c"));
    // alias is a second path to proj, for checks from both sides.
    fs::create_directory_symlink(proj, dir.file("alias"));
    fs::create_directories(dir.file("mine/sub"));
    // subdir leads to mine/sub, so a ".." after it reaches mine, not proj.
    fs::create_directory_symlink(dir.file("mine/sub"), dir.file("proj/subdir"));
    // The link points at a file that does not exist yet, in mine; writing through it would create
    // that file outside proj.
    fs::create_symlink(dir.file("mine/none.lst"), dir.file("proj/dangling.lst"));
    // The relative target resolves from the link's own folder, proj, so this link leads to
    // dangling.lst and from there into mine.
    fs::create_symlink("dangling.lst", dir.file("proj/chained.lst"));
    struct Case {
        const char* name;
        std::string file, folder;
        bool inside;
    } cases[] = {
        {"a file through a link that leads out", proj + "/linkdir/important.c", proj, false},
        {"a file not yet made through a link that leads out", proj + "/linkdir/new/x.rel", proj, false},
        {"a file that is a link leading out", proj + "/linked.c", proj, false},
        {"a link that stays inside", proj + "/inner/x.rel", proj, true},
        {"the folder reached through a link", proj + "/main.c", dir.file("alias"), true},
        {"the file reached through a link to the folder", dir.file("alias/main.c"), proj, true},
        {"a .. after a link, from where the link leads", proj + "/linkdir/../main.c", proj, false},
        {"a .. after a link to a folder below the user's", proj + "/subdir/../blinky.hex", proj, false},
        {"a .. after a link that stays inside", proj + "/inner/../main.c", proj, true},
        {"a link to no file yet, which writing it would make", proj + "/dangling.lst", proj, false},
        {"a link to a link to no file yet", proj + "/chained.lst", proj, false},
        {"a file of the folder a link leads to", mine + "/important.c", proj + "/linkdir", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiesInFolder(c.file, c.folder), c.inside) << c.name;
}

// The path a program started in the folder opens, untouched where the system would read it
// otherwise than its text: only "." steps go.
TEST(PathFromFolder, JoinsWithoutFoldingDotDot)
{
    struct Case {
        const char* folder;
        const char* path;
        const char* joined;
    };
    // A relative path is joined with one '/' between, and "./" steps are dropped while "../"
    // stays. An absolute path ignores the folder and only loses its "." steps.
    const Case cases[] = {
        {"/p/", "blinky.hex", "/p/blinky.hex"},
        {"/p", "blinky.hex", "/p/blinky.hex"},
        {"/p/", "./linkdir/../blinky.hex", "/p/linkdir/../blinky.hex"},
        {"/p/", "../out/blinky.hex", "/p/../out/blinky.hex"},
        {"/p/", "/out/./blinky.hex", "/out/blinky.hex"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathFromFolder(c.folder, c.path), c.joined) << c.folder << " + " << c.path;
}

TEST(PathParts, SplitFolderNameAndExtension)
{
    // The folder keeps its trailing '/' and is empty for a bare name. The base name drops only the
    // last extension, so "lcd.test.bas" keeps "lcd.test".
    EXPECT_EQ(GetFileFolder("/a/b.c"), "/a/");
    EXPECT_EQ(GetFileFolder("b.c"), "");
    EXPECT_EQ(GetFileNameWithExt("/a/b.c"), "b.c");
    EXPECT_EQ(GetFileBaseName("/a/b.c"), "b");
    EXPECT_EQ(GetFileBaseName("/a.d/b"), "b");
    EXPECT_EQ(GetFileNameWithExt("/a/lcd.test.bas"), "lcd.test.bas");
    EXPECT_EQ(GetFileBaseName("/a/lcd.test.bas"), "lcd.test");
}

// The extension is the file name's: a dot of a folder, a name without a dot and a name that
// ends with its dot all have none.
TEST(PathParts, TheExtensionIsAfterTheLastDotOfTheName)
{
    // A leading dot counts, so ".hidden" has the extension "hidden", while a name ending in its
    // dot has none.
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/a/b.c", "c"},       {"/a/lcd.test.bas", "bas"}, {"b.ASM", "ASM"}, {"/a/b", ""},
        {"/a.d/b", ""},        {"/a/b.", ""},              {"main", ""},     {"/a/.hidden", "hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
}

TEST(SplitPath, AppendsTheFolderAndReplacesOnlyPartsThatExist)
{
    // The folder is appended to what the string already holds ("X" becomes "X/a/"), the name is
    // replaced, and the extension, which includes its dot, is replaced only when the path has one.
    std::string folder = "X", name = "n", ext = ".e";
    SplitPath("/a/b", folder, name, ext);
    EXPECT_EQ(folder, "X/a/");
    EXPECT_EQ(name, "b");
    EXPECT_EQ(ext, ".e");

    folder.clear();
    SplitPath("/a/b.c", folder, name, ext);
    EXPECT_EQ(folder, "/a/");
    EXPECT_EQ(name, "b");
    EXPECT_EQ(ext, ".c");
}

TEST(SplitText, KeepsEmptyPiecesButNotATrailingOne)
{
    using V = std::vector<std::string>;
    // A trailing delimiter adds no empty piece and an empty text gives no pieces, but empty pieces
    // between or before delimiters are kept.
    EXPECT_EQ(SplitText("a,,b", ','), (V{"a", "", "b"}));
    EXPECT_EQ(SplitText("a,b,", ','), (V{"a", "b"}));
    EXPECT_EQ(SplitText(",a", ','), (V{"", "a"}));
    EXPECT_EQ(SplitText("", ','), V{});
    EXPECT_EQ(SplitText("one", ','), V{"one"});
}

TEST(IsInDelimitedList, TrimsPiecesNotTheValueAndIgnoresCase)
{
    // Each piece of the list is trimmed and compared ignoring case, but the value is not trimmed,
    // so " c" matches nothing; an empty list holds nothing.
    EXPECT_TRUE(IsInDelimitedList("c", ';', " C ; h"));
    EXPECT_TRUE(IsInDelimitedList("H", ';', " C ; h"));
    EXPECT_FALSE(IsInDelimitedList(" c", ';', "c"));
    EXPECT_FALSE(IsInDelimitedList("asm", ';', "c;h"));
    EXPECT_FALSE(IsInDelimitedList("c", ';', ""));
}

class FileSystemHelpers : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(FileSystemHelpers, ExistenceTestsTellFilesFromFolders)
{
    std::string file = dir.write("sub/main.c", "int main;");
    std::string sub = dir.file("sub");

    // A trailing '/' is accepted and the root is a folder; an empty path is not.
    EXPECT_TRUE(IsExistingFolder("/"));
    EXPECT_TRUE(IsExistingFolder(sub));
    EXPECT_TRUE(IsExistingFolder(sub + "/"));
    EXPECT_FALSE(IsExistingFolder(file));
    EXPECT_FALSE(IsExistingFolder(""));
    EXPECT_FALSE(IsExistingFolder(dir.file("missing")));

    EXPECT_TRUE(IsExistingFile(file));
    EXPECT_FALSE(IsExistingFile(sub));
    EXPECT_FALSE(IsExistingFile(dir.file("sub/other.c")));

    // Folder and name are joined with or without a trailing '/' on the folder; an empty folder or
    // name is false.
    EXPECT_TRUE(IsExistingFileInFolder(sub, "main.c"));
    EXPECT_TRUE(IsExistingFileInFolder(sub + "/", "main.c"));
    EXPECT_FALSE(IsExistingFileInFolder(sub, ""));
    EXPECT_FALSE(IsExistingFileInFolder("", "main.c"));
    EXPECT_FALSE(IsExistingFileInFolder(dir.file("missing"), "main.c"));
}

TEST_F(FileSystemHelpers, ExistingFileTakesMasksWithoutRegardToCase)
{
    dir.write("a/MAIN.C", "");
    std::filesystem::create_directories(dir.file("a/folder.c"));
    // '*' and '?' match ignoring case, so "*.c" finds MAIN.C, but a folder never counts as a
    // match.
    EXPECT_TRUE(IsExistingFile(dir.file("a/*.c")));
    EXPECT_TRUE(IsExistingFile(dir.file("a/main.?")));
    EXPECT_FALSE(IsExistingFile(dir.file("a/*.h")));
    EXPECT_FALSE(IsExistingFile(dir.file("a/folder.*"))); // only a folder matches
}

TEST_F(FileSystemHelpers, CreateFolderPathMakesEveryMissingFolder)
{
    // 0 means the folders exist afterwards, including when they were already there; an empty path
    // gives 1141, and a path below a plain file gives 1142.
    EXPECT_EQ(CreateFolderPath(""), 1141);
    EXPECT_EQ(CreateFolderPath(dir.str()), 0);
    std::string deep = dir.file("new/deeper/");
    EXPECT_EQ(CreateFolderPath(deep), 0);
    EXPECT_TRUE(IsExistingFolder(dir.file("new/deeper")));

    std::string file = dir.write("plain", "x");
    EXPECT_EQ(CreateFolderPath(file + "/below"), 1142);
}

TEST_F(FileSystemHelpers, CreateFolderPathReportsAFolderThatCannotBeMade)
{
    // Permission bits do not stop root, so the locked folder could not fail for it.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    std::string locked = dir.file("locked");
    std::filesystem::create_directories(locked);
    // 0500 leaves the owner read and search but no write, so no child folder can be made inside.
    chmod(locked.c_str(), 0500);
    EXPECT_EQ(CreateFolderPath(locked + "/child"), 1142);
}

TEST_F(FileSystemHelpers, ModifiedTimeOfAFileAndOfNothing)
{
    std::string file = dir.write("f.txt", "x");
    std::filesystem::file_time_type t;
    // On success the time equals the file system's last write time; for a missing file the call
    // returns false.
    EXPECT_TRUE(GetFileModifiedTime(file, t));
    EXPECT_EQ(t, std::filesystem::last_write_time(file));
    EXPECT_FALSE(GetFileModifiedTime(dir.file("none"), t));
}

TEST_F(FileSystemHelpers, FindFilesRecursiveListsOwnFilesBeforeSubFolders)
{
    dir.write("b.c", "");
    dir.write("a.C", "");
    dir.write("notes.txt", "");
    dir.write("sub/z.c", "");
    dir.write("sub/deeper/y.c", "");
    dir.write("another/x.c", "");
    // The loop link leads back to sub; the expected list has no entries through it, so folder
    // links are not followed.
    std::filesystem::create_directory_symlink(dir.file("sub"), dir.file("loop"));

    std::vector<std::string> found{"kept"};
    // Results are appended after "kept". The folder's own files come first, ordered by name with
    // the mask ignoring case ("a.C" before "b.c", notes.txt excluded). Subfolders follow in name
    // order, each listing its files before its deeper folders.
    FindFilesRecursive(found, dir.str(), "*.c");
    EXPECT_EQ(found, (std::vector<std::string>{"kept", dir.file("a.C"), dir.file("b.c"), dir.file("another/x.c"),
                                               dir.file("sub/z.c"), dir.file("sub/deeper/y.c")}));
}

TEST(ProgramSubfolder, IsBesideTheProgramsFolder)
{
    // The program's folder is replaced by the named folder beside it, an empty name gives the
    // parent itself, and under "/bin" the sibling is "/help".
    EXPECT_EQ(GetProgramSubfolder("/opt/x/bin", "tables"), "/opt/x/tables");
    EXPECT_EQ(GetProgramSubfolder("/opt/x/bin", ""), "/opt/x");
    EXPECT_EQ(GetProgramSubfolder("/bin", "help"), "/help");
}

TEST(GetErrorText, IsTheStringNumberedCodePlus39000)
{
    // The texts come from the registered string table, so they must be registered first; codes 0
    // and 1141 have no text and give "".
    RegisterIdeStrings();
    EXPECT_EQ(GetErrorText(1101), "Compiler Error.");
    EXPECT_EQ(GetErrorText(1115), "Custom build step error.");
    EXPECT_EQ(GetErrorText(1209), "Duplicate files are not allowed inside the same project.");
    EXPECT_EQ(GetErrorText(1141), ""); // folder creation has no text of its own
    EXPECT_EQ(GetErrorText(0), "");
}
