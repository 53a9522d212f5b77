// The editing view on a real buffer, driven by keys: typing and its undo groups,
// auto-indent, overwrite, Tab and Shift+Tab on lines and blocks, Delete and Backspace over
// UTF-8 characters, Cut and Paste (LF text pastes as lines), the Undo and Redo menu texts,
// and drops within one view and between two views.
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/ui/CTextEditView.h"
#include "ide/editor/ui/TextEditCommandIds.h"
#include "platform/ui/CommandIds.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

#include <string>

using namespace ide;

namespace {

// Fixture with two shown views, each attached to its own buffer, so drop tests can carry text from
// one buffer to the other; key helpers send only to view, which gets the focus.
class EditView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both views get a fixed size and are shown before any test runs; Drop computes its point
        // from the target's TextToClient and line height, so the target needs that layout.
        for (CTextEditView* v : {&view, &other}) {
            v->resize(420, 360);
            v->show();
        }
        view.AttachToBuffer(&buffer);
        other.AttachToBuffer(&otherBuffer);
        view.setFocus();
    }
    // A freshly loaded file: nothing of it to undo.
    void Load(CTextBuffer& b, const std::string& text)
    {
        // The counter gives each load a new file name (text1, text2, ...), so a second Load in one
        // test never rewrites a file an earlier load read. A failed ASSERT here only leaves this
        // helper, and the test goes on.
        ASSERT_TRUE(b.LoadFromFile(dir.write("text" + std::to_string(++files), text)));
    }
    void Load(const std::string& text)
    {
        Load(buffer, text);
        Place({0, 0});
    }
    void Place(TextPoint pt)
    {
        // Caret, anchor and selection are all set to one point, so no earlier selection is left
        // for Tab, Delete or a drag to act on.
        view.SetCursorPos(pt);
        view.SetAnchor(pt);
        view.SetSelection(pt, pt);
    }
    void Select(TextPoint a, TextPoint b)
    {
        // The caret ends at b, so the selection runs from the anchor a to the caret, as a
        // Shift-extended selection would leave it.
        view.SetAnchor(a);
        view.SetSelection(a, b);
        view.SetCursorPos(b);
    }
    std::string Text(const CTextBuffer& b) const
    {
        std::string t;
        // Reads from (0,0) to the end of the last line, so the line ends between lines come back
        // as stored, e.g. "\r\n" after Return.
        int last = b.GetLineCount() - 1;
        b.GetText(0, 0, last, b.GetLineLength(last), t);
        return t;
    }
    std::string Text() const { return Text(buffer); }
    // Each character as a key press with its text, as a keyboard layout sends it.
    void Type(const std::string& keys)
    {
        for (QChar c : QString::fromStdString(keys)) {
            // Only the blank carries a key code; every other character is sent with key 0 and its
            // text alone, so the view has to insert from the event text. Each QChar is one UTF-16
            // unit, so "é" is one event though its UTF-8 form is two bytes.
            QKeyEvent press(QEvent::KeyPress, c == QLatin1Char(' ') ? Qt::Key_Space : 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&view, &press);
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&view, key, mods); }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    std::string MenuText(unsigned id) { return view.UpdateCommand(id).text.value_or(""); }
    // A drop of text on a view at a text point, as the platform delivers it.
    bool Drop(CTextEditView& target, TextPoint at, const QString& text, bool ctrl)
    {
        QMimeData data;
        data.setText(text);
        // One pixel right of the point's left edge and half a line down, so the drop lands inside
        // the cell that starts at `at`.
        QPoint p = target.TextToClient(at) + QPoint(1, target.GetLineHeight() / 2);
        Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        // The drag-enter comes first, then the drop at the same point. Both offer copy and move;
        // the Ctrl modifier is what the tests use to pick copy.
        QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
        QApplication::sendEvent(target.viewport(), &enter);
        QDropEvent drop(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
        QApplication::sendEvent(target.viewport(), &drop);
        return drop.isAccepted();
    }

    // Declared before the views, so qtApp() runs before any CTextEditView is built, since members
    // initialise in declaration order.
    QApplication& app = testsupport::qtApp();
    testsupport::TempDir dir;
    int files = 0;
    CTextBuffer buffer, otherBuffer;
    CTextEditView view, other;
};

// The blank starts a new undo group: the first Undo takes " def", the second "abc", and then the
// Redo text names Typing.
TEST_F(EditView, TypingGroupsWordsAndABlankStartsANewGroup)
{
    Load("");
    Type("abc def");
    EXPECT_EQ(Text(), "abc def");
    EXPECT_EQ(MenuText(cmd::EDIT_UNDO), "&Undo Typing\tCtrl+Z");
    Undo();
    EXPECT_EQ(Text(), "abc");
    Undo();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(MenuText(cmd::EDIT_UNDO), "&Undo\tCtrl+Z");
    EXPECT_FALSE(*view.UpdateCommand(cmd::EDIT_UNDO).enabled);
    EXPECT_EQ(MenuText(cmd::EDIT_REDO), "&Redo Typing\tCtrl+Y");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(EditView, EnterIndentsLikeTheLineAboveAndUndoTakesTheIndentFirst)
{
    // Return at column 8, the end of "\t\tint x;", gives a new line with the same two tabs and the
    // caret at {2, 1}. The indent and the line break are two undo steps, in that order.
    Load("\t\tint x;");
    Place({8, 0});
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "\t\tint x;\r\n\t\t");
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{2, 1}));
    EXPECT_EQ(MenuText(cmd::EDIT_UNDO), "&Undo Auto Indent\tCtrl+Z");
    Undo();
    EXPECT_EQ(Text(), "\t\tint x;\r\n");
    Undo();
    EXPECT_EQ(Text(), "\t\tint x;");
}

TEST_F(EditView, OverwriteReplacesCharactersAndEnterOnlyMovesDown)
{
    Load("abcd\r\nsecond");
    Key(Qt::Key_Insert);
    EXPECT_TRUE(view.GetOverwriteMode());
    EXPECT_TRUE(*view.UpdateCommand(cmd::INDICATOR_OVR).enabled);
    Type("XY");
    EXPECT_EQ(Text(), "XYcd\r\nsecond");
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "XYcd\r\nsecond");
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 1}));
}

// TextPoint is {column, line}; untab picks Shift+Tab instead of Tab; expected is the whole text
// after the one key.
struct BlockCase {
    const char* name;
    const char* text;
    TextPoint from, to;
    bool untab;
    const char* expected;
};

class EditViewBlock : public EditView, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(EditViewBlock, TabsTheLinesOfTheSelectionInOneUndoStep)
{
    const BlockCase& c = GetParam();
    Load(c.text);
    Select(c.from, c.to);
    if (c.untab)
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
    else
        Key(Qt::Key_Tab);
    EXPECT_EQ(Text(), c.expected);
    // One Undo brings back the original, so the block change is a single undo step.
    Undo();
    EXPECT_EQ(Text(), c.text);
}

// In the untab case "  \tx" loses both blanks and the tab together, "      y" loses four of its
// six blanks, the empty line stays, and "z" has no leading blank to take.
INSTANTIATE_TEST_SUITE_P(Cases, EditViewBlock, ::testing::Values(
    // The end line is left out when the selection ends at its column 0.
    BlockCase{"tab leaves out the end line at column 0", "a\r\nb\r\nc\r\nd", {1, 0}, {0, 2}, false, "\ta\r\n\tb\r\nc\r\nd"},
    BlockCase{"tab up to the last line", "a\r\nb", {0, 0}, {1, 1}, false, "\ta\r\n\tb"},
    BlockCase{"untab two blanks and a tab go together", "  \tx\r\n      y\r\n\r\nz", {0, 0}, {1, 3}, true, "x\r\n  y\r\n\r\nz"}),
    testsupport::CaseName());

TEST_F(EditView, TabAndShiftTabWithoutABlock)
{
    Load("ab");
    Place({1, 0});
    // With no selection Tab inserts a tab character at the caret, moving it from byte 1 to byte 2.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(), "a\tb");
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{2, 0}));
    Place({3, 0}); // expanded column 5
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{2, 0})) << "back to column 4, after the tab";
    EXPECT_EQ(Text(), "a\tb");
}

TEST_F(EditView, DeleteAndBackspaceTakeWholeCharactersAndJoinLines)
{
    Load("x\xC3\xA9y\r\nz"); // x é y
    Place({1, 0});
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(), "xy\r\nz");
    Load("x\xC3\xA9y\r\nz");
    Place({3, 0});
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), "xy\r\nz");
    Place({2, 0});
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(), "xyz");
    Place({0, 0});
    Key(Qt::Key_Backspace); // nothing before the text
    EXPECT_EQ(Text(), "xyz");
    EXPECT_EQ(MenuText(cmd::EDIT_UNDO), "&Undo Delete\tCtrl+Z");
}

TEST_F(EditView, TypedUtf8IsKeptAsItsBytesAndTheCaretStepsOverIt)
{
    Load("");
    // The caret counts bytes: 2 + 1 + 2 = 5 after "été". Left from 5 lands at 3, over both bytes
    // of the last é.
    Type("\xC3\xA9t\xC3\xA9"); // été
    EXPECT_EQ(Text(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{5, 0}));
    Key(Qt::Key_Left);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{3, 0}));
    EXPECT_EQ(view.CalculateActualOffset(0, 3), 2) << "each letter is one column";
}

TEST_F(EditView, CutAndPasteAndLinuxLineEndsPasteAsLines)
{
    Load("one two");
    Select({3, 0}, {7, 0});
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Text(), "one");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), " two");
    QGuiApplication::clipboard()->setText("a\nb\n");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "onea\r\nb\r\n");
    EXPECT_EQ(buffer.GetLineCount(), 3);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 2}));
    Type("c"); // joins the paste's group
    Undo();
    EXPECT_EQ(Text(), "one");
}

TEST_F(EditView, ReadOnlyBufferTakesNoEdit)
{
    // Typing, Delete, Return and Tab are all refused on the read-only buffer, and the read
    // indicator is enabled.
    Load("keep");
    buffer.SetReadOnly(true);
    Type("x");
    Key(Qt::Key_Delete);
    Key(Qt::Key_Return);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(), "keep");
    EXPECT_TRUE(*view.UpdateCommand(ID_EDIT_INDICATOR_READ).enabled);
}

TEST_F(EditView, DragMoveWithinAViewIsOneUndoStepAndADropOnItselfChangesNothing)
{
    // The selection {0,0}-{0,1} is "first\r\n". A drop at {2, 0} lies inside it and is refused;
    // after EndDrag with IgnoreAction the text is unchanged.
    Load("first\r\nsecond\r\nthird");
    Select({0, 0}, {0, 1}); // the first line
    auto data = view.BeginDrag();
    ASSERT_TRUE(data);
    EXPECT_FALSE(Drop(view, {2, 0}, data->text(), false)) << "inside its own range";
    view.EndDrag(Qt::IgnoreAction);
    EXPECT_EQ(Text(), "first\r\nsecond\r\nthird");

    Select({0, 0}, {0, 1});
    data = view.BeginDrag();
    // Dropped at the start of "third" and ended with MoveAction, the first line moves below
    // "second", and one Undo restores it all.
    ASSERT_TRUE(Drop(view, {0, 2}, data->text(), false));
    view.EndDrag(Qt::MoveAction);
    EXPECT_EQ(Text(), "second\r\nfirst\r\nthird");
    EXPECT_EQ(MenuText(cmd::EDIT_UNDO), "&Undo Drag And Drop\tCtrl+Z");
    Undo();
    EXPECT_EQ(Text(), "first\r\nsecond\r\nthird");
}

TEST_F(EditView, DropsBetweenViewsCopyWithCtrlAndMoveWithout)
{
    // With Ctrl, "move" is copied to the end of "target" and EndDrag(CopyAction) leaves the
    // source. Without Ctrl, "move " goes to the start and EndDrag(MoveAction) removes it from the
    // source, leaving "me".
    Load("move me");
    Load(otherBuffer, "target");
    Select({0, 0}, {4, 0});
    auto data = view.BeginDrag();
    ASSERT_TRUE(Drop(other, {6, 0}, data->text(), true));
    view.EndDrag(Qt::CopyAction);
    EXPECT_EQ(Text(), "move me");
    EXPECT_EQ(Text(otherBuffer), "targetmove");

    Select({0, 0}, {5, 0});
    data = view.BeginDrag();
    ASSERT_TRUE(Drop(other, {0, 0}, data->text(), false));
    view.EndDrag(Qt::MoveAction);
    EXPECT_EQ(Text(), "me");
    EXPECT_EQ(Text(otherBuffer), "move targetmove");
}

} // namespace
