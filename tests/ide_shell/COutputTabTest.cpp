// The output window's message: every action on every pane, payloads freed whoever ends up
// with them, and a worker pouring output through the application's entry while the
// user-interface thread is busy.
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/output/CLoaderOutputListView.h"
#include "ide/shell/output/COutputTab.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/OutputTestHost.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QThread>

using namespace ide;

namespace {

class COutputTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::qtApp();
        ASSERT_EQ(tab.CreateViews(&host), 0);
    }
    void send(int op, int pane, intptr_t payload = 0) { tab.HandleOutputMessage(MakeOutputWParam(op, pane), payload); }

    QApplication& app = testsupport::qtApp(); // before any widget
    OutputTestHost host;
    COutputTab tab;
};

TEST_F(COutputTabTest, FivePanesWithBuildActiveAndOutOfRangePanesFallBack)
{
    EXPECT_EQ(tab.ActivePane(), IDE_PANE_BUILD);
    EXPECT_EQ(tab.View(0), tab.BuildOutput());
    EXPECT_NE(dynamic_cast<CLoaderOutputListView*>(tab.View(4)), nullptr);
    EXPECT_EQ(tab.View(5), nullptr);
    EXPECT_EQ(tab.windowTitle(), "Output");
}

TEST_F(COutputTabTest, ActionsClearShowAppendAndLocate)
{
    send(IDE_OUTPUT_TEXT, IDE_PANE_DEBUG, NewOutputText("hello\tthere"));
    EXPECT_EQ(tab.View(1)->RowText(0), "hello        there");
    send(IDE_OUTPUT_LOCATED, IDE_PANE_LOADER, NewOutputLocatedText({"prog.hex", "first\nsecond\nthird", 4}));
    ASSERT_EQ(tab.View(4)->RowCount(), 3);
    EXPECT_EQ(*tab.View(4)->RowRecord(0), (OutputLocation{4, 0, "prog.hex"}));
    EXPECT_EQ(tab.View(4)->RowRecord(1), nullptr);

    send(IDE_OUTPUT_SHOW, IDE_PANE_LOADER);
    EXPECT_EQ(tab.ActivePane(), IDE_PANE_LOADER);
    send(IDE_OUTPUT_SHOW, 9); // no such pane
    EXPECT_EQ(tab.ActivePane(), IDE_PANE_LOADER);

    send(IDE_OUTPUT_CLEAR, IDE_PANE_LOADER);
    EXPECT_EQ(tab.View(4)->RowCount(), 0);
    EXPECT_EQ(tab.View(1)->RowCount(), 1);
}

// Under AddressSanitizer a payload that is not freed fails the run; here every way a payload
// can be dropped is taken.
TEST_F(COutputTabTest, PayloadsAreFreedForMissingPanesAndUnknownActions)
{
    send(IDE_OUTPUT_TEXT, 7, NewOutputText("lost pane"));
    send(IDE_OUTPUT_LOCATED, 200, NewOutputLocatedText({"a.c", "x", 1}));
    send(IDE_OUTPUT_TEXT, 0, 0);    // nothing happens
    send(IDE_OUTPUT_LOCATED, 0, 0); // nothing happens
    send(9, 0, 0);
    for (int pane = 0; pane < COutputTab::kPaneCount; ++pane)
        EXPECT_EQ(tab.View(pane)->RowCount(), 0);
    // A pane cleared with located rows frees their records.
    send(IDE_OUTPUT_LOCATED, 0, NewOutputLocatedText({"a.c", "a.c:1: error", 1}));
    send(IDE_OUTPUT_CLEAR, 0);
    EXPECT_FALSE(tab.View(0)->HasErrors());
}

TEST_F(COutputTabTest, AWorkerSendingTenThousandLinesThroughTheEntryWhileTheUiIsBusy)
{
    testsupport::ScopedHives hives;
    testsupport::TempDir program;
    platform::reloadRegistry();
    CIdeApp app(program.str());
    platform::MessageTarget frame([&](const platform::Message& m) { return tab.HandleOutputMessage(m.wParam, m.lParam); });
    app.SetMainWindow(frame.handle());

    constexpr int kLines = 10000;
    platform::Thread worker([&] {
        for (int i = 0; i < kLines; ++i)
            app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_FIND1), NewOutputText(std::to_string(i)));
    });
    QThread::msleep(100); // busy: the worker waits in its first send
    EXPECT_LE(tab.View(IDE_PANE_FIND1)->RowCount(), 1);
    platform::UiMessagePump::pumpUntil([&] { return worker.finished().isSet(); });
    COutputListView* view = tab.View(IDE_PANE_FIND1);
    ASSERT_EQ(view->RowCount(), kLines);
    for (int i = 0; i < kLines; ++i)
        ASSERT_EQ(view->RowText(i), std::to_string(i));

    // Without a main window the entry frees what it is given.
    app.SetMainWindow({});
    app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, 0), NewOutputText("nobody"));
    app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_LOCATED, 0), NewOutputLocatedText({"f", "t", 1}));
    EXPECT_EQ(tab.View(0)->RowCount(), 0);
    platform::reloadRegistry();
}

} // namespace
