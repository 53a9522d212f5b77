// Faults of the text view that are mended: a very long line paints its text like any other,
// the scroll bar pages by the screen's height, a Ctrl+click in the margin starts no line
// selection, and a new text in the view keeps its tab size.
#include "tests/common/TestSupport.h"
#include "tests/ide_editor_ui/TextViewFixture.h"

#include <QImage>

using namespace ide;

namespace {

QImage FirstLine(CTextView& view)
{
    view.viewport()->repaint();
    QImage shot = view.viewport()->grab().toImage();
    return shot.copy(CTextView::MARGIN_WIDTH, 0, shot.width() - CTextView::MARGIN_WIDTH, view.GetLineHeight());
}

TEST_F(TextViewFixture, AVeryLongLinePaintsWhatIsOnScreenLikeAShortOne)
{
    Load(std::string(200, 'x'));
    QImage shortLine = FirstLine(view);
    Load(std::string(20000, 'x'));
    EXPECT_EQ(FirstLine(view), shortLine);
    view.ScrollToChar(15000); // the middle of it, too
    EXPECT_EQ(FirstLine(view), shortLine);
}

TEST_F(TextViewFixture, TheScrollBarPagesByTheScreenHeight)
{
    LoadNumbered(200);
    EXPECT_EQ(view.verticalScrollBar()->pageStep(), view.GetScreenLines());
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.GetTopLine(), view.GetScreenLines());
}

TEST_F(TextViewFixture, CtrlClickInTheMarginSelectsAllAndStartsNoLineSelection)
{
    LoadNumbered(30);
    const QPoint margin(5, view.GetLineHeight() * 2 + 2);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ControlModifier, margin);
    QTest::mouseMove(view.viewport(), margin + QPoint(0, view.GetLineHeight() * 3));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::ControlModifier, margin + QPoint(0, view.GetLineHeight() * 3));
    EXPECT_EQ(Selection().start, (TextPoint{0, 0}));
    EXPECT_EQ(Selection().end, (TextPoint{7, 29}));
}

TEST_F(TextViewFixture, ANewTextKeepsTheTabSize)
{
    testsupport::TempDir dir;
    view.SetTabSize(8);
    ASSERT_TRUE(buffer.LoadFromFile(dir.write("t.c", "\tx\n")));
    EXPECT_EQ(view.GetTabSize(), 8);
    EXPECT_EQ(view.CalculateActualOffset(0, 1), 8);
}

} // namespace
