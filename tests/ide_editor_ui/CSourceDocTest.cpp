// The source document on real files: the line ends a save writes, the "*" of the title, the
// marks and their clamping, Toggle Breakpoint following the breakpoint list, reloads that keep
// the document when the file cannot be read, a failed save that leaves the target alone, and
// the copy a cut-off save left, offered when the file opens.
#include "ide/editor/ISourceBreakpoints.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/SaveCopy.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace ide;

namespace {

std::string Text(const CTextBuffer& b)
{
    std::string t;
    int last = b.GetLineCount() - 1;
    b.GetText(0, 0, last, b.GetLineLength(last), t);
    return t;
}

void Insert(CSourceDoc& doc, int line, int pos, const std::string& text)
{
    int l = 0, c = 0;
    ASSERT_TRUE(doc.GetTextBuffer().InsertText(nullptr, line, pos, text, l, c));
}

struct SaveCase {
    const char* name;
    const char* file;
    const char* bytes;
    const char* saved;
};

class SourceDocSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SourceDocSave, KeepsTheFilesLineEndsExceptForScriptsAndSketches)
{
    testsupport::TempDir dir;
    const SaveCase& c = GetParam();
    const std::string path = dir.write(c.file, c.bytes);
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.SetPathName(path);
    Insert(doc, 0, 0, "x");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), std::string(c.file) + "*");
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), c.file);
    EXPECT_EQ(testsupport::readFile(path), c.saved);
    EXPECT_TRUE(doc.IsFileUnchanged());
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceDocSave, ::testing::Values(
    SaveCase{"c keeps CR LF", "a.c", "a\r\nb\r\n", "xa\r\nb\r\n"},
    SaveCase{"c keeps LF", "b.c", "a\nb", "xa\nb"},
    SaveCase{"sketch in capitals gets LF", "x.PDE", "a\r\nb\r\n", "xa\nb\n"},
    SaveCase{"shell script gets LF", "run.sh", "a\r\n", "xa\n"},
    SaveCase{"bytes that are no UTF-8 stay", "latin.c", "/* caf\xE9 */\r\n", "x/* caf\xE9 */\r\n"}),
    testsupport::CaseName());

// A save written in place (the file's owner or its folder left no other way) was cut off in
// the middle: the file is partly written, the whole copy of the new text stands beside it or
// in the user's cache. Opening the file offers to finish that save; Yes does, No opens the
// file as it is and keeps the copy for the next open, until a save writes the file whole.
struct LeftCopyCase {
    const char* name;
    bool inCache;
    int answer;
    bool finished;
};

class SourceDocLeftCopy : public ::testing::TestWithParam<LeftCopyCase> {};

TEST_P(SourceDocLeftCopy, IsOfferedWhenTheFileOpens)
{
    const LeftCopyCase& c = GetParam();
    QApplication& qt = testsupport::qtApp();
    (void)qt;
    testsupport::TempDir dir;
    testsupport::ScopedEnv cache("XDG_CACHE_HOME", dir.file("cache"));
    const std::string saved = "int a;\nint b;\nint c;\n";
    const std::string path = dir.write("src/delay.c", "int a;\nint b;\nin");
    const std::string copy = c.inCache ? platform::saveCopyInCache(path) : platform::saveCopyBeside(path);
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
    testsupport::writeFile(copy, platform::saveCopyBytes(saved, path));

    platform::MessageBoxAnswerer boxes({c.answer});
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(boxes.texts().size(), 1u) << ::testing::PrintToString(boxes.texts());
    const std::string text = boxes.texts()[0];
    EXPECT_EQ(text.rfind("The last save of\n" + path + "\nwas cut off before it ended", 0), 0u) << text;
    EXPECT_NE(text.find(copy), std::string::npos) << text;
    EXPECT_EQ(boxes.shown()[0].style, platform::MB_YESNO | platform::MB_ICONWARNING);
    EXPECT_EQ(testsupport::readFile(path), c.finished ? saved : "int a;\nint b;\nin");
    EXPECT_EQ(Text(doc.GetTextBuffer()), c.finished ? "int a;\r\nint b;\r\nint c;\r\n" : "int a;\r\nint b;\r\nin");
    EXPECT_EQ(std::filesystem::exists(copy), !c.finished);
    EXPECT_FALSE(doc.IsModified());

    // Opened again: offered again while the copy is there; a save takes it away.
    platform::MessageBoxAnswerer again({platform::IDNO});
    CSourceDoc second;
    ASSERT_TRUE(second.OnOpenDocument(path));
    EXPECT_EQ(again.texts().size(), c.finished ? 0u : 1u);
    second.SetPathName(path);
    Insert(second, 0, 0, "//");
    ASSERT_TRUE(second.DoFileSave());
    EXPECT_FALSE(std::filesystem::exists(copy));
}

INSTANTIATE_TEST_SUITE_P(Answers, SourceDocLeftCopy,
                         ::testing::Values(LeftCopyCase{"Yes finishes the save", false, platform::IDYES, true},
                                           LeftCopyCase{"No opens the file as it is", false, platform::IDNO, false},
                                           LeftCopyCase{"a copy in the cache, Yes", true, platform::IDYES, true}),
                         testsupport::CaseName());

TEST(SourceDoc, ErrorLineIsClampedAndThereIsOnlyOne)
{
    testsupport::TempDir dir;
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\n";
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir.write("e.c", text.substr(0, text.size() - 1))));
    const CTextBuffer& b = doc.GetTextBuffer();
    doc.SetErrorLine(0);
    EXPECT_EQ(b.FindLineWithFlag(LINEFLAG_ERROR), 0);
    doc.SetErrorLine(10000);
    EXPECT_EQ(b.FindLineWithFlag(LINEFLAG_ERROR), 19);
    EXPECT_EQ(b.GetLineFlags(0) & LINEFLAG_ERROR, 0u);
    doc.SetExecutionLine(5);
    doc.SetExecutionLine(7);
    EXPECT_EQ(b.FindLineWithFlag(LINEFLAG_EXECUTION), 6);
    doc.ClearExecutionLine();
    doc.ClearErrorLine();
    EXPECT_EQ(b.FindLineWithMask(LINEFLAG_ERROR | LINEFLAG_EXECUTION), -1);
    doc.SetBreakpointLine(3, true);
    doc.SetBreakpointLine(4, true);
    EXPECT_TRUE(b.GetLineFlags(2) & LINEFLAG_BREAKPOINT);
    EXPECT_TRUE(b.GetLineFlags(3) & LINEFLAG_BREAKPOINT);
}

// A breakpoint list as the debugger keeps it, with a session that may move lines or refuse.
class FakeBreakpoints : public ISourceBreakpoints {
public:
    int CheckBreakpointLine(const std::string&, int& line) override
    {
        if (refuse)
            return 1164;
        line += moveBy;
        return 0;
    }
    int ToggleBreakpoint(const std::string& path, int line) override
    {
        auto key = std::make_pair(path, line);
        if (!list.erase(key))
            list.insert(key);
        return 0;
    }
    bool HasBreakpoint(const std::string& path, int line) override { return list.count({path, line}) > 0; }
    std::vector<std::pair<std::string, int>> GetBreakpoints() override { return {list.begin(), list.end()}; }

    std::set<std::pair<std::string, int>> list;
    bool refuse = false;
    int moveBy = 0;
};

class SourceDocBreakpoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSourceBreakpoints(&breakpoints);
        path = dir.write("main.c", "a\nb\nc\nd\n");
        ASSERT_TRUE(doc.OnOpenDocument(path));
        doc.SetPathName(path);
        view.AddToDocument(doc);
    }
    void TearDown() override { SetSourceBreakpoints(nullptr); }
    void Toggle(int line)
    {
        view.SetCursorPos({0, line});
        doc.OnToggleBreakpoint();
    }
    bool Marked(int line) const { return doc.GetTextBuffer().GetLineFlags(line) & LINEFLAG_BREAKPOINT; }

    QApplication& qt = testsupport::qtApp();
    testsupport::TempDir dir;
    FakeBreakpoints breakpoints;
    std::string path;
    CSourceDoc doc;
    struct TestView : CSourceView {
        void AddToDocument(CSourceDoc& d)
        {
            d.AddView(this);
            OnInitialUpdate();
        }
    } view;
};

TEST_F(SourceDocBreakpoints, TheMarkFollowsTheList)
{
    Toggle(1);
    EXPECT_TRUE(Marked(1));
    EXPECT_TRUE(breakpoints.HasBreakpoint(path, 2));
    Toggle(1);
    EXPECT_FALSE(Marked(1));
    EXPECT_TRUE(breakpoints.list.empty());
    // A mark that does not match the list is put right, not flipped further.
    doc.GetTextBuffer().SetLineFlag(2, LINEFLAG_BREAKPOINT, true, false);
    breakpoints.list.insert({path, 3});
    Toggle(2);
    EXPECT_FALSE(Marked(2));
    EXPECT_TRUE(breakpoints.list.empty());
}

TEST_F(SourceDocBreakpoints, TheSessionMovesOrRefusesTheLine)
{
    breakpoints.moveBy = 1;
    Toggle(0);
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(1));
    breakpoints.refuse = true;
    Toggle(3);
    EXPECT_FALSE(Marked(3));
    EXPECT_EQ(breakpoints.list.size(), 1u);
}

TEST_F(SourceDocBreakpoints, AFileOpenedWithBreakpointsShowsThem)
{
    CSourceDoc other;
    const std::string elsewhere = dir.write("sub/main.c", "1\n2\n3\n");
    breakpoints.list = {{path, 2}, {path, 99}};
    ASSERT_TRUE(other.OnOpenDocument(elsewhere)); // same file name: the entry marks it too
    EXPECT_TRUE(other.GetTextBuffer().GetLineFlags(1) & LINEFLAG_BREAKPOINT);
}

TEST(SourceDocReload, AFileThatCannotBeReadLeavesTheDocumentAsItWas)
{
    testsupport::TempDir dir;
    const std::string path = dir.write("r.c", "kept\n");
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.SetPathName(path);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path); // no longer a file to read
    EXPECT_FALSE(doc.Reload());
    EXPECT_EQ(Text(doc.GetTextBuffer()), "kept\r\n");
}

TEST(SourceDocSaveAs, AFailedSaveLeavesTheTargetAndTheDocument)
{
    testsupport::TempDir dir;
    const std::string path = dir.write("s.c", "mine\n");
    const std::string target = dir.file("taken");
    dir.write("taken/inside.txt", "theirs");
    CSourceDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.SetPathName(path);
    Insert(doc, 0, 0, "x");
    EXPECT_FALSE(doc.DoSave(target, true));
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(testsupport::readFile(target + "/inside.txt"), "theirs");
    EXPECT_EQ(testsupport::readFile(path), "mine\n");
}

} // namespace
