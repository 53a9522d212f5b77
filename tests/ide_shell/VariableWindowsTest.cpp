// The variables and special features windows on the real frame, during a session of a small
// program built by the real SDCC toolkit through its project (F7) and run on the kit's
// simulator to its breakpoints (F5): the locals of main, a global structure and a global
// array expanded; a local changed in the grid is what the program adds up when it goes on;
// the oscillator changed in the special features grid changes the simulated baud rate; the
// values that changed since the last stop are marked, and the source view's tool-tip shows
// a variable's value.
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CCallstackBar.h"
#include "ide/debugger/ui/CDebugVarsBar.h"
#include "ide/debugger/ui/CIdeHexEdit.h"
#include "ide/debugger/ui/CMemoryBar.h"
#include "ide/debugger/ui/CRegListCtrl.h"
#include "ide/debugger/ui/CRegisterBar.h"
#include "ide/debugger/ui/CSpecFeaturesBar.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/editor/ui/CTooltipWnd.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/terminal/CTermEdit.h"
#include "ide/shell/terminal/CTerminalBar.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_shell/FrameDebugFixture.h"
#include "tests/ide_shell/TerminalTestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <functional>

using namespace ide;

namespace fs = std::filesystem;

namespace {

// Lines of watch.c (1-based) the test stops at.
constexpr int kFirstDigits = 57, kSecondDigits = 58, kSum = 59, kNewLine = 63;

class VariableWindowsTest : public FrameDebugFixture {
protected:
    VariableWindowsTest()
    {
        fs::copy(testsupport::sourceDir() / "tests/ide_shell/fixtures/watch", dir.path() / "watch");
        project = dir.file("watch/watch.prj");
    }
    // A cell's text typed in place as a user does: the cell clicked or Enter, the text, Enter.
    static void typeInto(CSuperGridCtrl& grid, CSuperGridCtrl::Item* item, int column, const QString& text, bool click)
    {
        grid.scrollTo(grid.IndexOf(item, column));
        if (click) {
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(item, column).center());
        } else {
            grid.SelectItem(item, column);
            QTest::keyClick(&grid, Qt::Key_Return);
        }
        auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
        ASSERT_NE(edit, nullptr) << grid.GetItemText(item, 0).toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static CSuperGridCtrl::Item* child(CSuperGridCtrl& grid, CSuperGridCtrl::Item* parent, const char* name)
    {
        return grid.FindChildItem(parent, QString::fromLatin1(name));
    }
    // The simulated seconds the oscillator's action tells ("%f s since reset").
    static double seconds(CSpecFeaturesGrid& grid)
    {
        return grid.GetItemText(grid.GetChildItem(nullptr, 0), CSpecFeaturesGrid::kAction).section(' ', 0, 0).toDouble();
    }

    std::string project;
};

TEST_F(VariableWindowsTest, VariablesShowAndChangeAndTheOscillatorSetsTheBaudRate)
{
    RunningIde ide(project, {1200, 900});
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    CSourceDoc* doc = OpenAndBuild(ide, "watch/watch.c", "watch/watch.hex");
    ASSERT_NE(doc, nullptr);
    for (int line : {kFirstDigits, kSecondDigits, kSum, kNewLine}) {
        ToggleBreakpointAt(frame, *doc, line);
    }

    press(frame, Qt::Key_F5);
    ASSERT_NE(app.GetDebugSession(), nullptr);
    ASSERT_TRUE(settle(app));
    frame.Bar(cmd::BAR_VARIABLES)->show();
    frame.Bar(cmd::BAR_SPECIAL_FEATURES)->show();
    CDebugVarsBar& vars = *frame.VariablesBar();
    CDebugVariableGrid& grid = vars.Grid();
    CSpecFeaturesGrid& features = frame.SpecFeaturesBar()->Grid();

    // main's locals, the global structure and array, expanded under their rows.
    CSuperGridCtrl::Item* locals = grid.FindRootItem("Local Variables");
    CSuperGridCtrl::Item* globals = grid.FindRootItem("Global Variables");
    ASSERT_NE(locals, nullptr);
    ASSERT_NE(globals, nullptr);
    CSuperGridCtrl::Item* count = child(grid, locals, "count");
    CSuperGridCtrl::Item* here = child(grid, locals, "here");
    CSuperGridCtrl::Item* origin = child(grid, globals, "origin");
    CSuperGridCtrl::Item* samples = child(grid, globals, "samples");
    ASSERT_TRUE(count && here && origin && samples);
    grid.Expand(here);
    grid.Expand(origin);
    grid.Expand(samples);
    const std::pair<CSuperGridCtrl::Item*, std::vector<std::pair<const char*, const char*>>> shown[] = {
        {locals, {{"count", "3"}}},
        {here, {{"here.x", "1"}, {"here.y", "300"}}},
        {origin, {{"origin.x", "5"}, {"origin.y", "-2"}}},
        {samples, {{"samples[0]", "1"}, {"samples[4]", "5"}, {"samples[7]", "8"}}},
        {globals, {{"limit", "3"}, {"sum_total", "0"}}},
    };
    for (const auto& [parent, cells] : shown)
        for (const auto& [name, value] : cells) {
            CSuperGridCtrl::Item* item = child(grid, parent, name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(grid.GetItemText(item, CDebugVariableGrid::kValue), value) << name;
        }
    EXPECT_EQ(grid.GetChildCount(samples), 8);
    EXPECT_EQ(grid.GetItemText(child(grid, globals, "samples"), CDebugVariableGrid::kMemoryType), "XDATA");

    // Two lines of ten digits at 9600 baud, the second after the oscillator doubled.
    ASSERT_GE(features.GetChildCount(nullptr), 4);
    CSuperGridCtrl::Item* cycles = features.GetChildItem(nullptr, 3);
    typeInto(features, cycles, CSpecFeaturesGrid::kValue, "0", true);
    EXPECT_EQ(features.GetItemText(cycles, CSpecFeaturesGrid::kValue), "0");
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(settle(app));
    const double first = seconds(features);
    typeInto(features, features.GetChildItem(nullptr, 0), CSpecFeaturesGrid::kValue, "22118400", true);
    typeInto(features, cycles, CSpecFeaturesGrid::kValue, "0", true);
    EXPECT_EQ(features.GetItemText(features.GetChildItem(nullptr, 0), CSpecFeaturesGrid::kValue), "22118400");
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(settle(app));
    const double second = seconds(features);
    // Ten frames of ten bits between two stops (and the loop that sends them), in half
    // the time at twice the frequency.
    EXPECT_NEAR(100 / first, 9600, 9600 * 0.08) << first;
    EXPECT_NEAR(first / second, 2.0, 0.02) << first << " " << second;
    CTerminalBar* terminal = frame.Terminal();
    ASSERT_NE(terminal, nullptr);
    testsupport::waitUntilTerminalHolds(*terminal, QStringLiteral("01234567890123456789"));

    // count changed in the grid is what the program adds up: 1 + ... + 5.
    count = child(grid, locals, "count");
    ASSERT_NE(count, nullptr);
    typeInto(grid, count, CDebugVariableGrid::kValue, "5", false);
    EXPECT_EQ(grid.GetItemText(count, CDebugVariableGrid::kValue), "5");
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(settle(app));
    CSuperGridCtrl::Item* total = child(grid, globals, "sum_total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(grid.GetItemText(total, CDebugVariableGrid::kValue), "15");
    EXPECT_EQ(grid.GetItemColor(total, CDebugVariableGrid::kValue), CDebugVarsBar::kChangedColor);
    EXPECT_FALSE(grid.GetItemColor(child(grid, globals, "limit"), CDebugVariableGrid::kValue).isValid());
    testsupport::waitUntilTerminalHolds(*frame.Terminal(), QStringLiteral("=15"));

    // The mouse over sum_total in the source shows its value.
    CSourceView* view = doc->GetView();
    const int line = kSum - 1;
    view->EnsureVisible({0, line});
    const QPoint over = view->TextToClient({4, line}) + QPoint(2, view->GetLineHeight() / 2);
    QTest::mouseMove(view->viewport(), over);
    ASSERT_NE(view->GetTooltipWnd(), nullptr);
    EXPECT_TRUE(view->GetTooltipWnd()->isVisible());
    EXPECT_EQ(view->GetTooltipWnd()->GetText(), "sum_total = 15");
    // Off the identifier the tip goes.
    QTest::mouseMove(view->viewport(), view->TextToClient({0, line}) + QPoint(1, view->GetLineHeight() / 2));
    EXPECT_FALSE(view->GetTooltipWnd()->isVisible());

    // A value of a row without a value, and an array's address, cannot be typed over.
    EXPECT_FALSE(grid.IndexOf(samples, CDebugVariableGrid::kValue).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.IndexOf(total, CDebugVariableGrid::kValue).flags() & Qt::ItemIsEditable);

    frame.Router().updateAll();
    frame.Router().execute(cmd::STOP_DEBUGGING);
    EXPECT_EQ(app.GetDebugSession(), nullptr);
    // The last rows stay shown after the session.
    EXPECT_EQ(grid.GetItemText(child(grid, globals, "sum_total"), CDebugVariableGrid::kValue), "15");
}

TEST_F(VariableWindowsTest, AByteTypedInTheMemoryWindowIsWhatTheVariablesWindowShows)
{
    RunningIde ide(project, {1400, 1000});
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    CSourceDoc* doc = OpenAndBuild(ide, "watch/watch.c", "watch/watch.hex");
    ASSERT_NE(doc, nullptr);
    ToggleBreakpointAt(frame, *doc, kSum);
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(settle(app));
    for (int bar : {cmd::BAR_MEMORY, cmd::BAR_REGISTERS, cmd::BAR_CALLSTACK, cmd::BAR_VARIABLES,
                    cmd::BAR_SPECIAL_FEATURES})
        frame.Bar(bar)->show();
    // Room for the windows in the picture below.
    frame.resize(1400, 1000);
    frame.resizeDocks({frame.Bar(cmd::BAR_VARIABLES)}, {560}, Qt::Horizontal);
    frame.resizeDocks({frame.Bar(cmd::BAR_VARIABLES)}, {330}, Qt::Vertical);
    QCoreApplication::processEvents();

    // Every window has what the stop shows.
    CMemoryBar& memory = *frame.MemoryBar();
    CDebugVariableGrid& grid = frame.VariablesBar()->Grid();
    EXPECT_GT(frame.RegisterBar()->List()->rowCount(), 0);
    EXPECT_TRUE(frame.CallStackBar()->toPlainText().contains("main"));
    EXPECT_GT(frame.SpecFeaturesBar()->Grid().GetChildCount(nullptr), 0);
    CSuperGridCtrl::Item* samples = child(grid, grid.FindRootItem("Global Variables"), "samples");
    ASSERT_NE(samples, nullptr);
    grid.Expand(samples);
    CSuperGridCtrl::Item* first = child(grid, samples, "samples[0]");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(grid.GetItemText(first, CDebugVariableGrid::kValue), "1");
    bool ok = false;
    const uint32_t address = grid.GetItemText(first, CDebugVariableGrid::kAddress).toUInt(&ok, 16);
    ASSERT_TRUE(ok);

    // "2a" typed over that byte of XDATA.
    const int xdata = memory.SpaceList()->findText("XDATA");
    ASSERT_GE(xdata, 0);
    memory.SpaceList()->setCurrentIndex(xdata);
    memory.OnSpaceChosen(xdata);
    CIdeHexEdit* hex = memory.HexView();
    const HexEditModel& shown = hex->Model();
    ASSERT_LT(address, 16u); // on the first row
    QTest::mouseClick(hex->viewport(), Qt::LeftButton, {},
                      hex->CellCenter(shown.HexColumn() + 3 * static_cast<int>(address), 0));
    ASSERT_EQ(shown.GetCurrent(), address);
    QTest::keyClicks(hex, "2a");
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.GetItemText(first, CDebugVariableGrid::kValue), "42 '*'");
    EXPECT_EQ(grid.GetItemColor(first, CDebugVariableGrid::kValue), CDebugVarsBar::kChangedColor);

    // The debug layout with every window filled, for a person to look at.
    grid.SelectItem(first, CDebugVariableGrid::kValue);
    QCoreApplication::processEvents();
    const fs::path picture = testsupport::binaryDir() / "ide-debug-windows.png";
    EXPECT_TRUE(frame.grab().save(QString::fromStdString(picture.string())));
    EXPECT_GT(fs::file_size(picture), 0u);

    frame.Router().updateAll();
    frame.Router().execute(cmd::STOP_DEBUGGING);
}

// What the windows show is the stop's truth: the marks of a stop stay however often the
// windows are refreshed until the next one (a break, another view, an edit), a change of the
// device's memory reaches the memory window, a global of two modules is one row, and a new
// session starts with none of the old rows.
TEST_F(VariableWindowsTest, TheWindowsShowTheStopAsItIsUntilTheNext)
{
    RunningIde ide(project, {1200, 900});
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    CSourceDoc* doc = OpenAndBuild(ide, "watch/watch.c", "watch/watch.hex");
    ASSERT_NE(doc, nullptr);
    ToggleBreakpointAt(frame, *doc, kSum);
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(settle(app));
    for (int bar : {cmd::BAR_MEMORY, cmd::BAR_REGISTERS, cmd::BAR_VARIABLES, cmd::BAR_SPECIAL_FEATURES})
        frame.Bar(bar)->show();
    CDebugVariableGrid& grid = frame.VariablesBar()->Grid();
    CMemoryBar& memory = *frame.MemoryBar();
    CSuperGridCtrl::Item* globals = grid.FindRootItem("Global Variables");
    ASSERT_NE(globals, nullptr);
    auto rowsNamed = [&](const char* name) {
        int n = 0;
        for (int i = 0; i < grid.GetChildCount(globals); ++i)
            n += grid.GetItemText(grid.GetChildItem(globals, i), 0) == QLatin1String(name);
        return n;
    };
    EXPECT_EQ(rowsNamed("limit"), 1); // declared in watch.c, defined in limit.c
    auto addressOf = [&](const char* name) {
        return grid.GetItemText(child(grid, globals, name), CDebugVariableGrid::kAddress).toUInt(nullptr, 16);
    };
    const uint32_t total = addressOf("sum_total");
    const uint32_t limit = addressOf("limit");
    const int space = memory.SpaceList()->findText(grid.GetItemText(child(grid, globals, "limit"), CDebugVariableGrid::kMemoryType));
    ASSERT_GE(space, 0);
    memory.SpaceList()->setCurrentIndex(space);
    memory.OnSpaceChosen(space);
    const HexEditModel& bytes = memory.HexView()->Model();
    // An array's elements are rows while the user has it open.
    CSuperGridCtrl::Item* samples = child(grid, globals, "samples");
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(grid.GetChildCount(samples), 0);
    EXPECT_TRUE(grid.model()->hasChildren(grid.IndexOf(samples, 0)));
    grid.Expand(samples);
    EXPECT_EQ(grid.GetChildCount(samples), 8);
    grid.Collapse(samples);

    // Without the breakpoint the program runs into its endless loop; Break stops it there.
    ToggleBreakpointAt(frame, *doc, kSum);
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(app.GetDebugSession()->IsBusy());
    // It has sent the sum when it stands in the loop.
    testsupport::waitUntilTerminalHolds(*frame.Terminal(), QStringLiteral("=06"));
    frame.Router().updateAll();
    frame.Router().execute(cmd::BREAK);
    ASSERT_TRUE(settle(app));
    CRegListCtrl& registers = *frame.RegisterBar()->List();
    auto registerChanged = [&](const char* name) {
        for (int row = 0; row < registers.rowCount(); ++row)
            if (const CCell* cell = registers.Cells().ShownCell(CCell::kNameColumn, row); cell && cell->text == name)
                return registers.IsChanged(row, CCell::kValueColumn);
        return false;
    };
    auto marked = [&](const char* name) {
        return grid.GetItemColor(child(grid, globals, name), CDebugVariableGrid::kValue) == CDebugVarsBar::kChangedColor;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"Break", [] {}},
        {"Disassembly", [&] { frame.Router().execute(cmd::DISASSEMBLY); }},
        {"a value typed in the Variables window",
         [&] { typeInto(grid, child(grid, globals, "limit"), CDebugVariableGrid::kValue, "4", false); }},
    };
    for (const Step& step : steps) {
        step.act();
        KitHivesTest::settle();
        EXPECT_EQ(grid.GetItemText(child(grid, globals, "sum_total"), CDebugVariableGrid::kValue), "6") << step.what;
        EXPECT_TRUE(marked("sum_total")) << step.what;
        EXPECT_TRUE(bytes.IsChanged(total)) << step.what;
        EXPECT_TRUE(registerChanged("PC")) << step.what;
    }
    EXPECT_TRUE(marked("limit"));
    EXPECT_EQ(grid.GetChildCount(child(grid, globals, "samples")), 0);

    // Another device: internal RAM of 256 bytes, read whole, as the Variables window reads it.
    CSpecFeaturesGrid& features = frame.SpecFeaturesBar()->Grid();
    CSuperGridCtrl::Item* device = nullptr;
    for (int i = 0; i < features.GetChildCount(nullptr); ++i)
        if (features.GetItemText(features.GetChildItem(nullptr, i), CSpecFeaturesGrid::kName) == "Device")
            device = features.GetChildItem(nullptr, i);
    ASSERT_NE(device, nullptr);
    features.scrollTo(features.IndexOf(device, CSpecFeaturesGrid::kValue));
    QTest::mouseClick(features.viewport(), Qt::LeftButton, {},
                      features.GetCellRect(device, CSpecFeaturesGrid::kValue).center());
    auto* choice = qobject_cast<QComboBox*>(features.GetEditor());
    ASSERT_NE(choice, nullptr);
    QTest::keyClick(choice->view(), Qt::Key_Down);
    QTest::keyClick(choice->view(), Qt::Key_Return);
    KitHivesTest::settle();
    ASSERT_EQ(features.GetItemText(device, CSpecFeaturesGrid::kValue), "8052");
    typeInto(grid, child(grid, globals, "limit"), CDebugVariableGrid::kValue, "9", false);
    KitHivesTest::settle();
    EXPECT_EQ(grid.GetItemText(child(grid, globals, "limit"), CDebugVariableGrid::kValue), "9");
    EXPECT_EQ(memory.GetSpace(space).capacity, memory.GetSpace(space).length);
    ASSERT_GT(bytes.GetLength(), limit);
    EXPECT_EQ(bytes.GetData()[limit], 9);
    EXPECT_EQ(bytes.GetData()[total], 6); // 1 + 2 + 3

    // A new session: its windows start empty, not with the rows of the last one.
    frame.Router().updateAll();
    frame.Router().execute(cmd::STOP_DEBUGGING);
    ASSERT_EQ(app.GetDebugSession(), nullptr);
    EXPECT_GT(grid.GetChildCount(globals), 0); // the last rows stay after a session
    frame.Router().updateAll();
    frame.Router().execute(cmd::GO);
    ASSERT_NE(app.GetDebugSession(), nullptr);
    globals = grid.FindRootItem("Global Variables");
    EXPECT_TRUE(!globals || grid.GetChildCount(globals) == 0);
    CSuperGridCtrl::Item* locals = grid.FindRootItem("Local Variables");
    EXPECT_TRUE(!locals || grid.GetChildCount(locals) == 0);

    frame.Router().updateAll();
    frame.Router().execute(cmd::STOP_DEBUGGING);
}

} // namespace
