// The text view's bookmark, clipboard, search and indicator commands, and selection with
// the mouse.
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/TextViewCommandIds.h"
#include "ide/settings/COptions.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/ide_editor_ui/TextViewFixture.h"

#include <QClipboard>

using namespace ide;

namespace {

// Adds options the view reads for searching; Search writes them directly instead of going through
// a dialog.
class TextViewCommands : public TextViewFixture {
protected:
    void SetUp() override
    {
        TextViewFixture::SetUp();
        // The base SetUp runs first, then the options are given to the view before any test uses
        // it.
        view.SetOptions(&options);
    }
    void Search(const std::string& text, bool wholeWord = false, bool matchCase = false)
    {
        // The text becomes the only history entry, and clearing findNotStarted is what enables
        // Find Next, as the EDIT_REPEAT checks before and after Search show.
        options.findHistory = {text};
        options.findNotStarted = 0;
        options.WholeWord = wholeWord;
        options.MatchCase = matchCase;
        options.searchForward = 1;
    }
    COptions options;
};

} // namespace

TEST_F(TextViewCommands, NumberedBookmarksLeaveTheirOldLine)
{
    LoadNumbered(40);
    Place({2, 10});
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(buffer.FindLineWithFlag(LineFlagBookmark(3)), 10);
    Place({0, 20});
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(buffer.FindLineWithFlag(LineFlagBookmark(3)), 20);
    EXPECT_EQ(buffer.GetLineFlags(10), 0u);

    Place({4, 0});
    Key(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 20}));
    EXPECT_FALSE(view.HasSelection());
    Key(Qt::Key_5, Qt::AltModifier); // no line has bookmark 5
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 20}));

    // Toggling again removes it.
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(buffer.FindLineWithFlag(LineFlagBookmark(3)), -1);
}

TEST_F(TextViewCommands, ALineMovesFromOneBookmarkNumberToAnotherButKeepsItsBreakpoint)
{
    LoadNumbered(5);
    Place({0, 2});
    Key(Qt::Key_1, Qt::ControlModifier);
    Key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(buffer.GetLineFlags(2), LineFlagBookmark(2));

    buffer.SetLineFlag(3, LINEFLAG_BREAKPOINT, true, false);
    Place({0, 3});
    Key(Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(buffer.GetLineFlags(3), LINEFLAG_BREAKPOINT | LineFlagBookmark(4));

    ASSERT_TRUE(view.ExecuteCommand(ID_EDIT_CLEAR_BOOKMARKS));
    EXPECT_EQ(buffer.GetLineFlags(2), 0u);
    EXPECT_EQ(buffer.GetLineFlags(3), LINEFLAG_BREAKPOINT);
}

TEST_F(TextViewCommands, UnnamedBookmarksCycleAndClear)
{
    LoadNumbered(30);
    EXPECT_FALSE(*view.UpdateCommand(ID_EDIT_GOTO_NEXT_BOOKMARK).enabled);
    for (int line : {5, 12, 25}) {
        Place({1, line});
        Key(Qt::Key_F2, Qt::ControlModifier);
    }
    EXPECT_TRUE(view.HasUnnamedBookmarks());
    Place({3, 12});
    Key(Qt::Key_F2);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 25}));
    Key(Qt::Key_F2); // wraps
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 5}));
    Key(Qt::Key_F2, Qt::ShiftModifier); // wraps back
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 25}));

    Key(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(buffer.FindLineWithFlag(LINEFLAG_BOOKMARK), -1);
    EXPECT_FALSE(view.HasUnnamedBookmarks());
    EXPECT_FALSE(*view.UpdateCommand(ID_EDIT_CLEAR_ALL_BOOKMARKS).enabled);
    Key(Qt::Key_F2);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 25}));
}

TEST_F(TextViewCommands, CopyPutsTheSelectionWithCrLf)
{
    // With no selection Copy is disabled and Ctrl+C leaves the clipboard as it was.
    Load("first\r\nsecond\r\nthird");
    QGuiApplication::clipboard()->setText("before");
    EXPECT_FALSE(*view.UpdateCommand(cmd::EDIT_COPY).enabled);
    Key(Qt::Key_C, Qt::ControlModifier); // nothing selected: the clipboard stays
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    Place({2, 0});
    view.SetSelection({3, 1}, {2, 0}); // either order
    EXPECT_TRUE(*view.UpdateCommand(cmd::EDIT_COPY).enabled);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "rst\r\nsec");
    std::string back;
    ASSERT_TRUE(view.GetFromClipboard(back));
    EXPECT_EQ(back, "rst\r\nsec");
}

TEST_F(TextViewCommands, FindNextSelectsTheWholeWordAndFindPreviousLooksUp)
{
    // As a whole word, "id" inside "pid" is skipped: the first match is {4,0}-{6,0} with the caret
    // at its end, and the next is at column 5 of "more id here".
    Load("pid id\r\nmore id here\r\nlast");
    EXPECT_FALSE(*view.UpdateCommand(cmd::EDIT_REPEAT).enabled); // not started yet
    Search("id", true);
    EXPECT_TRUE(*view.UpdateCommand(cmd::EDIT_REPEAT).enabled);
    Key(Qt::Key_F3);
    EXPECT_EQ(Selection().start, (TextPoint{4, 0}));
    EXPECT_EQ(Selection().end, (TextPoint{6, 0}));
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{6, 0}));
    Key(Qt::Key_F3);
    EXPECT_EQ(Selection().start, (TextPoint{5, 1}));

    // Find Previous with the caret before a match on the same line finds that match.
    Place({1, 1});
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selection().start, (TextPoint{5, 1}));
    EXPECT_EQ(options.searchForward, 1); // reversed for that one search only
}

TEST_F(TextViewCommands, FindNextWrapsAndReportsWhatItCannotFind)
{
    Load("Alpha\r\nbeta\r\nALPHA");
    Search("alpha", false, true);
    platform::MessageBoxAnswerer boxes;
    Place({0, 1});
    Key(Qt::Key_F3); // only a case-exact match counts
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Cannot find string\"alpha\""});
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 1}));

    Search("alpha");
    Place({0, 2});
    Key(Qt::Key_F3);
    EXPECT_EQ(Selection().start, (TextPoint{0, 2}));
    Key(Qt::Key_F3); // wraps to the start
    EXPECT_EQ(Selection().start, (TextPoint{0, 0}));

    // A search text with a format sign is shown as it is.
    Search("50%s");
    Key(Qt::Key_F3);
    EXPECT_EQ(boxes.texts().back(), "Cannot find string\"50%s\"");
}

TEST_F(TextViewCommands, StatusIndicators)
{
    // The position is 1-based: {3, 1} shows as Ln 2, Col 4. The CRLF indicator follows the
    // buffer's line-end style and is disabled once the view has no buffer.
    Load("ab\r\ncdef");
    Place({3, 1});
    EXPECT_EQ(*view.UpdateCommand(ID_EDIT_INDICATOR_POSITION).text, "Ln 2, Col 4");
    EXPECT_EQ(*view.UpdateCommand(ID_EDIT_INDICATOR_CRLF).text, "DOS");
    ASSERT_TRUE(buffer.ResetNew(LINE_END_UNIX));
    EXPECT_EQ(*view.UpdateCommand(ID_EDIT_INDICATOR_CRLF).text, "UNIX");
    view.DetachFromBuffer();
    EXPECT_FALSE(*view.UpdateCommand(ID_EDIT_INDICATOR_CRLF).enabled);
}

// --- Mouse -------------------------------------------------------------------------------------

TEST_F(TextViewFixture, ClickPlacesTheCaretAtTheNearestBoundaryAndShiftClickExtends)
{
    Load("abcdef\r\nghijkl");
    QWidget* vp = view.viewport();
    int cw = view.GetCharWidth();
    QPoint rightHalfOfC = view.TextToClient({2, 0}) + QPoint(cw - 2, 2);
    QTest::mouseClick(vp, Qt::LeftButton, {}, rightHalfOfC);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{3, 0}));
    EXPECT_FALSE(view.HasSelection());
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, CellCentre({1, 1}) - QPoint(cw / 2 - 1, 0));
    EXPECT_EQ(Selection().start, (TextPoint{3, 0}));
    EXPECT_EQ(Selection().end, (TextPoint{1, 1}));
}

TEST_F(TextViewFixture, DraggingSelectsAndCtrlDraggingSelectsWholeWords)
{
    // Ctrl+press in "two" selects {4,0}-{7,0}; dragging into "three" extends to that word's end at
    // column 13.
    Load("one two three\r\nfour five");
    QWidget* vp = view.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, view.TextToClient({1, 0}) + QPoint(1, 2));
    QTest::mouseMove(vp, view.TextToClient({2, 1}) + QPoint(1, 2));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, view.TextToClient({2, 1}) + QPoint(1, 2));
    EXPECT_EQ(Selection().start, (TextPoint{1, 0}));
    EXPECT_EQ(Selection().end, (TextPoint{2, 1}));

    Place({0, 0});
    QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, CellCentre({5, 0}));
    EXPECT_EQ(Selection().start, (TextPoint{4, 0}));
    EXPECT_EQ(Selection().end, (TextPoint{7, 0}));
    QTest::mouseMove(vp, CellCentre({9, 0}));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, CellCentre({9, 0}));
    EXPECT_EQ(Selection().start, (TextPoint{4, 0}));
    EXPECT_EQ(Selection().end, (TextPoint{13, 0}));
}

TEST_F(TextViewFixture, ClickInsideTheSelectionWithoutDraggingDropsIt)
{
    // The point is just right of cell 2's left edge, so the nearest boundary is column 2, where
    // the caret goes once the selection is dropped.
    Load("one two three");
    view.SetSelection({0, 0}, {7, 0});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellCentre({2, 0}) - QPoint(view.GetCharWidth() / 2 - 1, 0));
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{2, 0}));
}

TEST_F(TextViewFixture, MarginClicksSelectWholeLines)
{
    // x = 5 lies in the margin. A click on row 1 selects {0,1}-{0,2}; a drag from row 2 to row 3
    // ends at {2, 3}, the end of "dd", since no line follows it.
    Load("aa\r\nbb\r\ncc\r\ndd");
    QWidget* vp = view.viewport();
    int lh = view.GetLineHeight();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(5, lh + 2));
    EXPECT_EQ(Selection().start, (TextPoint{0, 1}));
    EXPECT_EQ(Selection().end, (TextPoint{0, 2}));
    // Dragging down the margin takes whole lines; the last line ends at its text.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(5, 2 * lh + 2));
    QTest::mouseMove(vp, QPoint(5, 3 * lh + 2));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(5, 3 * lh + 2));
    EXPECT_EQ(Selection().start, (TextPoint{0, 2}));
    EXPECT_EQ(Selection().end, (TextPoint{2, 3}));
    // Ctrl selects everything.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 2));
    EXPECT_EQ(Selection().start, (TextPoint{0, 0}));
    EXPECT_EQ(Selection().end, (TextPoint{2, 3}));
}

TEST_F(TextViewFixture, DoubleClickSelectsTheWordAndRightClickOutsideDropsTheSelection)
{
    // In "mov $ff_1, a" the double click on cell 6 selects columns 4 to 9, "$ff_1" with its "$". A
    // right click at cell 5 is inside and keeps the selection; one at cell 1 drops it and moves
    // the caret there.
    Load("mov $ff_1, a");
    QWidget* vp = view.viewport();
    QTest::mouseDClick(vp, Qt::LeftButton, {}, CellCentre({6, 0}));
    EXPECT_EQ(Selection().start, (TextPoint{4, 0}));
    EXPECT_EQ(Selection().end, (TextPoint{9, 0}));
    QTest::mouseClick(vp, Qt::RightButton, {}, CellCentre({5, 0}));
    EXPECT_TRUE(view.HasSelection()); // inside: kept
    QTest::mouseClick(vp, Qt::RightButton, {}, CellCentre({1, 0}) - QPoint(view.GetCharWidth() / 2 - 1, 0));
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{1, 0}));
}

TEST_F(TextViewFixture, SelectingBelowTheViewScrollsOnTheTimer)
{
    LoadNumbered(100);
    QWidget* vp = view.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, view.TextToClient({0, 1}) + QPoint(1, 2));
    QTest::mouseMove(vp, QPoint(40, vp->height() + 3 * view.GetLineHeight()));
    // Each tick of the view's timer scrolls by three lines: wait for a tick, however long the
    // machine keeps it.
    platform::UiMessagePump::pumpUntil([&] { return view.GetTopLine() >= 3; });
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(40, vp->height() + 3 * view.GetLineHeight()));
    EXPECT_EQ(Selection().start, (TextPoint{0, 1}));
    EXPECT_GT(Selection().end.y, view.GetScreenLines());
    int top = view.GetTopLine();
    QTest::qWait(250); // released: no tick of the timer, however late, scrolls any more
    EXPECT_EQ(view.GetTopLine(), top);
}
