// The output panes: lines in and rows out, located rows walked with Goto Next/Prev Error,
// opened by a double click and by the first-error message, and the highlighted current row.
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/output/CLoaderOutputListView.h"
#include "ide/shell/output/COutputListView.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/ide_shell/OutputTestHost.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace ide;

namespace {

// The record carries the given file and line, with column 0.
std::unique_ptr<OutputLocation> at(const std::string& file, int line)
{
    return std::make_unique<OutputLocation>(OutputLocation{line, 0, file});
}

std::vector<std::string> rows(const COutputListView& v)
{
    std::vector<std::string> out;
    for (int i = 0; i < v.RowCount(); ++i)
        out.push_back(v.RowText(i));
    return out;
}

// The application member comes first so Qt exists before the view is built. SetUp then attaches
// the host and shows the view at a fixed size, so rows can be laid out and clicked.
class OutputPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::qtApp();
        view.SetHost(&host);
        view.resize(400, 200);
        view.show();
    }
    // Rows 0..6 with located rows at 2 and 5.
    void fillTwoLocated()
    {
        for (int i = 0; i < 7; ++i)
            view.AddLine("row " + std::to_string(i), i == 2 || i == 5 ? at("f" + std::to_string(i) + ".c", 10 * i) : nullptr);
    }
    // marked returns the single marked row, -1 when none is marked, and -2 when more than one is.
    // Comparing it with CurrentIndex therefore also catches a mark left behind on an earlier row.
    int marked() const
    {
        int found = -1, count = 0;
        for (int i = 0; i < view.RowCount(); ++i)
            if (view.RowRecord(i) && view.RowRecord(i)->marked) {
                found = i;
                ++count;
            }
        return count > 1 ? -2 : found;
    }

    QApplication& app = testsupport::qtApp(); // before any widget
    OutputTestHost host;
    CBuildOutput view;
};

TEST_F(OutputPaneTest, BuildTextLosesCarriageReturnsAndTabsBecomeEightBlanks)
{
    // The \r before \n is dropped, and a tab becomes eight blanks: "\tb" gives "        b".
    view.AddText("a\r\n\tb\n", false);
    EXPECT_EQ(rows(view), (std::vector<std::string>{"a", "        b"}));
    // Empty text adds no row.
    view.AddText("", false);
    // The empty line between the two newlines stays as an empty row. The closing "y" has no
    // newline but still becomes a row.
    view.AddText("x\n\ny", false);
    EXPECT_EQ(rows(view), (std::vector<std::string>{"a", "        b", "x", "", "y"}));
    EXPECT_FALSE(view.HasErrors());
}

TEST_F(OutputPaneTest, ParsedBuildLinesAreLocatedByTheToolkitsFormat)
{
    view.AddText("main.c:14: error 20: undefined\nlinking...\n", true);
    ASSERT_EQ(view.RowCount(), 2);
    ASSERT_NE(view.RowRecord(0), nullptr);
    EXPECT_EQ(*view.RowRecord(0), (OutputLocation{14, 0, "main.c"}));
    EXPECT_EQ(view.RowRecord(1), nullptr);
    view.AddText("main.c:15: error\n", false); // without parsing nothing is located
    EXPECT_EQ(view.RowRecord(2), nullptr);
    // A located row sets HasErrors; HasCurrentError waits until a row has been walked to.
    EXPECT_TRUE(view.HasErrors());
    EXPECT_FALSE(view.HasCurrentError());
}

TEST_F(OutputPaneTest, NextErrorWalksTheLocatedRowsAndWrapsOnce)
{
    fillTwoLocated();
    std::vector<int> walk;
    for (int i = 0; i < 3; ++i) {
        view.GotoNextError();
        walk.push_back(view.CurrentIndex());
        // After every step the one marked row is the current row.
        EXPECT_EQ(marked(), view.CurrentIndex());
    }
    EXPECT_EQ(walk, (std::vector<int>{2, 5, 2}));
    // Next/Prev resolve the record's file through the project, as a double click does.
    EXPECT_EQ(host.opened, (std::vector<std::pair<std::string, int>>{
                               {"/project/f2.c", 20}, {"/project/f5.c", 50}, {"/project/f2.c", 20}}));
    // Row 2, where the walk ended, is drawn highlighted.
    EXPECT_TRUE(view.IsRowHighlighted(2, false));
    EXPECT_FALSE(view.IsRowHighlighted(5, true)); // a selected row without the mark is not
}

TEST_F(OutputPaneTest, PrevErrorFromTheFirstWrapsToTheLastAndDoesNothingWithoutACurrentRow)
{
    fillTwoLocated();
    // Without a current row, Prev neither moves nor opens anything.
    view.GotoPrevError();
    EXPECT_EQ(view.CurrentIndex(), -1);
    EXPECT_TRUE(host.opened.empty());

    view.GotoNextError();
    ASSERT_EQ(view.CurrentIndex(), 2);
    view.GotoPrevError();
    // From row 2, the first located row, Prev wraps to row 5, the last.
    EXPECT_EQ(view.CurrentIndex(), 5);
    view.GotoPrevError();
    EXPECT_EQ(view.CurrentIndex(), 2);
    EXPECT_EQ(marked(), 2);
}

TEST_F(OutputPaneTest, ClearAllForgetsTheErrorsAndTheCurrentRow)
{
    fillTwoLocated();
    view.GotoNextError();
    EXPECT_TRUE(view.HasCurrentError());
    view.ClearAll();
    EXPECT_EQ(view.RowCount(), 0);
    EXPECT_FALSE(view.HasErrors());
    EXPECT_FALSE(view.HasCurrentError());
    // After ClearAll nothing is located, so Next stays at -1.
    view.GotoNextError(); // nothing to walk
    EXPECT_EQ(view.CurrentIndex(), -1);
    view.AddLine("plain", nullptr);
    // A plain line added after clearing does not bring the errors back.
    EXPECT_FALSE(view.HasErrors());
}

TEST_F(OutputPaneTest, DoubleClickOpensALocatedRowThroughTheProjectAndIgnoresTheRest)
{
    fillTwoLocated();
    QCoreApplication::processEvents(); // lays the rows out
    auto click = [&](int row) {
        const QRect r = view.RowRect(row);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, r.center());
    };
    // Double-clicking a row that has no record opens nothing.
    click(1); // no record
    EXPECT_TRUE(host.opened.empty());
    // A point below the last row hits no row, so nothing is opened.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, view.viewport()->height() - 2)); // below the rows
    EXPECT_TRUE(host.opened.empty());
    click(5);
    EXPECT_EQ(host.opened, (std::vector<std::pair<std::string, int>>{{"/project/f5.c", 50}}));
    // Opening a row by double click also makes it the current, marked row.
    EXPECT_EQ(view.CurrentIndex(), 5);
    EXPECT_EQ(marked(), 5);
}

TEST_F(OutputPaneTest, FirstErrorMessageAddsQueuedOutputFirstThenOpensTheFirstLocatedRow)
{
    // Output queued before the message: it must be in the list when the search runs.
    platform::MessageTarget frame([&](const platform::Message& m) -> intptr_t {
        if (auto located = TakeOutputLocatedText(m.lParam))
            view.AddLine(located->text, at(located->file, located->line));
        return 0;
    });
    view.AddLine("compiling", nullptr);
    // The located text is posted before the first-error message, so pumping handles it first. Row
    // 1, after "compiling", is then the first located row the search finds.
    ASSERT_TRUE(platform::postMessage(frame.handle(), WM_IDE_OUTPUT, MakeOutputWParam(IDE_OUTPUT_LOCATED, 0),
                                      NewOutputLocatedText({"main.c", "main.c:3: error", 3})));
    ASSERT_TRUE(platform::postMessage(view.Handle(), WM_IDE_GOTO_FIRST_ERROR, 0, 0));
    platform::UiMessagePump::pumpUntil([&] { return !host.opened.empty(); });
    EXPECT_EQ(host.opened, (std::vector<std::pair<std::string, int>>{{"/project/main.c", 3}}));
    EXPECT_EQ(view.CurrentIndex(), 1);

    view.ClearAll();
    view.AddLine("clean build", nullptr);
    // With no located row, GotoFirstError asks the host once to clear its error lines.
    view.GotoFirstError();
    EXPECT_EQ(host.clearedErrorLines, 1);
}

TEST_F(OutputPaneTest, LoaderPaneSplitsLinesAndTheRecordGoesWithTheFirst)
{
    CLoaderOutputListView loader;
    // The three lines become three rows, and only the first row keeps the record.
    loader.AddLine("one\ntwo\nthree", at("prog.hex", 1));
    EXPECT_EQ(rows(loader), (std::vector<std::string>{"one", "two", "three"}));
    ASSERT_NE(loader.RowRecord(0), nullptr);
    EXPECT_EQ(loader.RowRecord(1), nullptr);
    EXPECT_EQ(loader.RowRecord(2), nullptr);
}

TEST_F(OutputPaneTest, TheScrollBarComesWithTheRowsThatDoNotFitFollowsTheLastAndGoesWithThem)
{
    QScrollBar* bar = view.verticalScrollBar();
    view.AddLine("one", nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    for (int i = 0; i < 200; ++i)
        view.AddLine("row " + std::to_string(i), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    // maximum plus pageStep equals the row count, so the bar scrolls by whole rows.
    EXPECT_EQ(bar->maximum() + bar->pageStep(), view.RowCount());
    // The bar's value sits at its maximum, which keeps the newest row in view.
    EXPECT_EQ(bar->value(), bar->maximum()); // the last row is in view
    view.ClearAll();
    QCoreApplication::processEvents();
    // After ClearAll the bar hides and its range goes back to 0.
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 0);
}

TEST_F(OutputPaneTest, AHugeRowIsDrawnFromItsStartAndNeverConvertedWhole)
{
    // One line of 20 MB, as a tool that never ends a line writes it; a row of wide
    // characters (3 bytes each) beside it.
    std::string huge(20 << 20, 'x');
    // 20 << 20 is 20,971,520 bytes. The first five bytes become "start", so the start of the drawn
    // text is recognisable.
    huge.replace(0, 5, "start");
    view.AddText(huge, true);
    // 1000 three-byte characters make 3000 bytes, but only 1000 characters.
    std::string wide;
    for (int i = 0; i < 1000; ++i)
        wide += "\xe2\x82\xac"; // the euro sign
    view.AddText(wide, false);
    ASSERT_EQ(view.RowCount(), 2);
    EXPECT_EQ(view.RowText(0).size(), huge.size()) << "the row keeps the line whole";
    // For both rows the drawn text is capped at four times kMaxDrawnChars and still begins with
    // the row's first kMaxDrawnChars characters.
    for (int row = 0; row < 2; ++row) {
        const QString drawn = view.ItemText(row);
        EXPECT_LE(drawn.size(), 4 * CListViewEx::kMaxDrawnChars) << row;
        EXPECT_EQ(drawn.left(CListViewEx::kMaxDrawnChars),
                  QString::fromStdString(view.RowText(row)).left(CListViewEx::kMaxDrawnChars))
            << row;
    }
    // Painting the viewport exercises the drawing of the huge row.
    view.viewport()->repaint();
}

TEST(CListViewExTest, TextsThatDoNotFitEndInDotsAndOverlongOnesAreCut)
{
    testsupport::qtApp();
    const QFontMetrics fm(QApplication::font());
    const QString text = QStringLiteral("a rather long line of compiler output");
    // Text that fits the width is returned unchanged.
    EXPECT_EQ(CListViewEx::FitTextWithEllipsis(text, 10000, fm), text);
    // At half the full width the text is cut so that it ends in "..." and stays within that width.
    const QString fitted = CListViewEx::FitTextWithEllipsis(text, fm.horizontalAdvance(text) / 2, fm);
    EXPECT_TRUE(fitted.endsWith("..."));
    EXPECT_LE(fm.horizontalAdvance(fitted), fm.horizontalAdvance(text) / 2);
    // One character more would not fit.
    const QString stem = fitted.chopped(3);
    // The cut is as long as it can be: one more character plus the dots goes past the width.
    EXPECT_GT(fm.horizontalAdvance(text.left(stem.size() + 1) + "..."), fm.horizontalAdvance(text) / 2);
    // A 400-character text is cut to 259 characters even when the width would hold all of it.
    EXPECT_EQ(CListViewEx::FitTextWithEllipsis(QString(400, 'x'), 1000000, fm).size(), 259);
}

} // namespace
