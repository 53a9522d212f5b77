// The text view's painting, point conversions, caches and its following of buffer changes.
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/LineMarks.h"
#include "ide/editor/ui/MarginIcons.h"
#include "tests/ide_editor_ui/TextViewFixture.h"

#include <QImage>
#include <QSplitter>

#include <algorithm>
#include <map>

using namespace ide;

namespace {

// A parser that colours each line's second half as keywords and counts how often each line
// is parsed only for its state (no block list: the walk to a line whose state is unknown);
// its state counts the lines parsed so far from the text start.
class CountingView : public CTextView {
public:
    uint32_t ParseLine(uint32_t state, int line, std::vector<TEXTBLOCK>* blocks) override
    {
        if (!blocks)
            ++walks[line];
        states[line] = state;
        if (blocks && GetLineLength(line) > 1)
            blocks->push_back({GetLineLength(line) / 2, CLR_KEYWORD});
        return state + 1;
    }
    std::map<int, int> walks;
    std::map<int, uint32_t> states;
};

class TextViewPaint : public TextViewFixture {
protected:
    QImage Shot()
    {
        view.viewport()->repaint();
        return view.viewport()->grab().toImage();
    }
    // A point in the text area past every line's text.
    QPoint PastText(int line) { return {view.viewport()->width() - 5, view.GetLineHeight() * line + 2}; }
};

} // namespace

TEST_F(TextViewPaint, WholeLineColoursAndMarginIcons)
{
    LoadNumbered(10);
    buffer.SetLineFlag(1, LINEFLAG_EXECUTION, true, true);
    buffer.SetLineFlag(1, LINEFLAG_BREAKPOINT, true, false);
    buffer.SetLineFlag(2, LINEFLAG_BREAKPOINT, true, false);
    buffer.SetLineFlag(3, LINEFLAG_ERROR, true, true);
    buffer.SetLineFlag(3, LineFlagBookmark(2), true, true);
    QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(PastText(1)), QColor(255, 128, 0));
    EXPECT_EQ(shot.pixelColor(PastText(2)), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(PastText(0)), view.GetColor(CLR_BACKGROUND_END));

    // Icons sit 2 pixels into the margin, centred on the line.
    int lh = view.GetLineHeight();
    auto iconPixel = [&](int line, int x, int y) {
        return shot.pixelColor(2 + x, line * lh + (lh - 16) / 2 + y);
    };
    const QColor margin = view.GetColor(CLR_SELECTION_MARGIN);
    QImage execution = MarginIcon(0, margin).toImage(), error = MarginIcon(2, margin).toImage();
    EXPECT_EQ(iconPixel(1, 4, 8), execution.pixelColor(4, 8)); // the execution arrow, not the breakpoint
    EXPECT_EQ(iconPixel(3, 8, 8), error.pixelColor(8, 8));     // only the error icon on line 3
    EXPECT_NE(MarginIcon(4, margin).toImage().pixelColor(8, 8), error.pixelColor(8, 8));
    EXPECT_EQ(iconPixel(0, 8, 8), view.GetColor(CLR_SELECTION_MARGIN));

    // White text on the orange line. Whatever the font, and however its edges are smoothed,
    // every pixel of the text is a blend of orange and white (red full, green rising with
    // blue), and the text's strongest pixel lies nearer white than orange.
    const QColor orange(255, 128, 0);
    int textPixels = 0;
    std::string notABlend; // the first pixel of another colour
    double strongest = 0;  // 0 orange, 1 white
    for (int x = CTextView::MARGIN_WIDTH; x < CTextView::MARGIN_WIDTH + 6 * view.GetCharWidth(); ++x)
        for (int y = lh; y < 2 * lh; ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (c == orange)
                continue;
            ++textPixels;
            const double white = c.blue() / 255.0;
            strongest = std::max(strongest, white);
            if (notABlend.empty() && (c.red() < 240 || std::abs(c.green() - (128 + 127 * white)) > 16))
                notABlend = c.name().toStdString() + " at " + std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_GT(textPixels, 0);
    EXPECT_EQ(notABlend, "");
    EXPECT_GT(strongest, 0.6);
}

TEST_F(TextViewPaint, SelectionShowsWithFocusOrWhileTheFindDialogIsOpen)
{
    Load("abc\r\n\r\ndef");
    view.SetSelection({1, 0}, {0, 2});
    view.clearFocus();
    QPoint afterEmptyLine = CellCentre({0, 1}); // a selection over a line end marks one cell
    EXPECT_NE(Shot().pixelColor(afterEmptyLine), QColor(Qt::black));
    view.SetFindDialogOpen(true);
    QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(afterEmptyLine), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(afterEmptyLine + QPoint(view.GetCharWidth(), 0)), view.GetColor(CLR_BACKGROUND_END));
    // The selected cells are black under their white glyphs.
    QPoint cellTop = view.TextToClient({2, 0}) + QPoint(1, 0);
    EXPECT_EQ(shot.pixelColor(cellTop), QColor(Qt::black));
}

TEST_F(TextViewPaint, ATabAdvancesToTheNextStop)
{
    Load("\tx");
    EXPECT_EQ(view.CalculateActualOffset(0, 1), 4);
    EXPECT_EQ(view.TextToClient({1, 0}).x(), CTextView::MARGIN_WIDTH + 4 * view.GetCharWidth());
    EXPECT_EQ(view.GetLineDisplayLength(0), 5);
    view.SetTabSize(8);
    EXPECT_EQ(view.GetLineDisplayLength(0), 9);
    view.SetTabSize(0); // refused
    EXPECT_EQ(view.GetTabSize(), 8);
}

TEST_F(TextViewPaint, ClientPointsMapBackToTextPoints)
{
    Load("abcdef\r\n\tx\r\nz");
    int cw = view.GetCharWidth(), lh = view.GetLineHeight();
    struct Case {
        QPoint client;
        TextPoint text;
    } cases[] = {
        {{CTextView::MARGIN_WIDTH + 2 * cw + 1, 1}, {2, 0}},
        {{CTextView::MARGIN_WIDTH + 2 * cw + 1, lh + 1}, {0, 1}}, // inside the tab
        {{CTextView::MARGIN_WIDTH + 4 * cw + 1, lh + 1}, {1, 1}},
        {{5000, 2 * lh + 1}, {1, 2}},                            // past the text
        {{0, 9000}, {0, 2}},                                     // below the last line
        {{CTextView::MARGIN_WIDTH + cw, -30}, {1, 0}},           // above the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.client.x()) + "," + std::to_string(c.client.y()));
        EXPECT_EQ(view.ClientToText(c.client), c.text);
    }
}

TEST_F(TextViewFixture, PointsStayOnTheirTextWhenLinesArePastedAbove)
{
    LoadNumbered(100);
    view.EnsureVisible({0, 60});
    int top = view.GetTopLine();
    ASSERT_GT(top, 10);
    view.SetAnchor({2, 60});
    view.SetSelection({2, 60}, {4, 61});
    view.SetCursorPos({4, 61});
    int endLine = 0, endChar = 0;
    ASSERT_TRUE(buffer.InsertText(nullptr, 5, 0, "a\r\nb\r\nc\r\nd\r\ne\r\n", endLine, endChar, ACTION_PASTE));
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{4, 66}));
    EXPECT_EQ(Selection().start, (TextPoint{2, 65}));
    EXPECT_EQ(Selection().end, (TextPoint{4, 66}));
    EXPECT_EQ(view.GetAnchor(), (TextPoint{2, 65}));
    EXPECT_EQ(view.GetTopLine(), top + 5);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 105 - view.GetScreenLines());

    // Deleting the lines that held the caret leaves every point inside the text.
    ASSERT_TRUE(buffer.DeleteText(nullptr, 50, 0, 104, 0));
    EXPECT_LE(view.GetCursorPos().y, buffer.GetLineCount() - 1);
    EXPECT_LE(view.GetTopLine(), buffer.GetLineCount() - 1);
    view.viewport()->repaint();
}

TEST_F(TextViewFixture, ResetOfTheBufferResetsTheView)
{
    LoadNumbered(100);
    view.EnsureVisible({0, 80});
    Place({3, 80});
    ASSERT_TRUE(buffer.ResetNew());
    EXPECT_EQ(view.GetTopLine(), 0);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 0}));
    EXPECT_EQ(view.GetLineCount(), 1);
}

class TextViewCaches : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(420, 300);
        view.show();
        view.AttachToBuffer(&buffer);
        buffer.ResetNew();
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += (i ? "\r\n" : "") + std::string("text ") + std::to_string(i);
        int l = 0, c = 0;
        ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, text, l, c));
        view.ScrollToLine(40);
        Paint();
    }
    void Paint()
    {
        view.states.clear();
        view.viewport()->grab();
    }
    QApplication& app = testsupport::qtApp();
    CTextBuffer buffer;
    CountingView view;
};

TEST_F(TextViewCaches, StatesAboveTheViewAreWalkedOnceAndCarriedLineToLine)
{
    for (int line = 0; line < 40; ++line)
        EXPECT_EQ(view.walks[line], 1) << line;
    for (int line = 40; line < 45; ++line)
        EXPECT_EQ(view.states[line], static_cast<uint32_t>(line)) << line;
    view.walks.clear();
    Paint();
    EXPECT_TRUE(view.walks.empty());
}

TEST_F(TextViewCaches, TypingInOneLineReparsesOnlyFromThatLine)
{
    view.walks.clear();
    int l = 0, c = 0;
    ASSERT_TRUE(buffer.InsertText(nullptr, 5, 2, "x", l, c));
    Paint();
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(view.walks.count(line), 0u) << line;
    for (int line = 5; line < 40; ++line)
        EXPECT_EQ(view.walks[line], 1) << line;
    EXPECT_EQ(view.states[41], 41u);

    // A flag changes no text: no state is walked again.
    view.walks.clear();
    buffer.SetLineFlag(8, LINEFLAG_BOOKMARK, true, false);
    Paint();
    EXPECT_TRUE(view.walks.empty());
}

TEST_F(TextViewCaches, InsertedLinesKeepTheStatesBeforeThemAndShiftTheLengths)
{
    EXPECT_EQ(view.GetLineDisplayLength(3), 6); // "text 3"
    view.walks.clear();
    int l = 0, c = 0;
    ASSERT_TRUE(buffer.InsertText(nullptr, 3, 0, "new\r\n", l, c));
    Paint();
    EXPECT_EQ(view.walks.count(2), 0u);
    EXPECT_EQ(view.walks[3], 1);
    EXPECT_EQ(view.states[41], 41u);
    EXPECT_EQ(view.GetLineDisplayLength(3), 3);
    EXPECT_EQ(view.GetLineDisplayLength(4), 6);
}

TEST_F(TextViewFixture, WheelScrollsBySystemLines)
{
    LoadNumbered(200);
    QWheelEvent down(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &down);
    int lines = QApplication::wheelScrollLines();
    int expected = (lines == -1 || lines > view.GetScreenLines()) ? view.GetScreenLines() : lines;
    EXPECT_EQ(view.GetTopLine(), expected);
    QWheelEvent withCtrl(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &withCtrl);
    EXPECT_EQ(view.GetTopLine(), expected);
}

TEST_F(TextViewFixture, ScrollBarsFollowTheText)
{
    LoadNumbered(100);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 100 - view.GetScreenLines());
    view.verticalScrollBar()->setValue(30);
    EXPECT_EQ(view.GetTopLine(), 30);
    std::string longLine(300, 'w');
    int l = 0, c = 0;
    ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, longLine, l, c));
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 306 - view.GetScreenChars());
    view.horizontalScrollBar()->setValue(10);
    EXPECT_EQ(view.GetOffsetChar(), 10);
    EXPECT_EQ(view.TextToClient({10, 0}).x(), CTextView::MARGIN_WIDTH);
}

// The horizontal range follows the longest line through edits of single lines, which the
// view judges without walking every line: the longest line shortened gives way to the next,
// a shorter line shortened changes nothing, a line grown past it takes over.
TEST_F(TextViewFixture, TheHorizontalRangeFollowsTheLongestLineThroughOneLineEdits)
{
    struct Case {
        const char* name;
        int line;
        int deleteCount; // characters deleted at the line start, or
        int insertCount; // characters inserted there
        int longest;
    };
    const Case cases[] = {
        {"the longest shortened gives way to the next", 1, 200, 0, 300},
        {"a line below the longest shortened changes nothing", 2, 100, 0, 400},
        {"the shortest line shortened changes nothing", 0, 5, 0, 400},
        {"a short line grown past the longest takes over", 0, 0, 450, 460},
        {"the longest grown grows the range", 1, 0, 7, 407},
    };
    for (const Case& c : cases) {
        // line 0: 10 characters, line 1: 400 (the longest), lines 2 and 3: 300 each.
        Load(std::string(10, 'a') + "\r\n" + std::string(400, 'b') + "\r\n" + std::string(300, 'c') + "\r\n" +
             std::string(300, 'd'));
        ASSERT_EQ(view.horizontalScrollBar()->maximum(), 400 - view.GetScreenChars()) << c.name;
        // A second edit of the same kind first, so that the view has seen the line's length
        // change once already.
        int l = 0, x = 0;
        if (c.deleteCount > 0) {
            ASSERT_TRUE(buffer.DeleteText(nullptr, c.line, 0, c.line, c.deleteCount / 2));
            ASSERT_TRUE(buffer.DeleteText(nullptr, c.line, 0, c.line, c.deleteCount - c.deleteCount / 2));
        } else {
            ASSERT_TRUE(buffer.InsertText(nullptr, c.line, 0, std::string(c.insertCount / 2, 'i'), l, x));
            ASSERT_TRUE(buffer.InsertText(nullptr, c.line, 0, std::string(c.insertCount - c.insertCount / 2, 'i'), l, x));
        }
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), c.longest - view.GetScreenChars()) << c.name;
    }
}

TEST_F(TextViewFixture, TheCaretShowsOnlyWithFocusAndWhileNotHidden)
{
    LoadNumbered(3);
    view.activateWindow();
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QApplication::processEvents();
    ASSERT_TRUE(view.hasFocus());
    EXPECT_TRUE(view.IsCaretShown());
    Place({2, 1});
    EXPECT_EQ(view.CaretRect(), QRect(view.TextToClient({2, 1}), QSize(2, view.GetLineHeight())));
    view.SetCaretHidden(true);
    EXPECT_FALSE(view.IsCaretShown());
    view.SetCaretHidden(false);
    view.clearFocus();
    EXPECT_FALSE(view.IsCaretShown());
}

TEST(TextViewSplitter, PanesSideBySideShareTheirFirstLine)
{
    testsupport::qtApp();
    CTextBuffer buffer;
    buffer.ResetNew();
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "row\r\n";
    int l = 0, c = 0;
    ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, text, l, c));
    QSplitter splitter(Qt::Horizontal);
    auto* left = new CTextView(&splitter);
    auto* right = new CTextView(&splitter);
    splitter.addWidget(left);
    splitter.addWidget(right);
    splitter.resize(600, 300);
    splitter.show();
    left->AttachToBuffer(&buffer);
    right->AttachToBuffer(&buffer);
    left->ScrollToLine(50);
    EXPECT_EQ(right->GetTopLine(), 50);
    right->EnsureVisible({0, 150});
    EXPECT_EQ(left->GetTopLine(), right->GetTopLine());
    left->DetachFromBuffer();
    right->DetachFromBuffer();
}
