// The keyboard commands of the text view: each case is a text, a starting caret, a run of
// key presses and the caret and selection they leave.
#include "tests/ide_editor_ui/TextViewFixture.h"

#include <vector>

using namespace ide;

namespace {

// One key press; mods defaults to no modifier, so a case can list a bare key as {Qt::Key_Left}.
struct Press {
    int key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// Points are {column, line}: in "abc\r\nde", {3, 0} is just after "abc" and {0, 1} is the start of
// "de".
struct KeyCase {
    // The instantiation below turns this into the test's name, so each must be unique and made
    // only of letters, digits and underscores.
    const char* name;
    const char* text;
    TextPoint start;
    std::vector<Press> keys;
    TextPoint caret;
    TextPoint selStart; // the ordered selection; equal to the caret when empty
    TextPoint selEnd;
};

// Short names so that a case can write {Qt::Key_Right, S} or C | S for Ctrl+Shift.
const Qt::KeyboardModifiers S = Qt::ShiftModifier, C = Qt::ControlModifier;

const KeyCase kCases[] = {
    {"LeftAtLineStartGoesToPreviousEnd", "abc\r\nde", {0, 1}, {{Qt::Key_Left}}, {3, 0}, {3, 0}, {3, 0}},
    {"LeftAtTextStartStays", "abc", {0, 0}, {{Qt::Key_Left}}, {0, 0}, {0, 0}, {0, 0}},
    {"RightAtLineEndGoesToNextStart", "abc\r\nde", {3, 0}, {{Qt::Key_Right}}, {0, 1}, {0, 1}, {0, 1}},
    {"RightAtTextEndStays", "abc\r\nde", {2, 1}, {{Qt::Key_Right}}, {2, 1}, {2, 1}, {2, 1}},
    {"ShiftRightExtends", "abc\r\nde", {2, 0}, {{Qt::Key_Right, S}, {Qt::Key_Right, S}}, {0, 1}, {2, 0}, {0, 1}},
    {"LeftCollapsesToSelectionStart", "abcdef", {1, 0}, {{Qt::Key_Right, S}, {Qt::Key_Right, S}, {Qt::Key_Left}},
     {1, 0}, {1, 0}, {1, 0}},
    {"RightCollapsesToSelectionEnd", "abcdef", {4, 0}, {{Qt::Key_Left, S}, {Qt::Key_Left, S}, {Qt::Key_Right}},
     {4, 0}, {4, 0}, {4, 0}},
    {"CtrlRightStopsAtPunctuationThenWord", "abc  ,;def", {0, 0}, {{Qt::Key_Right, C}}, {5, 0}, {5, 0}, {5, 0}},
    {"CtrlRightTwice", "abc  ,;def", {0, 0}, {{Qt::Key_Right, C}, {Qt::Key_Right, C}}, {7, 0}, {7, 0}, {7, 0}},
    {"CtrlRightAtLineEndGoesToNextLine", "ab\r\n  cd", {2, 0}, {{Qt::Key_Right, C}}, {0, 1}, {0, 1}, {0, 1}},
    {"CtrlLeftAtColumnZeroGoesToPreviousEnd", "ab cd\r\nx", {0, 1}, {{Qt::Key_Left, C}}, {5, 0}, {5, 0}, {5, 0}},
    {"CtrlShiftLeftSelectsTheWord", "foo bar", {7, 0}, {{Qt::Key_Left, C | S}}, {4, 0}, {4, 0}, {7, 0}},
    {"HomeGoesToFirstNonBlank", "    text", {8, 0}, {{Qt::Key_Home}}, {4, 0}, {4, 0}, {4, 0}},
    {"SecondHomeGoesToColumnZero", "    text", {8, 0}, {{Qt::Key_Home}, {Qt::Key_Home}}, {0, 0}, {0, 0}, {0, 0}},
    {"HomeOnBlankLineGoesToColumnZero", "   ", {2, 0}, {{Qt::Key_Home}}, {0, 0}, {0, 0}, {0, 0}},
    {"EndGoesToLineEnd", "abc\r\ndefg", {1, 1}, {{Qt::Key_End}}, {4, 1}, {4, 1}, {4, 1}},
    {"ShiftEndSelectsToLineEnd", "abcdef", {2, 0}, {{Qt::Key_End, S}}, {6, 0}, {2, 0}, {6, 0}},
    {"CtrlHomeAndCtrlEnd", "ab\r\ncd\r\nefg", {1, 1}, {{Qt::Key_End, C}}, {3, 2}, {3, 2}, {3, 2}},
    {"CtrlShiftHomeSelectsToStart", "ab\r\ncd", {1, 1}, {{Qt::Key_Home, C | S}}, {0, 0}, {0, 0}, {1, 1}},
    {"DownIntoShorterLineGoesToItsEnd", "abcdefgh\r\nab\r\nabcdefgh", {6, 0}, {{Qt::Key_Down}}, {2, 1}, {2, 1}, {2, 1}},
    {"DownAgainReturnsToRememberedColumn", "abcdefgh\r\nab\r\nabcdefgh", {6, 0}, {{Qt::Key_Down}, {Qt::Key_Down}},
     {6, 2}, {6, 2}, {6, 2}},
    {"UpKeepsRememberedColumnToo", "abcdefgh\r\nab\r\nabcdefgh", {6, 2}, {{Qt::Key_Up}, {Qt::Key_Up}}, {6, 0},
     {6, 0}, {6, 0}},
    {"DownOntoATabTakesTheNearerSide", "abcdef\r\n\tx", {1, 0}, {{Qt::Key_Down}}, {0, 1}, {0, 1}, {0, 1}},
    {"DownOntoATabPastItsMiddle", "abcdef\r\n\tx", {3, 0}, {{Qt::Key_Down}}, {1, 1}, {1, 1}, {1, 1}},
    {"UpOnFirstLineStays", "abc\r\nd", {2, 0}, {{Qt::Key_Up}}, {2, 0}, {2, 0}, {2, 0}},
    {"ShiftDownExtendsByLine", "abc\r\ndef", {1, 0}, {{Qt::Key_Down, S}}, {1, 1}, {1, 0}, {1, 1}},
    {"UpWithSelectionStartsFromItsStart", "abc\r\ndef\r\nghi", {2, 1}, {{Qt::Key_Down, S}, {Qt::Key_Up}}, {2, 0},
     {2, 0}, {2, 0}},
    {"CtrlDownScrollsButTheCaretStays", "a\r\nb\r\nc", {0, 1}, {{Qt::Key_Down, C}}, {0, 1}, {0, 1}, {0, 1}},
    {"SelectAll", "ab\r\ncde", {1, 0}, {{Qt::Key_A, C}}, {3, 1}, {0, 0}, {3, 1}},
};

// Each KeyCase runs on its own fixture, so no caret, selection or remembered column carries from
// one case to the next.
class TextViewKeys : public TextViewFixture, public ::testing::WithParamInterface<KeyCase> {};

} // namespace

// The selection is checked in order: Ctrl+Shift+Left from {7, 0} leaves the caret at {4, 0}, yet
// the selection is {4, 0} to {7, 0}.
TEST_P(TextViewKeys, CaretAndSelection)
{
    const KeyCase& c = GetParam();
    Load(c.text);
    Place(c.start);
    // Keys go in one at a time, in order, since later presses depend on what earlier ones left.
    for (const Press& p : c.keys)
        Key(p.key, p.mods);
    EXPECT_EQ(view.GetCursorPos(), c.caret);
    TextRange sel = Selection();
    EXPECT_EQ(sel.start, c.selStart);
    EXPECT_EQ(sel.end, c.selEnd);
}

// Each case's name becomes the name of its test.
INSTANTIATE_TEST_SUITE_P(Moves, TextViewKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextViewFixture, PageDownScrollsAndMovesTheCaretByScreenLinesLessOne)
{
    LoadNumbered(100);
    // With 20 screen lines, step is 19: the caret goes from {3, 1} to {3, 20} and the top line to
    // 19.
    int step = view.GetScreenLines() - 1;
    ASSERT_GT(step, 2);
    Place({3, 1});
    Key(Qt::Key_PageDown);
    EXPECT_EQ(view.GetTopLine(), step);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{3, 1 + step}));
    // Shift+PageUp moves the caret and the top line back by the same step, and the point it left
    // becomes the selection end.
    Key(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(view.GetTopLine(), 0);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{3, 1}));
    EXPECT_EQ(Selection().end, (TextPoint{3, 1 + step}));
    // Not past the last line.
    Place({0, 98});
    Key(Qt::Key_PageDown);
    EXPECT_EQ(view.GetCursorPos().y, 99);
}

TEST_F(TextViewFixture, MovesScrollTheCaretIntoView)
{
    LoadNumbered(100);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.GetTopLine(), 99 - view.GetScreenLines() + 1);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.GetTopLine());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.GetTopLine(), 0);
}

TEST_F(TextViewFixture, CommandsWithoutABufferDoNothing)
{
    // With no buffer attached, the view still reports a single line and a caret at {0, 0}.
    view.DetachFromBuffer();
    for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown})
        Key(key);
    // Ctrl+A is included because, with a buffer, it would select everything; here it must leave
    // the view with no selection.
    Key(Qt::Key_3, Qt::ControlModifier);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 0}));
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.GetLineCount(), 1);
}
