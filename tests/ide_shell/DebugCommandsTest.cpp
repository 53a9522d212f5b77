// `ide` debugging the example project on the real frame: F7 builds blinky with the real SDCC
// toolkit, F5 runs it on the kit's simulator to a breakpoint in its second source file, F10
// steps, the call stack window names both functions, Break stops the endless loop, Restart
// and Shift+F5 leave no session behind. F9 and the execution mark go through the editor's
// source documents. The Build menu's Start Debug and the View menu's Disassembly are the
// Debug commands' own items.
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CCallstackBar.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/output/CDebugTabListView.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/CIdeDebugHost.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_shell/FrameDebugFixture.h"
#include "tests/ide_shell/WhileToolRuns.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

using namespace ide;

namespace fs = std::filesystem;

namespace {

class DebugCommandsTest : public FrameDebugFixture {
protected:
    DebugCommandsTest()
    {
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        project = dir.file("blinky/blinky.prj");
    }
    // Where the execution mark stands among the open source documents: (file name, line),
    // or ("", 0); every marked document counts in marks.
    static std::pair<std::string, int> execution(CIdeApp& app, int* marks = nullptr)
    {
        std::pair<std::string, int> found{"", 0};
        int count = 0;
        for (platform::Document* doc : app.GetDocManager()->GetDocuments()) {
            auto* source = dynamic_cast<CSourceDoc*>(doc);
            if (!source)
                continue;
            const CTextBuffer& buffer = source->GetTextBuffer();
            for (int line = 0; line < buffer.GetLineCount(); ++line)
                if (buffer.GetLineFlags(line) & LINEFLAG_EXECUTION) {
                    found = {fs::path(source->GetPathName()).filename().string(), line + 1};
                    ++count;
                }
        }
        if (marks)
            *marks = count;
        return found;
    }
    bool enabled(CMainFrame& frame, unsigned id)
    {
        frame.Router().updateAll();
        return frame.Router().action(id)->isEnabled();
    }

    std::string project;
};

TEST_F(DebugCommandsTest, F5StopsAtABreakpointOfTheSecondFileAndTheStepsAndBreakFollow)
{
    RunningIde ide(project);
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    const std::string delay = dir.file("blinky/delay.c");
    ASSERT_NE(OpenAndBuild(ide, "blinky/blinky.c", "blinky/blinky.hex"), nullptr);
    EXPECT_TRUE(enabled(frame, cmd::GO));
    EXPECT_FALSE(enabled(frame, cmd::BREAK));
    EXPECT_FALSE(enabled(frame, cmd::STOP_DEBUGGING));
    EXPECT_FALSE(enabled(frame, cmd::BAR_CALLSTACK));

    // F9 on line 8 of delay.c, the second source file.
    CSourceDoc* delayDoc = OpenSource(app, delay);
    ASSERT_NE(delayDoc, nullptr);
    ASSERT_NE(delayDoc->GetView(), nullptr);
    ToggleBreakpointAt(frame, *delayDoc, 8);
    EXPECT_TRUE(delayDoc->GetTextBuffer().GetLineFlags(7) & LINEFLAG_BREAKPOINT);
    EXPECT_EQ(app.GetCurrentProject()->breakpoints.Contains(delay, 8), 1);

    press(frame, Qt::Key_F5);
    ASSERT_NE(app.GetDebugSession(), nullptr);
    ASSERT_TRUE(settle(app));
    EXPECT_EQ(execution(app), std::make_pair(std::string("delay.c"), 8));
    EXPECT_FALSE(frame.Bar(cmd::BAR_OUTPUT)->isHidden());
    EXPECT_TRUE(enabled(frame, cmd::STOP_DEBUGGING));
    EXPECT_TRUE(enabled(frame, cmd::STEP_OUT));
    frame.Bar(cmd::BAR_CALLSTACK)->show();
    const QString stack = frame.CallStackBar()->toPlainText();
    EXPECT_TRUE(stack.contains(QStringLiteral("delay_ms"))) << stack.toStdString();
    EXPECT_TRUE(stack.contains(QStringLiteral("main"))) << stack.toStdString();

    press(frame, Qt::Key_F10);
    ASSERT_TRUE(settle(app));
    EXPECT_EQ(execution(app), std::make_pair(std::string("delay.c"), 7));
    // Shift+F11 stops at the breakpoint the loop comes round to.
    press(frame, Qt::Key_F11, Qt::ShiftModifier);
    ASSERT_TRUE(settle(app));
    EXPECT_EQ(execution(app), std::make_pair(std::string("delay.c"), 8));

    // F9 in delay.c again clears it: Shift+F11 goes back to the caller, and the loop runs on
    // until Break.
    delayDoc = OpenSource(app, delay);
    ToggleBreakpointAt(frame, *delayDoc, 8);
    EXPECT_FALSE(delayDoc->GetTextBuffer().GetLineFlags(7) & LINEFLAG_BREAKPOINT);
    press(frame, Qt::Key_F11, Qt::ShiftModifier);
    ASSERT_TRUE(settle(app));
    EXPECT_EQ(execution(app), std::make_pair(std::string("blinky.c"), 9));
    press(frame, Qt::Key_F5);
    EXPECT_TRUE(app.GetDebugSession()->IsBusy());
    EXPECT_TRUE(enabled(frame, cmd::BREAK));
    EXPECT_FALSE(enabled(frame, cmd::GO));
    frame.Router().execute(cmd::BREAK);
    EXPECT_FALSE(app.GetDebugSession()->IsBusy());
    EXPECT_NE(execution(app).second, 0);

    // Restart while running runs again; Shift+F5 ends it all.
    press(frame, Qt::Key_F5);
    press(frame, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(app.GetDebugSession(), nullptr);
    EXPECT_TRUE(app.GetDebugSession()->IsBusy());
    press(frame, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(app.GetDebugSession(), nullptr);
    int marks = -1;
    execution(app, &marks);
    EXPECT_EQ(marks, 0);
    EXPECT_TRUE(frame.CallStackBar()->toPlainText().isEmpty());
}

// The commands that start a session stand in the Build menu's Start Debug too, and
// Disassembly in the View menu: the same actions as the Debug menu's, brought up to date by
// whichever menu opens, and choosing them there runs the debug commands.
TEST_F(DebugCommandsTest, StartDebugInTheBuildMenuAndDisassemblyInTheViewMenuRunTheDebugCommands)
{
    RunningIde ide(project);
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    auto menuNamed = [](const QList<QAction*>& items, const QString& text) -> QMenu* {
        for (QAction* a : items)
            if (a->text() == text && a->menu())
                return a->menu();
        return nullptr;
    };
    // A menu's items: separators as nullptr, a submenu as the item that opens it.
    auto items = [](QMenu* menu) {
        QList<QAction*> list;
        for (QAction* a : menu->actions())
            list << (a->isSeparator() ? nullptr : a);
        return list;
    };
    // The menu as it opens: its items' states brought up to date by the menu alone.
    auto open = [](QMenu* menu) { emit menu->aboutToShow(); };
    QMenu* build = menuNamed(frame.menuBar()->actions(), QStringLiteral("&Build"));
    QMenu* debug = menuNamed(frame.menuBar()->actions(), QStringLiteral("&Debug"));
    QMenu* view = menuNamed(frame.menuBar()->actions(), QStringLiteral("&View"));
    ASSERT_TRUE(build && debug && view);
    QMenu* start = menuNamed(build->actions(), QStringLiteral("Start &Debug"));
    ASSERT_NE(start, nullptr);
    auto command = [&](unsigned id) { return frame.Router().action(id); };
    QAction* go = command(cmd::GO);
    QAction* stepInto = command(cmd::STEP_INTO);
    QAction* disassembly = command(cmd::DISASSEMBLY);
    EXPECT_EQ(items(build), (QList<QAction*>{command(cmd::COMPILE), command(cmd::BUILD), nullptr, start->menuAction(),
                                             nullptr, command(cmd::DOWNLOAD), command(cmd::SET_MODE)}));
    EXPECT_EQ(items(start), (QList<QAction*>{go, stepInto, command(cmd::STEP_OVER)}));
    EXPECT_EQ(items(debug), (QList<QAction*>{go, stepInto, command(cmd::STEP_OVER), command(cmd::STEP_OUT),
                                             command(cmd::BREAK), command(cmd::STOP_DEBUGGING), command(cmd::RESTART),
                                             nullptr, command(cmd::TOGGLE_BREAKPOINT)}));
    EXPECT_EQ(command(cmd::BREAK)->text(), QStringLiteral("&Break"));
    EXPECT_EQ(disassembly->text(), QStringLiteral("D&isassembly"));
    EXPECT_TRUE(view->actions().contains(disassembly));
    EXPECT_FALSE(debug->actions().contains(disassembly));

    ASSERT_NE(OpenAndBuild(ide, "blinky/blinky.c", "blinky/blinky.hex"), nullptr);
    // No session: Start Debug offers its commands, Disassembly waits for a session.
    for (QAction* a : start->actions())
        a->setEnabled(false);
    open(start);
    for (QAction* a : start->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    disassembly->setEnabled(true);
    open(view);
    EXPECT_FALSE(disassembly->isEnabled());

    // Step Into from Start Debug starts the session stopped at the program's start.
    stepInto->trigger();
    ASSERT_NE(app.GetDebugSession(), nullptr);
    ASSERT_TRUE(settle(app));
    open(view);
    ASSERT_TRUE(disassembly->isEnabled());
    CSourceDoc* source = app.GetActiveSourceDoc();
    disassembly->trigger();
    settle(app);
    CSourceDoc* listing = app.GetActiveSourceDoc();
    ASSERT_NE(listing, nullptr);
    EXPECT_NE(listing, source);
    EXPECT_EQ(fs::path(listing->GetPathName()).filename().string(), app.GetDebugSession()->GetListingFileName());

    // Go from Start Debug runs the session on; while it runs, either menu offers Break and
    // not Go.
    go->trigger();
    EXPECT_TRUE(app.GetDebugSession()->IsBusy());
    open(start);
    EXPECT_FALSE(go->isEnabled());
    open(debug);
    EXPECT_FALSE(go->isEnabled());
    EXPECT_TRUE(frame.Router().action(cmd::BREAK)->isEnabled());
    frame.Router().action(cmd::BREAK)->trigger();
    EXPECT_FALSE(app.GetDebugSession()->IsBusy());
    open(start);
    EXPECT_TRUE(go->isEnabled());
    press(frame, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(app.GetDebugSession(), nullptr);
}

// A step in the listing marks its line there and the line of the source that holds the
// same instruction: the user who switches back to the source finds the line that runs next.
TEST_F(DebugCommandsTest, AStepInTheListingLeavesTheSourceMarkedWhereTheProgramStands)
{
    RunningIde ide(project);
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    const std::string delay = dir.file("blinky/delay.c");
    press(frame, Qt::Key_F7);
    CSourceDoc* delayDoc = OpenSource(app, delay);
    ASSERT_NE(delayDoc, nullptr);
    ToggleBreakpointAt(frame, *delayDoc, 8);
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(settle(app));
    ASSERT_EQ(execution(app), std::make_pair(std::string("delay.c"), 8));

    auto markedLine = [](CSourceDoc* doc) {
        const CTextBuffer& buffer = doc->GetTextBuffer();
        for (int line = 0; line < buffer.GetLineCount(); ++line)
            if (buffer.GetLineFlags(line) & LINEFLAG_EXECUTION)
                return line + 1;
        return 0;
    };
    // The line of the source that holds the program counter now.
    auto sourceLine = [&] {
        uint32_t pc = 0;
        int file = 0, line = 0;
        CIdeDebug* session = app.GetDebugSession();
        EXPECT_EQ(session->GetSimulator()->GetPC(&pc), 0);
        EXPECT_TRUE(session->GetMap().FindSourceLineAt(pc, file, line));
        return line;
    };
    frame.Router().updateAll();
    frame.Router().execute(cmd::DISASSEMBLY);
    CSourceDoc* listing = app.GetActiveSourceDoc();
    ASSERT_NE(listing, nullptr);
    ASSERT_NE(listing, delayDoc);
    for (int step = 0; step < 3; ++step) {
        press(frame, Qt::Key_F11);
        ASSERT_TRUE(settle(app));
        EXPECT_GT(markedLine(listing), 0) << step;
        EXPECT_EQ(markedLine(delayDoc), sourceLine()) << step;
    }
    ASSERT_EQ(OpenSource(app, delay), delayDoc);
    EXPECT_EQ(app.GetActiveSourceDoc(), delayDoc);
    EXPECT_EQ(markedLine(delayDoc), sourceLine());
    press(frame, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(markedLine(delayDoc), 0);
    EXPECT_EQ(markedLine(listing), 0);
}

// F10, then F7 before the step's end is shown: the build's pre-build step waits at a gate
// until the worker's done message has come and stayed queued past a round of messages, or
// until the mark moved. The mark moves once the build is over, never while its tool runs.
TEST_F(DebugCommandsTest, AStepThatEndsWhileABuildsToolRunsIsShownAfterTheBuild)
{
    RunningIde ide(project);
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    ASSERT_NE(OpenAndBuild(ide, "blinky/delay.c", "blinky/blinky.hex"), nullptr);
    CSourceDoc* delayDoc = OpenSource(app, dir.file("blinky/delay.c"));
    ASSERT_NE(delayDoc, nullptr);
    ToggleBreakpointAt(frame, *delayDoc, 8);
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(settle(app));
    ASSERT_EQ(execution(app), std::make_pair(std::string("delay.c"), 8));

    testsupport::Gate gate(dir.file("gate"));
    app.GetCurrentProject()->settings.preBuildCommand = "sh -c \"read line < " + gate.path() + "\"";
    bool movedWhileToolRan = false;
    int queuedSightings = 0;
    WhileToolRuns watch(app, [&] {
        platform::Message m;
        const bool queued = platform::MessageQueue::current().peek(m, WM_IDE_DEBUG_DONE, WM_IDE_DEBUG_DONE,
                                                                   platform::PeekMode::Keep);
        queuedSightings = queued ? queuedSightings + 1 : 0;
        if (execution(app).second != 8)
            movedWhileToolRan = true;
        if (movedWhileToolRan || queuedSightings >= 2)
            gate.release();
        return false; // on to the end of the build's runs
    });
    press(frame, Qt::Key_F10);
    press(frame, Qt::Key_F7);
    ASSERT_TRUE(settle(app));

    EXPECT_TRUE(gate.released());
    EXPECT_FALSE(movedWhileToolRan);
    EXPECT_EQ(execution(app), std::make_pair(std::string("delay.c"), 7));
    press(frame, Qt::Key_F5, Qt::ShiftModifier);
}

TEST_F(DebugCommandsTest, TheDebugPaneSplitsTextsIntoLines)
{
    struct {
        const char* text;
        std::vector<std::string> rows;
    } cases[] = {
        {"Breakpoint is moved from a.c:3 to line 4\n", {"Breakpoint is moved from a.c:3 to line 4"}},
        {"one\r\ntwo\r\n", {"one\r", "two\r"}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitDebugText(c.text), c.rows) << c.text;
}

} // namespace
