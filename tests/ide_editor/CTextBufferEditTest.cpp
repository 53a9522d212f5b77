/*
 * Exercises CTextBuffer edits through its public calls. Inserts and deletes on small DOS files
 * check the resulting lines and the end point, the single notification an attached FakeView
 * receives, and where its caret ends up. Further tests cover refused edits, unrecorded Do* edits
 * and the line helpers, and reset and freeing. They also cover the order in which views are told,
 * how the insert and delete contexts move points, and line flags with exclusive moves and wrapping
 * bookmark searches.
 */
#include "ide/editor/CTextBuffer.h"

#include "EditorTestSupport.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

using Strings = std::vector<std::string>;

// A buffer filled from a real DOS file, with one view attached.
class CTextBufferEditTest : public ::testing::Test {
protected:
    // Attaching only after the load leaves the view's notification list empty, which
    // RefusedEditsChangeNothing relies on. dir.write returns the path of the file it wrote.
    void Load(const std::string& bytes)
    {
        ASSERT_TRUE(buffer.LoadFromFile(dir.write("file.txt", bytes)));
        buffer.AttachView(&view);
    }

    testsupport::TempDir dir;
    CTextBuffer buffer;
    FakeView view;
};

// One insert row: points are TextPoint{x = char, y = line}, as the end check builds them, and
// flags is what the single notification must carry.
struct InsertCase {
    const char* name;
    TextPoint at;
    std::string text;
    TextPoint end;
    Strings lines;
    uint32_t flags;
    TextPoint caret; // where a view's caret at (3, 1), after "def", goes
};

TEST_F(CTextBufferEditTest, InsertReturnsTheEndAndTellsTheViews)
{
    // Only a CR, alone or before LF, splits a line; a lone LF stays inside it, and UPD_LINES
    // appears just when the line count changes. In "lines", "1\r\n2\r\n3" at (2, 1) of "def"
    // leaves "de1", "2", "3f" and ends at (1, 3). The caret at (3, 1) was one char past the
    // insertion, so it lands one char past the end, at (2, 3).
    const InsertCase cases[] = {
        {"within a line", {1, 0}, "XY", {3, 0}, {"aXYbc", "def"}, UPD_ONE_LINE | UPD_WIDTH, {3, 1}},
        {"at the caret", {3, 1}, "!", {4, 1}, {"abc", "def!"}, UPD_ONE_LINE | UPD_WIDTH, {3, 1}},
        {"before the caret", {1, 1}, "!", {2, 1}, {"abc", "d!ef"}, UPD_ONE_LINE | UPD_WIDTH, {4, 1}},
        {"lone LF stays in the line", {0, 0}, "x\ny", {3, 0}, {"x\nyabc", "def"}, UPD_ONE_LINE | UPD_WIDTH, {3, 1}},
        {"line break", {1, 0}, "\r\n", {0, 1}, {"a", "bc", "def"}, UPD_WIDTH | UPD_LINES, {3, 2}},
        {"lines", {2, 1}, "1\r\n2\r\n3", {1, 3}, {"abc", "de1", "2", "3f"}, UPD_WIDTH | UPD_LINES, {2, 3}},
        {"CR alone breaks", {0, 0}, "x\ry", {1, 1}, {"x", "yabc", "def"}, UPD_WIDTH | UPD_LINES, {3, 2}},
        {"empty text", {1, 1}, "", {1, 1}, {"abc", "def"}, UPD_ONE_LINE | UPD_WIDTH, {3, 1}},
    };
    // Each row gets its own buffer and view, so notifications and carets never carry over; only
    // the fixture's folder is shared, each row writing a file named after itself.
    for (const InsertCase& c : cases) {
        CTextBuffer buffer;
        FakeView view;
        ASSERT_TRUE(buffer.LoadFromFile(dir.write(c.name, "abc\r\ndef")));
        buffer.AttachView(&view);
        view.caret = {3, 1};
        int endLine = -1, endChar = -1;
        ASSERT_TRUE(buffer.InsertText(&view, c.at.y, c.at.x, c.text, endLine, endChar, ACTION_TYPING)) << c.name;
        EXPECT_EQ((TextPoint{endChar, endLine}), c.end) << c.name;
        EXPECT_EQ(Lines(buffer), c.lines) << c.name;
        ASSERT_EQ(view.notifications.size(), 1u) << c.name;
        // The notification names the editing view as its source, carries a context and gives the
        // insert's start line; the caret check depends on that edit having moved the view's caret.
        EXPECT_EQ(view.notifications[0].source, &view) << c.name;
        EXPECT_TRUE(view.notifications[0].hasContext) << c.name;
        EXPECT_EQ(view.notifications[0].flags, c.flags) << c.name;
        EXPECT_EQ(view.notifications[0].line, c.at.y) << c.name;
        EXPECT_EQ(view.caret, c.caret) << c.name;
        EXPECT_TRUE(buffer.IsModified()) << c.name;
    }
}

// deleted is what GetText returns for the same range beforehand, joined with the file's CR LF.
struct DeleteCase {
    const char* name;
    TextPoint start, end;
    Strings lines;
    uint32_t flags;
    std::string deleted;
};

TEST_F(CTextBufferEditTest, DeleteWithinAndAcrossLines)
{
    // In "across lines", (1, 0) to (2, 2) keeps "a" before the start and "i" after the end,
    // joining them into "ai".
    const DeleteCase cases[] = {
        {"within a line", {1, 1}, {3, 1}, {"abc", "d", "ghi"}, UPD_ONE_LINE | UPD_WIDTH, "ef"},
        {"nothing", {1, 1}, {1, 1}, {"abc", "def", "ghi"}, UPD_ONE_LINE | UPD_WIDTH, ""},
        {"a line break", {3, 0}, {0, 1}, {"abcdef", "ghi"}, UPD_WIDTH | UPD_LINES, "\r\n"},
        {"across lines", {1, 0}, {2, 2}, {"ai"}, UPD_WIDTH | UPD_LINES, "bc\r\ndef\r\ngh"},
        {"everything", {0, 0}, {3, 2}, {""}, UPD_WIDTH | UPD_LINES, "abc\r\ndef\r\nghi"},
    };
    for (const DeleteCase& c : cases) {
        CTextBuffer buffer;
        FakeView view;
        ASSERT_TRUE(buffer.LoadFromFile(dir.write(c.name, "abc\r\ndef\r\nghi")));
        buffer.AttachView(&view);
        std::string text;
        buffer.GetText(c.start.y, c.start.x, c.end.y, c.end.x, text);
        EXPECT_EQ(text, c.deleted) << c.name;
        // The caret sits after "ghi", and in every row it must end at the end of the last
        // remaining line. In "across lines", (3, 2) lies one char past the end (2, 2), so it moves
        // to (2, 0).
        view.caret = {3, 2};
        ASSERT_TRUE(buffer.DeleteText(&view, c.start.y, c.start.x, c.end.y, c.end.x, ACTION_DELETE)) << c.name;
        EXPECT_EQ(Lines(buffer), c.lines) << c.name;
        ASSERT_EQ(view.notifications.size(), 1u) << c.name;
        EXPECT_EQ(view.notifications[0].flags, c.flags) << c.name;
        EXPECT_EQ(view.notifications[0].line, c.start.y) << c.name;
        EXPECT_EQ(view.caret, (TextPoint{static_cast<int>(c.lines.back().size()), static_cast<int>(c.lines.size()) - 1}))
            << c.name;
    }
}

TEST_F(CTextBufferEditTest, GetTextJoinsLinesWithTheGivenLineEnd)
{
    Load("abc\r\ndef\r\nghi");
    std::string text;
    // Arguments run start line, start char, end line, end char. An explicit "\n" replaces the
    // buffer's CR LF between lines.
    buffer.GetText(0, 1, 2, 1, text, "\n");
    EXPECT_EQ(text, "bc\ndef\ng");
    buffer.GetText(1, 0, 1, 3, text);
    EXPECT_EQ(text, "def");
}

// Edits that cannot be made change nothing, record nothing and tell no view.
TEST_F(CTextBufferEditTest, RefusedEditsChangeNothing)
{
    Load("abc\r\ndef");
    int y, x;
    EXPECT_FALSE(buffer.InsertText(&view, 2, 0, "x", y, x));
    EXPECT_FALSE(buffer.InsertText(&view, 0, 4, "x", y, x));
    EXPECT_FALSE(buffer.DeleteText(&view, 1, 0, 0, 1));
    EXPECT_FALSE(buffer.DeleteText(&view, 0, 0, 1, 9));
    buffer.SetReadOnly(true);
    EXPECT_FALSE(buffer.InsertText(&view, 0, 0, "x", y, x));
    EXPECT_FALSE(buffer.DeleteText(&view, 0, 0, 0, 1));
    EXPECT_FALSE(buffer.DoInsertText(&view, 0, 0, "x", y, x));
    EXPECT_FALSE(buffer.DoDeleteText(&view, 0, 0, 0, 1));

    EXPECT_EQ(Lines(buffer), (Strings{"abc", "def"}));
    EXPECT_TRUE(view.notifications.empty());
    EXPECT_FALSE(buffer.IsModified());
    buffer.SetReadOnly(false);
    EXPECT_FALSE(buffer.CanUndo());
}

TEST_F(CTextBufferEditTest, EditsWithoutRecordAndLineOperations)
{
    Load("abc");
    int y, x;
    // With a null source, "\r\nd" at the end of "abc" adds the line "d", and the delete removes
    // "a". CanUndo still stays false. Clearing the list afterwards makes the final check cover
    // only the line helpers.
    ASSERT_TRUE(buffer.DoInsertText(nullptr, 0, 3, "\r\nd", y, x));
    ASSERT_TRUE(buffer.DoDeleteText(nullptr, 0, 0, 0, 1));
    EXPECT_FALSE(buffer.CanUndo());
    view.notifications.clear();
    buffer.InsertLine("first", 0);
    buffer.InsertLine("last");
    buffer.AppendToLine(1, "++");
    EXPECT_EQ(Lines(buffer), (Strings{"first", "bc++", "d", "last"}));
    EXPECT_TRUE(view.notifications.empty());
}

TEST_F(CTextBufferEditTest, ResetNewMakesOneEmptyLine)
{
    Load("old\r\ntext");
    view.notifications.clear();
    ASSERT_TRUE(buffer.ResetNew(LINE_END_UNIX));
    EXPECT_EQ(Lines(buffer), Strings{""});
    EXPECT_EQ(buffer.GetLineEndStyle(), LINE_END_UNIX);
    EXPECT_FALSE(buffer.IsModified());
    ASSERT_EQ(view.notifications.size(), 1u);
    EXPECT_EQ(view.notifications[0].flags, UPD_RESET);
    // A style value ResetNew does not accept returns false. FreeContents, unlike ResetNew, leaves
    // no lines at all and an uninitialized buffer.
    EXPECT_FALSE(buffer.ResetNew(7));
    buffer.FreeContents();
    EXPECT_FALSE(buffer.IsInitialized());
    EXPECT_EQ(buffer.GetLineCount(), 0);
}

TEST_F(CTextBufferEditTest, EveryAttachedViewIsToldInOrderUntilItDetaches)
{
    Load("abc");
    std::vector<const FakeView*> order;
    struct OrderView : FakeView {
        std::vector<const FakeView*>* order = nullptr;
        // Records the call order, then forwards so FakeView still keeps the notification.
        void OnBufferUpdate(ITextBufferView* source, const CUpdateContext* context, uint32_t flags, int line) override
        {
            order->push_back(this);
            FakeView::OnBufferUpdate(source, context, flags, line);
        }
    } first, second;
    // The fixture's view is detached so only these two record. Both see the edit made by second,
    // first before second in attach order. Once first detaches only second is told, giving first,
    // second, second.
    first.order = second.order = &order;
    buffer.DetachView(&view);
    buffer.AttachView(&first);
    buffer.AttachView(&second);
    int y, x;
    ASSERT_TRUE(buffer.InsertText(&second, 0, 0, "x", y, x));
    buffer.DetachView(&first);
    ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, "y", y, x));
    EXPECT_EQ(order, (std::vector<const FakeView*>{&first, &second, &second}));
    EXPECT_EQ(first.notifications[0].source, &second);
}

struct AdjustCase {
    TextPoint before;
    TextPoint after;
};

TEST(CUpdateContextTest, InsertContextMovesPointsBehindTheInsertion)
{
    // Text inserted at (4, 2) ending at (3, 5).
    CTextBuffer::CInsertContext context({4, 2}, {3, 5});
    // A point after the start on the start line moves onto the end line at end.x plus its distance
    // past start.x: (5, 2) becomes (3 + 1, 5). Later lines shift down by 5 - 2 = 3, and a point
    // exactly at the start stays put.
    const AdjustCase cases[] = {
        {{9, 1}, {9, 1}}, // line before
        {{0, 2}, {0, 2}}, // before the start on its line
        {{4, 2}, {4, 2}}, // exactly at the start
        {{5, 2}, {4, 5}}, // after the start: onto the end line
        {{10, 2}, {9, 5}},
        {{0, 3}, {0, 6}}, // line after
    };
    for (const AdjustCase& c : cases) {
        TextPoint pt = c.before;
        context.AdjustPoint(pt);
        EXPECT_EQ(pt, c.after) << c.before.x << "," << c.before.y;
    }
}

TEST(CUpdateContextTest, DeleteContextPullsPointsBackToTheStart)
{
    // Text deleted from (4, 2) to (3, 5).
    CTextBuffer::CDeleteContext context({4, 2}, {3, 5});
    // Points from the start through the end collapse to (4, 2). A point after the end on its line
    // keeps its distance past end.x, so (7, 5) becomes (4 + 4, 2), and later lines move up by 3.
    const AdjustCase cases[] = {
        {{9, 1}, {9, 1}}, // line before
        {{2, 2}, {2, 2}}, // before the start
        {{4, 2}, {4, 2}},
        {{8, 2}, {4, 2}}, // inside, on the start line
        {{1, 4}, {4, 2}}, // inside
        {{2, 5}, {4, 2}}, // inside, on the end line
        {{3, 5}, {4, 2}}, // at the end
        {{7, 5}, {8, 2}}, // after the end
        {{1, 9}, {1, 6}}, // line after
    };
    for (const AdjustCase& c : cases) {
        TextPoint pt = c.before;
        context.AdjustPoint(pt);
        EXPECT_EQ(pt, c.after) << c.before.x << "," << c.before.y;
    }
    CTextBuffer::CDeleteContext inLine({2, 1}, {5, 1});
    // Within one line only chars after the end shift left, by 5 - 2 = 3: (8, 1) becomes (5, 1).
    const AdjustCase lineCases[] = {{{1, 1}, {1, 1}}, {{3, 1}, {2, 1}}, {{5, 1}, {2, 1}}, {{8, 1}, {5, 1}}};
    for (const AdjustCase& c : lineCases) {
        TextPoint pt = c.before;
        inLine.AdjustPoint(pt);
        EXPECT_EQ(pt, c.after) << c.before.x << "," << c.before.y;
    }
}

// --- Line flags ----------------------------------------------------------------------------

TEST_F(CTextBufferEditTest, SetLineFlagNotifiesOnlyRealChanges)
{
    Load("0\r\n1\r\n2\r\n3");
    // Arguments are line, flag, set, exclusive. A flag with two bits changes nothing. Line -1
    // picks the first line already carrying the flag, and none carries LINEFLAG_ERROR, so neither
    // call notifies.
    buffer.SetLineFlag(1, LINEFLAG_BREAKPOINT | LINEFLAG_ERROR, true, false); // two bits: nothing
    buffer.SetLineFlag(-1, LINEFLAG_ERROR, true, true);                         // no line has it: nothing
    EXPECT_TRUE(view.notifications.empty());

    buffer.SetLineFlag(1, LINEFLAG_BREAKPOINT, true, false);
    buffer.SetLineFlag(1, LINEFLAG_BREAKPOINT, true, false); // unchanged word: no notification
    ASSERT_EQ(view.notifications.size(), 1u);
    EXPECT_EQ(view.notifications[0].flags, UPD_ONE_LINE | UPD_FLAGS_ONLY);
    EXPECT_EQ(view.notifications[0].line, 1);
    EXPECT_FALSE(view.notifications[0].hasContext);
    EXPECT_FALSE(buffer.IsModified());

    buffer.SetLineFlag(2, LINEFLAG_BREAKPOINT, true, false); // not exclusive: both keep it
    EXPECT_EQ(buffer.GetLineFlags(1), LINEFLAG_BREAKPOINT);
    EXPECT_EQ(buffer.GetLineFlags(2), LINEFLAG_BREAKPOINT);
    buffer.SetLineFlag(-1, LINEFLAG_BREAKPOINT, false, false); // the first line that has it
    EXPECT_EQ(buffer.GetLineFlags(1), 0u);
    EXPECT_EQ(buffer.FindLineWithFlag(LINEFLAG_BREAKPOINT), 2);
}

TEST_F(CTextBufferEditTest, ExclusiveFlagMovesFromLineToLine)
{
    Load("0\r\n1\r\n2\r\n3");
    buffer.SetLineFlag(3, LINEFLAG_EXECUTION, true, true);
    buffer.SetLineFlag(0, LINEFLAG_BREAKPOINT, true, false);
    view.notifications.clear();
    buffer.SetLineFlag(1, LINEFLAG_EXECUTION, true, true);
    EXPECT_EQ(buffer.GetLineFlags(3), 0u);
    EXPECT_EQ(buffer.GetLineFlags(1), LINEFLAG_EXECUTION);
    ASSERT_EQ(view.notifications.size(), 2u);
    EXPECT_EQ(view.notifications[0].line, 3);
    EXPECT_EQ(view.notifications[1].line, 1);
    EXPECT_EQ(buffer.FindLineWithFlag(LINEFLAG_EXECUTION | LINEFLAG_BREAKPOINT), -1);
    EXPECT_EQ(buffer.FindLineWithMask(LINEFLAG_EXECUTION | LINEFLAG_BREAKPOINT), 0);
    EXPECT_EQ(buffer.FindLineWithMask(LINEFLAG_ERROR), -1);

    for (int n = 0; n < 10; ++n)
        buffer.SetLineFlag(n % 4, LineFlagBookmark(n), true, true);
    buffer.SetLineFlag(2, LineFlagBookmark(0), true, true);
    EXPECT_EQ(buffer.FindLineWithFlag(LineFlagBookmark(0)), 2);
    EXPECT_EQ(buffer.GetLineFlags(0) & LINEFLAG_BOOKMARKS, LineFlagBookmark(4) | LineFlagBookmark(8));
}

TEST_F(CTextBufferEditTest, BookmarkSearchWrapsAround)
{
    Load("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    // A search starts past its line and wraps, so a lone bookmark at 4 is found from 4 itself.
    // With bookmarks at 2, 4 and 7, the next one from 7 is 2 and the previous one from 2 is 7.
    EXPECT_EQ(buffer.GetNextBookmarkLine(3), -1);
    EXPECT_EQ(buffer.GetPrevBookmarkLine(3), -1);

    buffer.SetLineFlag(4, LINEFLAG_BOOKMARK, true, false);
    EXPECT_EQ(buffer.GetNextBookmarkLine(4), 4); // the only one: found again after the wrap
    EXPECT_EQ(buffer.GetPrevBookmarkLine(4), 4);

    buffer.SetLineFlag(2, LINEFLAG_BOOKMARK, true, false);
    buffer.SetLineFlag(7, LINEFLAG_BOOKMARK, true, false);
    const std::pair<int, int> next[] = {{0, 2}, {2, 4}, {3, 4}, {4, 7}, {5, 7}, {7, 2}};
    for (auto [from, to] : next)
        EXPECT_EQ(buffer.GetNextBookmarkLine(from), to) << from;
    const std::pair<int, int> prev[] = {{7, 4}, {6, 4}, {4, 2}, {3, 2}, {2, 7}, {0, 7}, {1, 7}};
    for (auto [from, to] : prev)
        EXPECT_EQ(buffer.GetPrevBookmarkLine(from), to) << from;
}

} // namespace
