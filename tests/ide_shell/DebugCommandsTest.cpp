// `ide` debugging the example project on the real frame: F7 builds blinky with the real SDCC
// toolkit, F5 runs it on the kit's simulator to a breakpoint in its second source file, F10
// steps, the call stack window names both functions, Break stops the endless loop, Restart
// and Shift+F5 leave no session behind. F9 and the execution mark go through the editor's
// source documents.
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CCallstackBar.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/CBuildOutput.h"
#include "ide/shell/CDebugTabListView.h"
#include "ide/shell/CIdeApp.h"
#include "ide/shell/CIdeDebugHost.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_shell/FrameDebugFixture.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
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
    press(frame, Qt::Key_F11, Qt::ShiftModifier);
    ASSERT_TRUE(settle(app));
    EXPECT_EQ(execution(app), std::make_pair(std::string("blinky.c"), 9));

    // F9 in delay.c again clears it; the loop runs on until Break.
    delayDoc = OpenSource(app, delay);
    ToggleBreakpointAt(frame, *delayDoc, 8);
    EXPECT_FALSE(delayDoc->GetTextBuffer().GetLineFlags(7) & LINEFLAG_BREAKPOINT);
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
