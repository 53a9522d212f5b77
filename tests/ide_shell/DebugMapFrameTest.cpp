// The SDCC debug map on `ide`'s real frame, with programs the real SDCC toolkit builds (F7):
// a debug file with malformed records still gives a session (F5), the records named in the
// Debug pane and ide alive; and Step Into (F11) from the last line of a `for` body stops on
// the loop's line, where the increment runs, which has a second range of code after the body.
#include "ide/debugger/CIdeDebug.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/output/COutputListView.h"
#include "ide/shell/output/COutputTab.h"
#include "ide/shell/core/IdeMessages.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_shell/FrameDebugFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace ide;

namespace fs = std::filesystem;

namespace {

// The kit's watch project (a fixture) with a source of the test's own.
const char* const kLoops = "unsigned char total;\n"          // 1
                           "unsigned char table[8];\n"       // 2
                           "\n"                              // 3
                           "void fill(unsigned char n)\n"    // 4
                           "{\n"                             // 5
                           "    unsigned char i;\n"          // 6
                           "    for (i = 0; i < n; i++) {\n" // 7
                           "        table[i] = i;\n"         // 8
                           "        total += i;\n"           // 9
                           "    }\n"                         // 10
                           "}\n"                             // 11
                           "\n"                              // 12
                           "void main(void)\n"               // 13
                           "{\n"                             // 14
                           "    fill(3);\n"                  // 15
                           "    for (;;)\n"                  // 16
                           "        ;\n"                     // 17
                           "}\n";
constexpr int kForLine = 7, kLastBodyLine = 9;

class DebugMapFrameTest : public FrameDebugFixture {
protected:
    DebugMapFrameTest()
    {
        fs::copy(testsupport::sourceDir() / "tests/ide_shell/fixtures/watch", dir.path() / "watch");
        testsupport::writeFile(dir.file("watch/watch.c"), kLoops);
        project = dir.file("watch/watch.prj");
    }
    // The Debug pane's rows.
    static std::vector<std::string> debugRows(CMainFrame& frame)
    {
        std::vector<std::string> rows;
        COutputListView* pane = frame.GetOutputTab()->View(IDE_PANE_DEBUG);
        for (int i = 0; i < pane->RowCount(); ++i)
            rows.push_back(pane->RowText(i));
        return rows;
    }

    std::string project;
};

TEST_F(DebugMapFrameTest, MalformedDebugRecordsAreNamedInTheDebugPaneAndTheSessionRuns)
{
    RunningIde ide(project);
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    CSourceDoc* doc = OpenAndBuild(ide, "watch/watch.c", "watch/watch.hex");
    ASSERT_NE(doc, nullptr);

    // Records of the shapes that ended the program: on the stack without an offset, a
    // structure member with nothing after "S:", a structure whose type ends in one
    // character, dimensions whose product overflows.
    const std::string cdb = dir.file("watch/watch.cdb");
    const std::string before = testsupport::readFile(cdb);
    const int first = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
    std::ofstream(cdb, std::ios::app) << "S:G$m$0_0$0({4}SL:S),B,1\n"
                                      << "T:Fwatch$bad[({0}S:)]\n"
                                      << "S:G$q$0_0$0({2}STbad,X:S),E,0,0\n"
                                      << "S:G$a$0_0$0({4}DA65536d,DA65536d,SC:U),E,0,0\n";

    ToggleBreakpointAt(frame, *doc, kLastBodyLine);
    press(frame, Qt::Key_F5);
    ASSERT_NE(app.GetDebugSession(), nullptr);
    ASSERT_TRUE(settle(app));
    EXPECT_EQ(executionLine(*doc), kLastBodyLine);
    const std::vector<std::string> rows = debugRows(frame);
    for (const auto& [line, what] : std::vector<std::pair<int, std::string>>{
             {first, "a symbol on the stack without its offset there"},
             {first + 1, "a structure member is not {<offset>}S:<symbol record>"},
             {first + 3, "an array of more elements than the largest memory space holds bytes"}}) {
        const std::string row = "watch.cdb, line " + std::to_string(line) + ": " + what + "; the record is left out.";
        EXPECT_NE(std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.ends_with(row); }),
                  rows.end())
            << row << "\n" << ::testing::PrintToString(rows);
    }
    press(frame, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(app.GetDebugSession(), nullptr);
}

TEST_F(DebugMapFrameTest, StepIntoFromTheLastLineOfAForBodyStopsWhereTheIncrementRuns)
{
    RunningIde ide(project);
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    CSourceDoc* doc = OpenAndBuild(ide, "watch/watch.c", "watch/watch.hex");
    ASSERT_NE(doc, nullptr);
    ToggleBreakpointAt(frame, *doc, kLastBodyLine);

    press(frame, Qt::Key_F5);
    ASSERT_NE(app.GetDebugSession(), nullptr);
    ASSERT_TRUE(settle(app));
    ASSERT_EQ(executionLine(*doc), kLastBodyLine);
    // The increment, then the test, then the body again: each a stop of its own line.
    for (int expected : {kForLine, kLastBodyLine - 1, kLastBodyLine, kForLine}) {
        press(frame, Qt::Key_F11);
        ASSERT_TRUE(settle(app));
        EXPECT_EQ(executionLine(*doc), expected);
    }
    press(frame, Qt::Key_F5, Qt::ShiftModifier);
}

} // namespace
