// The real main frame under the offscreen platform: first run, the two masks and the layout
// across a restart, the window placement, the View and Help commands, the calculator, the
// error keys over the output panes, and the output pump.
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/frame/CMainFrame.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/FrameTestHost.h"
#include "tests/platform_ui/NativeWindows.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <map>
#include <memory>
#include <string>

using namespace ide;

namespace {

// shownBars walks this array, so every expected list of shown bars in these tests must name the
// bars in this order.
constexpr int kAllBars[] = {cmd::BAR_WORKSPACE, cmd::BAR_OUTPUT, cmd::BAR_TERMINAL, cmd::BAR_MEMORY, cmd::BAR_VARIABLES,
                            cmd::BAR_REGISTERS, cmd::BAR_CALLSTACK, cmd::BAR_SPECIAL_FEATURES};

// Members are built in declaration order, so the Qt application and the scoped hives exist before
// the host. The constructor body reloads the registry once the hives are in place. The destructor
// body runs before any member is destroyed, so it reloads the registry again while the hives still
// exist.
class CMainFrameTest : public ::testing::Test {
protected:
    CMainFrameTest() { platform::reloadRegistry(); }
    ~CMainFrameTest() override { platform::reloadRegistry(); }

    // A run of the program: a new frame made and shown.
    std::unique_ptr<CMainFrame> start()
    {
        // Each call builds a new frame on the same host. Whatever an earlier frame stored in
        // host.profile when it closed is read again here, which is how these tests stand for a
        // restart.
        auto frame = std::make_unique<CMainFrame>(host);
        // EXPECT rather than ASSERT, so the frame is still returned and later checks still run if
        // creation reports a failure.
        EXPECT_EQ(frame->OnCreate(), 0);
        frame->show();
        // Pending show and layout events run here, so the checks that follow see the frame as it
        // is drawn.
        QCoreApplication::processEvents();
        return frame;
    }
    // isHidden reads each bar's own hidden flag, so a bar counts as shown even when its window is
    // not visible at that moment.
    std::vector<int> shownBars(const CMainFrame& frame) const
    {
        std::vector<int> shown;
        for (int id : kAllBars)
            if (!frame.Bar(id)->isHidden())
                shown.push_back(id);
        return shown;
    }
    // updateAll runs first so the action's enabled state reflects the host as it is now, for
    // example a debugSession flag just set; reading the action without it could give a stale
    // state.
    bool enabled(CMainFrame& frame, unsigned id)
    {
        frame.Router().updateAll();
        return frame.Router().action(id)->isEnabled();
    }

    QApplication& app = testsupport::qtApp();
    testsupport::ScopedHives hives;
    FrameTestHost host;
};

TEST_F(CMainFrameTest, FirstRunShowsTheFrameMaximisedWithWorkspaceAndOutput)
{
    auto frame = start();
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(shownBars(*frame), (std::vector<int>{cmd::BAR_WORKSPACE, cmd::BAR_OUTPUT}));
    EXPECT_EQ(frame->dockWidgetArea(frame->Bar(cmd::BAR_WORKSPACE)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->Bar(cmd::BAR_OUTPUT)), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->GetOutputTab()->ActivePane(), IDE_PANE_BUILD);
    // The masks and the layout are stored at once.
    EXPECT_EQ(host.profile.getInt("Bar State-Summary", "EditControlBarsMask", -1), 3);
    EXPECT_EQ(host.profile.getInt("Bar State-Summary", "DebugControlBarsMask", -1), 0x9002);
    EXPECT_TRUE(host.profile.getBinary("Bar State", "Layout").has_value());
    for (int id : {cmd::TOOLBAR_STANDARD, cmd::TOOLBAR_FIND, cmd::TOOLBAR_VIEWS, cmd::TOOLBAR_DEBUG, cmd::TOOLBAR_TERMINAL})
        EXPECT_TRUE(frame->ToolBar(id)->isVisible()) << id;
    EXPECT_EQ(frame->StatusPane(cmd::PANE_CONNECTION)->text(), "Disconnected");
    EXPECT_EQ(frame->Bar(cmd::BAR_SPECIAL_FEATURES)->windowTitle(), "Special Features");
}

// With no document open nothing is overwritten: OVR is drawn as inactive, and follows the
// Insert key from there.
TEST_F(CMainFrameTest, WithNoDocumentOpenOvrShowsOnlyAfterInsert)
{
    auto frame = start();
    frame->activateWindow();
    QLabel* ovr = frame->StatusPane(cmd::INDICATOR_OVR);
    ASSERT_NE(ovr, nullptr);
    // The same refresh as enabled(): the router is updated first, then the indicator's state is
    // read from the label's enabled flag.
    const auto shown = [&] {
        frame->Router().updateAll();
        return ovr->isEnabled();
    };
    EXPECT_FALSE(shown());
    QTest::keyClick(frame.get(), Qt::Key_Insert);
    EXPECT_TRUE(shown());
    // A second Insert toggles back, so the indicator follows each press rather than latching on.
    QTest::keyClick(frame.get(), Qt::Key_Insert);
    EXPECT_FALSE(shown());
}

TEST_F(CMainFrameTest, TerminalAndMemoryShownWhileEditingComeBackAtTheNextStart)
{
    {
        // The inner scope destroys the first frame before the second start, so only one frame
        // exists at a time.
        auto frame = start();
        frame->Bar(cmd::BAR_TERMINAL)->show();
        frame->Bar(cmd::BAR_MEMORY)->show();
        frame->close();
        // Closing the frame adds exactly one to the host's findStops counter.
        EXPECT_EQ(host.findStops, 1);
    }
    // Only bars shown while editing changed, so the edit mask moves off its first-run value of 3
    // while the debug mask keeps its default.
    EXPECT_EQ(host.profile.getInt("Bar State-Summary", "EditControlBarsMask", -1), 0x1103);
    EXPECT_EQ(host.profile.getInt("Bar State-Summary", "DebugControlBarsMask", -1), 0x9002);
    auto frame = start();
    EXPECT_EQ(shownBars(*frame), (std::vector<int>{cmd::BAR_WORKSPACE, cmd::BAR_OUTPUT, cmd::BAR_TERMINAL, cmd::BAR_MEMORY}));
}

// A bar left floating is drawn where it was at the next start, over the frame; and still so
// when the frame gets a new native window (as when the first help page opens in it).
TEST_F(CMainFrameTest, EveryBarLeftFloatingStandsOverTheFrameWhereItWasAtTheNextStart)
{
    // Each bar gets its own rectangle, stepped 60 across and 30 down by its index. For example,
    // index 2 gives x 140, y 100, size 260 by 180.
    std::map<int, QRect> places;
    for (size_t i = 0; i < std::size(kAllBars); ++i)
        places[kAllBars[i]] = QRect(20 + 60 * static_cast<int>(i), 40 + 30 * static_cast<int>(i), 260, 180);
    {
        auto frame = start();
        for (const auto& [id, place] : places) {
            // Each bar is shown before it is made floating and placed, so every bar is left
            // visible and floating when the frame closes.
            frame->Bar(id)->show();
            frame->Bar(id)->setFloating(true);
            frame->Bar(id)->setGeometry(place);
        }
        frame->close();
    }
    // The recorder is made before the second start, so it sees the order in which the frame's and
    // the bars' native windows are shown.
    testsupport::NativeShowOrder order;
    auto frame = start();
    auto standOverTheFrame = [&](const char* when) {
        for (const auto& [id, place] : places) {
            SCOPED_TRACE(std::string(when) + ", bar " + std::to_string(id));
            QDockWidget* bar = frame->Bar(id);
            EXPECT_TRUE(bar->isVisible());
            EXPECT_TRUE(bar->isWindow());
            EXPECT_EQ(bar->geometry(), place);
            ASSERT_TRUE(bar->windowHandle());
            // Standing over the frame is checked two ways: the frame's window is the bar window's
            // transient parent, and the bar window was shown after the frame's window.
            EXPECT_EQ(bar->windowHandle()->transientParent(), frame->windowHandle());
            EXPECT_TRUE(order.shownAfter(bar->windowHandle(), frame->windowHandle()));
        }
    };
    standOverTheFrame("at the start");
    // The lambda reads windowHandle() again after the native window is remade, so the checks apply
    // to the new handle.
    testsupport::remakeNativeWindow(*frame);
    QCoreApplication::processEvents();
    standOverTheFrame("after a new native window");
}

TEST_F(CMainFrameTest, ClosingDuringADebugSessionStoresTheDebugMask)
{
    auto frame = start();
    host.debugSession = true;
    // The bars are switched to the debug set before Registers is shown. As a result, closing
    // stores into the debug mask, and the edit mask stays at its first-run value.
    frame->ApplyControlBarsMask(true);
    frame->Bar(cmd::BAR_REGISTERS)->show();
    frame->close();
    EXPECT_EQ(host.profile.getInt("Bar State-Summary", "DebugControlBarsMask", -1), 0x9002 | 0x2000);
    EXPECT_EQ(host.profile.getInt("Bar State-Summary", "EditControlBarsMask", -1), 3);
}

TEST_F(CMainFrameTest, DebuggerWindowsCanBeShownOnlyInADebugSession)
{
    auto frame = start();
    EXPECT_FALSE(enabled(*frame, cmd::BAR_MEMORY));
    EXPECT_TRUE(enabled(*frame, cmd::BAR_OUTPUT));
    EXPECT_TRUE(frame->Router().action(cmd::BAR_OUTPUT)->isChecked());
    EXPECT_TRUE(enabled(*frame, cmd::BAR_TERMINAL));
    EXPECT_FALSE(frame->Router().action(cmd::BAR_TERMINAL)->isChecked());
    // Executing a disabled command returns false and leaves the bar hidden.
    EXPECT_FALSE(frame->Router().execute(cmd::BAR_MEMORY));
    EXPECT_TRUE(frame->Bar(cmd::BAR_MEMORY)->isHidden());

    host.debugSession = true;
    // Only the host's flag changes, and the same command becomes enabled at the next update.
    EXPECT_TRUE(enabled(*frame, cmd::BAR_MEMORY));
    frame->Router().action(cmd::BAR_MEMORY)->trigger();
    EXPECT_FALSE(frame->Bar(cmd::BAR_MEMORY)->isHidden());
}

TEST_F(CMainFrameTest, AHelpItemThatCannotBeOpenedNamesTheCommandWithTheRootFilledIn)
{
    // The help command carries the {ROOTDIR} placeholder. The message checked below shows the path
    // with that placeholder replaced.
    host.helpCommands = {"{ROOTDIR}/help/missing.htm"};
    auto frame = start();
    frame->SetHelpItems({"Missing Page"});
    // The answerer is made before the trigger. The message box the failing help item raises is
    // then collected in texts() for the check below.
    platform::MessageBoxAnswerer answerer;
    EXPECT_TRUE(enabled(*frame, cmd::HELP_ITEM_FIRST));
    frame->Router().action(cmd::HELP_ITEM_FIRST)->trigger();
    EXPECT_EQ(answerer.texts(), (std::vector<std::string>{"File not found : /opt/tessaly/help/missing.htm"}));
}

TEST_F(CMainFrameTest, TheCalculatorIsLookedForOnceAndStaysDisabledWhenAbsent)
{
    testsupport::TempDir dir;
    // Neither path exists when the frame starts, so the lookup done by this frame finds no
    // calculator.
    host.calculators = {dir.file("system/calc"), dir.file("windows/calc")};
    auto frame = start();
    EXPECT_FALSE(enabled(*frame, cmd::CALCULATOR));
    const std::string calc = dir.write("windows/calc", "#!/bin/sh\n");
    // owner_all lets the script be executed, but this frame keeps the result of its single lookup.
    std::filesystem::permissions(calc, std::filesystem::perms::owner_all);
    EXPECT_FALSE(enabled(*frame, cmd::CALCULATOR)); // for the rest of the run

    // A new frame on the same host looks again and finds the file. It does not need to be shown
    // for the command to be enabled.
    auto next = std::make_unique<CMainFrame>(host);
    ASSERT_EQ(next->OnCreate(), 0);
    EXPECT_TRUE(enabled(*next, cmd::CALCULATOR));
}

TEST_F(CMainFrameTest, PlacementIsStoredAndAStoredMinimisedWindowComesBackNormal)
{
    {
        auto frame = start();
        frame->close();
    }
    EXPECT_EQ(host.profile.getInt("Settings", "wp.showCmd", -1), 3);
    for (const char* name : {"wp.flags", "wp.ptMinPosition.x", "wp.ptMaxPosition.y"})
        EXPECT_EQ(host.profile.getInt("Settings", name, -1), 0) << name;

    // The stored rectangle spans 840 - 40 = 800 by 630 - 30 = 600, the size the frame comes back
    // with.
    const std::pair<const char*, int> stored[] = {{"wp.showCmd", 2}, {"wp.left", 40}, {"wp.top", 30}, {"wp.right", 840}, {"wp.bottom", 630}};
    for (const auto& [name, value] : stored)
        host.profile.writeInt("Settings", name, value);
    auto frame = start();
    EXPECT_FALSE(frame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
    EXPECT_EQ(frame->geometry().size(), QSize(800, 600));
}

TEST_F(CMainFrameTest, DefaultBarPositionsPutsTheBarsBack)
{
    auto frame = start();
    frame->Bar(cmd::BAR_WORKSPACE)->hide();
    // Output is moved to the right area, and the other changes move the workspace, the terminal
    // and the Debug toolbar off their first-run state, so the command has something to undo.
    frame->addDockWidget(Qt::RightDockWidgetArea, frame->Bar(cmd::BAR_OUTPUT));
    frame->Bar(cmd::BAR_TERMINAL)->show();
    frame->ToolBar(cmd::TOOLBAR_DEBUG)->hide();
    frame->Router().action(cmd::DEFAULT_BAR_POSITIONS)->trigger();
    EXPECT_EQ(shownBars(*frame), (std::vector<int>{cmd::BAR_WORKSPACE, cmd::BAR_OUTPUT}));
    EXPECT_EQ(frame->dockWidgetArea(frame->Bar(cmd::BAR_OUTPUT)), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(frame->ToolBar(cmd::TOOLBAR_DEBUG)->isHidden());
    // The command also puts the Views toolbar at the start of a new toolbar row.
    EXPECT_TRUE(frame->toolBarBreak(frame->ToolBar(cmd::TOOLBAR_VIEWS)));

    host.debugSession = true;
    // In a debug session the same command shows the debugger bars as well, but not Special
    // Features.
    frame->Router().action(cmd::DEFAULT_BAR_POSITIONS)->trigger();
    EXPECT_EQ(shownBars(*frame), (std::vector<int>{cmd::BAR_WORKSPACE, cmd::BAR_OUTPUT, cmd::BAR_TERMINAL, cmd::BAR_MEMORY,
                                                   cmd::BAR_VARIABLES, cmd::BAR_REGISTERS, cmd::BAR_CALLSTACK}));
}

TEST_F(CMainFrameTest, F4AndShiftF4WalkTheActivePanesLocatedRows)
{
    auto frame = start();
    frame->activateWindow();
    CBuildOutput* build = frame->GetBuildOutput();
    // With the pane still empty, Goto Next Error is disabled.
    EXPECT_FALSE(enabled(*frame, cmd::GOTO_NEXT_ERROR));
    for (int i = 0; i < 7; ++i)
        build->AddLine("row", i == 2 || i == 5 ? std::make_unique<OutputLocation>(OutputLocation{i, 0, "m.c"}) : nullptr);
    EXPECT_TRUE(enabled(*frame, cmd::GOTO_NEXT_ERROR));
    // Prev stays disabled while no row is current, even though located rows exist.
    EXPECT_FALSE(enabled(*frame, cmd::GOTO_PREV_ERROR));

    std::vector<int> walk;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(frame.get(), Qt::Key_F4);
        walk.push_back(build->CurrentIndex());
    }
    // The third F4 wraps from the last located row back to the first.
    EXPECT_EQ(walk, (std::vector<int>{2, 5, 2}));
    QTest::keyClick(frame.get(), Qt::Key_F4, Qt::ShiftModifier);
    // Shift+F4 from row 2, the first located row, wraps back to row 5.
    EXPECT_EQ(build->CurrentIndex(), 5);

    // Clearing the build pane through the frame's output handler disables both commands.
    frame->OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_CLEAR, IDE_PANE_BUILD), 0);
    EXPECT_FALSE(enabled(*frame, cmd::GOTO_NEXT_ERROR));
    EXPECT_FALSE(enabled(*frame, cmd::GOTO_PREV_ERROR));
}

TEST_F(CMainFrameTest, OutputSentToTheFramesHandleReachesThePanes)
{
    auto frame = start();
    const platform::WindowHandle handle = frame->Handle();
    // The worker only sends messages. The UI thread pumps until the worker finishes, so both sends
    // are handled by the frame on that thread.
    platform::Thread worker([&] {
        platform::sendMessage(handle, WM_IDE_OUTPUT, MakeOutputWParam(IDE_OUTPUT_SHOW, IDE_PANE_LOADER), 0);
        platform::sendMessage(handle, WM_IDE_OUTPUT, MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_LOADER),
                              NewOutputText("Downloading..."));
    });
    platform::UiMessagePump::pumpUntil([&] { return worker.finished().isSet(); });
    EXPECT_EQ(frame->GetOutputTab()->ActivePane(), IDE_PANE_LOADER);
    EXPECT_EQ(frame->GetOutputView(IDE_PANE_LOADER)->RowText(0), "Downloading...");
    // Pane number 9 does not exist, and the frame returns the view of pane 0 for it.
    EXPECT_EQ(frame->GetOutputView(9), frame->GetOutputView(0));
}

} // namespace
