#include "ide/editor/CTextBuffer.h"

#include "EditorTestSupport.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

// A buffer that passes the modified flag on instead of keeping it, as the source
// document's buffer does.
class CPassingBuffer : public CTextBuffer {
public:
    void SetModified(bool modified) override { calls.push_back(modified); }
    std::vector<bool> calls;
};

class CTextBufferUndoTest : public ::testing::Test {
protected:
    void Load(const std::string& bytes)
    {
        path = dir.write("file.txt", bytes);
        ASSERT_TRUE(buffer.LoadFromFile(path));
        buffer.AttachView(&view);
    }
    std::string Saved() const { return testsupport::readFile(path); }
    std::string Text() const
    {
        std::string text;
        int last = buffer.GetLineCount() - 1;
        buffer.GetText(0, 0, last, buffer.GetLineLength(last), text, LineEndText(buffer.GetLineEndStyle()));
        return text;
    }
    // Types a character the way the edit view does: a non-blank continues the group.
    void Type(int line, int pos, char c)
    {
        buffer.StartUndoGroup(c != ' ');
        int y, x;
        ASSERT_TRUE(buffer.InsertText(&view, line, pos, std::string(1, c), y, x, ACTION_TYPING));
        buffer.CloseUndoGroup(&view);
    }
    void Insert(int line, int pos, const std::string& text, int action = ACTION_TYPING)
    {
        int y, x;
        ASSERT_TRUE(buffer.InsertText(nullptr, line, pos, text, y, x, action));
    }
    int UndoAll()
    {
        int steps = 0;
        TextPoint caret;
        while (buffer.CanUndo() && steps <= 100000) {
            EXPECT_TRUE(buffer.Undo(caret));
            ++steps;
        }
        return steps;
    }

    testsupport::TempDir dir;
    std::string path;
    CTextBuffer buffer;
    FakeView view;
};

TEST_F(CTextBufferUndoTest, TypedRunsMergeAndABlankStartsAGroup)
{
    Load("");
    const std::string typed = "abc def";
    for (size_t i = 0; i < typed.size(); ++i)
        Type(0, static_cast<int>(i), typed[i]);
    TextPoint caret;
    std::string description;
    ASSERT_TRUE(buffer.GetUndoDescription(description));
    EXPECT_EQ(description, "Typing");
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(caret, (TextPoint{3, 0}));
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(buffer.CanUndo());

    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(caret, (TextPoint{3, 0}));
    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_EQ(Text(), "abc def");
    EXPECT_FALSE(buffer.CanRedo());
}

TEST_F(CTextBufferUndoTest, UndoAndRedoPutTheCaretAndTellViewsWithoutSource)
{
    Load("abc\r\ndef");
    ASSERT_TRUE(buffer.DeleteText(&view, 0, 1, 1, 1, ACTION_DELETE));
    view.notifications.clear();
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_EQ(caret, (TextPoint{1, 1})); // a deletion undone: at its end
    EXPECT_EQ(Text(), "abc\r\ndef");
    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_EQ(caret, (TextPoint{1, 0})); // replayed: at its start
    EXPECT_EQ(Text(), "aef");
    ASSERT_EQ(view.notifications.size(), 2u);
    EXPECT_EQ(view.notifications[0].source, nullptr);
    EXPECT_EQ(view.notifications[0].flags, UPD_WIDTH | UPD_LINES);
    EXPECT_EQ(view.notifications[1].source, nullptr);
}

TEST_F(CTextBufferUndoTest, AnEditAfterUndoDiscardsTheRedoHistory)
{
    Load("x");
    Insert(0, 1, "1");
    Insert(0, 2, "2");
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret));
    ASSERT_TRUE(buffer.CanRedo());
    Insert(0, 0, "new", ACTION_PASTE);
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_EQ(UndoAll(), 2);
    EXPECT_EQ(Text(), "x");
}

TEST_F(CTextBufferUndoTest, DescriptionsOfTheGroupsAndActions)
{
    Load("text");
    buffer.StartUndoGroup(false);
    Insert(0, 0, "a", ACTION_PASTE);
    Insert(0, 0, "b", ACTION_DELETE_SELECTION);
    buffer.CloseUndoGroup();
    Insert(0, 0, "c", 99);
    std::string text;
    EXPECT_FALSE(buffer.GetUndoDescription(text)); // unknown code
    EXPECT_EQ(text, "");
    TextPoint caret;
    buffer.Undo(caret);
    EXPECT_TRUE(buffer.GetUndoDescription(text));
    EXPECT_EQ(text, "Paste"); // the group's first record
    EXPECT_FALSE(buffer.GetRedoDescription(text));
    EXPECT_EQ(text, "");
    buffer.Undo(caret);
    EXPECT_TRUE(buffer.GetRedoDescription(text));
    EXPECT_EQ(text, "Paste");
    EXPECT_FALSE(buffer.GetUndoDescription(text));

    const std::pair<int, const char*> texts[] = {
        {ACTION_UNKNOWN, "Unknown"}, {ACTION_PASTE, "Paste"},   {ACTION_DELETE_SELECTION, "Delete Selection"},
        {ACTION_CUT, "Cut"},         {ACTION_TYPING, "Typing"}, {ACTION_BACKSPACE, "Backspace"},
        {ACTION_INDENT, "Indent"},   {ACTION_DRAG_DROP, "Drag And Drop"}, {ACTION_REPLACE, "Replace"},
        {ACTION_DELETE, "Delete"},   {ACTION_AUTO_INDENT, "Auto Indent"}};
    for (auto [action, expected] : texts) {
        EXPECT_TRUE(buffer.GetActionDescription(action, text));
        EXPECT_EQ(text, expected);
    }
    EXPECT_FALSE(buffer.GetActionDescription(11, text));
    EXPECT_FALSE(buffer.GetActionDescription(-1, text));
}

// Closing a group with a view hands it the last edit; what the view edits then (auto-indent)
// is an undo step of its own.
TEST_F(CTextBufferUndoTest, CloseUndoGroupHandsTheLastEditToTheView)
{
    Load("\t\tcode");
    view.onEditAction = [&](int action, const std::string& text) {
        if (action == ACTION_TYPING && text == "\r\n")
            Insert(1, 0, "\t\t", ACTION_AUTO_INDENT);
    };
    buffer.StartUndoGroup(false);
    int y, x;
    ASSERT_TRUE(buffer.InsertText(&view, 0, 6, "\r\n", y, x, ACTION_TYPING));
    buffer.CloseUndoGroup(&view);
    ASSERT_EQ(view.actions.size(), 1u);
    EXPECT_EQ(view.actions[0], (std::pair<int, std::string>{ACTION_TYPING, "\r\n"}));
    EXPECT_EQ(Lines(buffer), (Strings{"\t\tcode", "\t\t"}));

    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_EQ(Lines(buffer), (Strings{"\t\tcode", ""}));
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_EQ(Lines(buffer), Strings{"\t\tcode"});
}

// Text comes back exactly as it was deleted: a CR kept inside a line of a DOS file, a NUL,
// and the lone LF of an LF-only line are not taken for line ends.
TEST_F(CTextBufferUndoTest, UndoRestoresDeletedLinesExactly)
{
    const std::string original = "dos\r\na\r\r\nb\r\nx\0y\r\n\nlf line\r\nend"s;
    Load(original);
    const Strings lines = Lines(buffer);
    ASSERT_EQ(lines, (Strings{"dos", "a\r\r\nb", "x\0y"s, "\nlf line", "end"}));

    ASSERT_TRUE(buffer.DeleteText(&view, 0, 1, 4, 1, ACTION_CUT));
    EXPECT_EQ(Lines(buffer), Strings{"dnd"});
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_EQ(Lines(buffer), lines);
    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_EQ(Lines(buffer), Strings{"dnd"});
    ASSERT_TRUE(buffer.Undo(caret));

    ASSERT_TRUE(buffer.SaveToFile(dir.file("copy.txt"), -1, true));
    EXPECT_EQ(testsupport::readFile(dir.file("copy.txt")), original);
}

TEST_F(CTextBufferUndoTest, TheRecordAfterTheLimitDropsTheWholeOldestGroup)
{
    Load("");
    buffer.StartUndoGroup(false);
    Insert(0, 0, "A");
    Insert(0, 1, "B");
    Insert(0, 2, "C");
    buffer.CloseUndoGroup();
    for (int i = 0; i < CTextBuffer::UNDO_LIMIT - 3; ++i)
        Insert(0, 3 + i, "x");
    EXPECT_EQ(UndoAll(), CTextBuffer::UNDO_LIMIT - 2);
    EXPECT_EQ(Text(), "");
    TextPoint caret;
    while (buffer.CanRedo())
        buffer.Redo(caret);

    Insert(0, 0, "y"); // the 1025th record
    EXPECT_EQ(UndoAll(), CTextBuffer::UNDO_LIMIT - 3 + 1);
    EXPECT_EQ(Text(), "ABC"); // the oldest group went whole
}

// Block Tab on 2000 lines is one group of 2000 records: it stays whole, and one Undo takes
// it back without running below the start of the history.
TEST_F(CTextBufferUndoTest, AGroupLongerThanTheLimitIsKeptWhole)
{
    std::string original;
    for (int i = 0; i < 2000; ++i)
        original += "line " + std::to_string(i) + "\r\n";
    Load(original);
    Insert(0, 0, "before ");
    std::string before = Text();
    buffer.StartUndoGroup(false);
    for (int line = 0; line < 2000; ++line)
        Insert(line, 0, "\t", ACTION_INDENT);
    buffer.CloseUndoGroup();
    std::string indented = Text();

    std::string text;
    ASSERT_TRUE(buffer.GetUndoDescription(text));
    EXPECT_EQ(text, "Indent");
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_EQ(Text(), before);
    EXPECT_FALSE(buffer.CanUndo()); // the edit before the group had to go
    EXPECT_EQ(caret, (TextPoint{0, 0}));
    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_EQ(Text(), indented);
    EXPECT_FALSE(buffer.CanRedo());

    // The next group drops the long one whole and starts the history again.
    Insert(5, 0, "#");
    EXPECT_EQ(UndoAll(), 1);
    EXPECT_EQ(Text(), indented);
}

// Groups dropped at the limit after a redo history was discarded: the history still knows
// where each remaining group starts, so every Undo takes back exactly one group and the
// oldest text left is what stood before the first group kept.
TEST_F(CTextBufferUndoTest, DropsAfterADiscardedRedoKeepEveryGroupWhole)
{
    Load("");
    // A group of one-character records at the end of the text.
    auto group = [this](char c, int records, int action) {
        buffer.StartUndoGroup(false);
        for (int i = 0; i < records; ++i)
            Insert(0, buffer.GetLineLength(0), std::string(1, c), action);
        buffer.CloseUndoGroup();
    };
    group('a', 10, ACTION_TYPING);
    group('b', 10, ACTION_TYPING);
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret)); // the b's; a new edit discards their redo
    group('c', 5, ACTION_PASTE);
    const int singles = 1100; // single-record groups, past the limit
    for (int i = 0; i < singles; ++i)
        Insert(0, 15 + i, "x", ACTION_DELETE);
    std::string description;
    ASSERT_TRUE(buffer.GetUndoDescription(description));
    EXPECT_EQ(description, "Delete");
    // The a's and c's went whole, then the oldest x's one by one: 1024 records are left.
    EXPECT_EQ(UndoAll(), CTextBuffer::UNDO_LIMIT);
    EXPECT_EQ(Text(), std::string(10, 'a') + std::string(5, 'c') + std::string(singles - CTextBuffer::UNDO_LIMIT, 'x'));
    ASSERT_TRUE(buffer.Redo(caret));
    ASSERT_TRUE(buffer.GetUndoDescription(description));
    EXPECT_EQ(description, "Delete");
}

TEST_F(CTextBufferUndoTest, ALongTypedRunIsOneUndoStep)
{
    Load("");
    for (int i = 0; i < 1100; ++i)
        Type(0, i, 'k');
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(buffer.CanUndo());
    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_EQ(Text(), std::string(1100, 'k'));
}

// While read-only, the history stands still, so the text and the history never part.
TEST_F(CTextBufferUndoTest, ReadOnlyBufferRefusesUndoAndRedo)
{
    Load("abc");
    Insert(0, 3, "1");
    Insert(0, 4, "2");
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret));
    buffer.SetReadOnly(true);
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_FALSE(buffer.Undo(caret));
    EXPECT_FALSE(buffer.Redo(caret));
    EXPECT_EQ(Text(), "abc1");

    buffer.SetReadOnly(false);
    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_EQ(Text(), "abc12");
    EXPECT_EQ(UndoAll(), 2);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(CTextBufferUndoTest, ModifiedFlagFollowsTheSavedPosition)
{
    Load("abc");
    EXPECT_FALSE(buffer.IsModified());
    Insert(0, 3, "1");
    EXPECT_TRUE(buffer.IsModified());
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_FALSE(buffer.IsModified());
    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_TRUE(buffer.IsModified());
    ASSERT_TRUE(buffer.SaveToFile(path, -1, true));
    EXPECT_FALSE(buffer.IsModified());
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_TRUE(buffer.IsModified());
    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_FALSE(buffer.IsModified());

    ASSERT_TRUE(buffer.SaveToFile(dir.file("copy"), -1, false)); // a copy keeps the flag and position
    Insert(0, 0, "2");
    ASSERT_TRUE(buffer.Undo(caret));
    EXPECT_FALSE(buffer.IsModified());
}

TEST(CTextBufferPassingTest, BufferThatPassesTheFlagOnIsToldOfEveryLeftPosition)
{
    testsupport::TempDir dir;
    CPassingBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromFile(dir.write("f", "abc")));
    int y, x;
    ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, "1", y, x));
    EXPECT_EQ(buffer.calls, std::vector<bool>{true});
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret)); // back at the saved position: the document stays modified
    EXPECT_EQ(buffer.calls, (std::vector<bool>{true, true}));
    ASSERT_TRUE(buffer.Redo(caret));
    EXPECT_EQ(buffer.calls, (std::vector<bool>{true, true, true, true}));
    ASSERT_TRUE(buffer.SaveToFile(dir.file("f"), -1, true));
    EXPECT_EQ(buffer.calls.back(), false);
    EXPECT_FALSE(buffer.IsModified());
}

// Walks the history and checks at every step that the flag is clear exactly when the text
// is the one on disk: the saved position must follow records dropped at the limit and
// must become unreachable when its redo records are discarded.
class CTextBufferSavedPositionTest : public CTextBufferUndoTest {
protected:
    void ExpectFlagMatchesFile(const char* when)
    {
        EXPECT_EQ(buffer.IsModified(), Text() != Saved()) << when;
    }
    void WalkHistory()
    {
        TextPoint caret;
        for (int guard = 0; buffer.CanUndo() && guard < 5000; ++guard) {
            ASSERT_TRUE(buffer.Undo(caret));
            ExpectFlagMatchesFile("undo");
        }
        for (int guard = 0; buffer.CanRedo() && guard < 5000; ++guard) {
            ASSERT_TRUE(buffer.Redo(caret));
            ExpectFlagMatchesFile("redo");
        }
    }
};

TEST_F(CTextBufferSavedPositionTest, FollowsRecordsDroppedAtTheLimit)
{
    Load("");
    for (int i = 0; i < 3; ++i)
        Insert(0, i, "s");
    ASSERT_TRUE(buffer.SaveToFile(path, -1, true));
    for (int i = 0; i < CTextBuffer::UNDO_LIMIT + 50; ++i)
        Insert(0, 3 + i, std::to_string(i % 10));
    WalkHistory();
}

TEST_F(CTextBufferSavedPositionTest, BecomesUnreachableWhenItsRedoIsDiscarded)
{
    Load("base");
    Insert(0, 4, "1");
    Insert(0, 5, "2");
    ASSERT_TRUE(buffer.SaveToFile(path, -1, true)); // "base12" on disk
    TextPoint caret;
    ASSERT_TRUE(buffer.Undo(caret));
    Insert(0, 5, "3"); // "base13": the saved text cannot be reached again
    ExpectFlagMatchesFile("edit");
    WalkHistory();
    Insert(0, 0, "x");
    TextPoint c2;
    ASSERT_TRUE(buffer.Undo(c2));
    ExpectFlagMatchesFile("last undo");
}

} // namespace
