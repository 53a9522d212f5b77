// The variables window over rows the session hands it: items kept, added and removed from
// one stop to the next, changed values marked, typed values written through the session or
// refused, and the hexadecimal switch.
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CDebugVarsBar.h"
#include "ide/debugger/ui/CEditExDlg.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_debugger/FakeSimulator.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ide;

namespace {

// The memory space id of every row; it is named DATA for the bar and checked against each write.
constexpr int kData = 2;

IDE_WatchVariable row(const std::string& name, uint32_t value, bool global, int32_t parent = -1, uint32_t size = 1)
{
    IDE_WatchVariable r;
    r.name = r.displayName = name;
    r.value = value;
    r.valueSize = size;
    // The size field is narrowed to a byte, while valueSize keeps the full count.
    r.size = static_cast<uint8_t>(size);
    // One-byte rows get one type and wider rows another; parent -1 marks a top-level row.
    r.type = size == 1 ? 0x80 : 0;
    r.global = global ? 1 : 0;
    r.parent = parent;
    r.space = kData;
    return r;
}

// Row numbers follow the order; an array's elements follow it.
std::vector<IDE_WatchVariable> numbered(std::vector<IDE_WatchVariable> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].row = static_cast<int32_t>(i);
        // Addresses rise by 2 from 0x30, so the row at index 2 gets 0x34, which is the address
        // checked for g.
        rows[i].address = 0x30 + static_cast<uint32_t>(i) * 2;
    }
    return rows;
}

IDE_WatchVariable array(const std::string& name)
{
    // An array row shows 0x40 as its value and has one dimension of 2 elements.
    IDE_WatchVariable r = row(name, 0x40, true, -1, 2);
    r.type = 0x88;
    r.dimensions = {2};
    return r;
}

class DebugVarsBarTest : public ::testing::Test {
protected:
    DebugVarsBarTest()
    {
        // The fake session runs over the fake simulator, which records every write the bar makes.
        session = debugtest::StartFakeSession(host, project, std::make_unique<CIdeDebugMap>(), simulator);
        // The bar reaches the session through this callback whenever it needs it.
        bar.SetSessionSource([this] { return session.get(); });
        bar.SetMemoryTypeName(kData, "DATA");
        bar.resize(500, 400);
        bar.show();
    }
    CSuperGridCtrl::Item* item(const char* root, const char* name)
    {
        return grid().FindChildItem(grid().FindRootItem(root), name);
    }
    CDebugVariableGrid& grid() { return bar.Grid(); }
    QString value(CSuperGridCtrl::Item* at) { return grid().GetItemText(at, CDebugVariableGrid::kValue); }

    QApplication& qt = testsupport::qtApp();
    debugtest::FakeSimulator simulator;
    debugtest::FakeHost host;
    CProject project;
    std::unique_ptr<CIdeDebug> session;
    // Declared after the session, so the bar, whose callback points at the session, is destroyed
    // first.
    CDebugVarsBar bar;
};

TEST_F(DebugVarsBarTest, AStopInAnotherFunctionReplacesTheLocalsAndKeepsTheGlobals)
{
    // The array is row 3 here, so its elements name 3 as their parent.
    bar.SetVariables(numbered({row("a", 1, false), row("b", 2, false), row("g", 7, true), array("arr"),
                               row("arr[0]", 3, true, 3, 2), row("arr[1]", 4, true, 3, 2)}));
    CSuperGridCtrl::Item* g = item("Global Variables", "g");
    CSuperGridCtrl::Item* arr = item("Global Variables", "arr");
    ASSERT_TRUE(g && arr);
    EXPECT_EQ(grid().GetChildCount(arr), 2);
    EXPECT_EQ(value(arr), "0x40");
    EXPECT_EQ(grid().GetItemText(g, CDebugVariableGrid::kAddress), "0x34");
    EXPECT_EQ(grid().GetItemText(g, CDebugVariableGrid::kMemoryType), "DATA");
    EXPECT_FALSE(grid().GetItemColor(g, CDebugVariableGrid::kValue).isValid());

    bar.BeginStop();
    // At the next stop the locals a and b are gone, and the array moves to row 2, its elements
    // following it.
    const auto nextStop = numbered({row("c", 9, false), row("g", 8, true), array("arr"), row("arr[0]", 3, true, 2, 2),
                                    row("arr[1]", 5, true, 2, 2)});
    bar.SetVariables(nextStop);
    CSuperGridCtrl::Item* locals = grid().FindRootItem("Local Variables");
    ASSERT_EQ(grid().GetChildCount(locals), 1);
    EXPECT_EQ(grid().GetItemText(grid().GetChildItem(locals, 0), 0), "c");
    // The globals keep their items; what changed since the last stop is marked.
    EXPECT_EQ(item("Global Variables", "g"), g);
    EXPECT_EQ(item("Global Variables", "arr"), arr);
    EXPECT_EQ(value(g), "8");
    EXPECT_EQ(grid().GetItemColor(g, CDebugVariableGrid::kValue), CDebugVarsBar::kChangedColor);
    // arr[0] keeps 3 and stays unmarked, while arr[1] went from 4 to 5 and is marked.
    EXPECT_FALSE(grid().GetItemColor(grid().FindChildItem(arr, "arr[0]"), CDebugVariableGrid::kValue).isValid());
    EXPECT_EQ(grid().GetItemColor(grid().FindChildItem(arr, "arr[1]"), CDebugVariableGrid::kValue),
              CDebugVarsBar::kChangedColor);
    EXPECT_EQ(grid().GetItemData(g), 1); // its new row number
    // The same stop shown again (after an edit, a break) keeps its marks.
    bar.SetVariables(nextStop);
    EXPECT_EQ(grid().GetItemColor(g, CDebugVariableGrid::kValue), CDebugVarsBar::kChangedColor);
    // After a new stop with the same values nothing has changed, so the marks are cleared.
    bar.BeginStop();
    bar.SetVariables(nextStop);
    EXPECT_FALSE(grid().GetItemColor(g, CDebugVariableGrid::kValue).isValid());
}

TEST_F(DebugVarsBarTest, TypedValuesAreWrittenOrRefusedAndTheCellShowsTheRow)
{
    IDE_WatchVariable word = row("w", 0x1234, true, -1, 2);
    IDE_WatchVariable none = row("n", 0, true);
    // A value size of 0 stands for a value never read; that row must refuse editing.
    none.valueSize = 0;
    bar.SetVariables(numbered({row("c", 7, true), word, none, array("arr"), row("arr[0]", 1, true, 3, 2),
                               row("arr[1]", 2, true, 3, 2)}));
    CSuperGridCtrl::Item* c = item("Global Variables", "c");
    CSuperGridCtrl::Item* w = item("Global Variables", "w");
    struct Case {
        CSuperGridCtrl::Item* at;
        const char* typed;
        std::vector<uint8_t> written; // none: refused
        const char* shown;
    } cases[] = {
        {c, "300", {}, "7"},
        {c, "A", {0x41}, "65 'A'"},
        {c, "-1", {0xFF}, "-1"},
        {c, "x1", {}, "-1"},
        {w, "0x1234", {0x34, 0x12}, "4660"},
        {w, "70000", {}, "4660"},
    };
    // The cases run in order on the same cells: "x1" is refused and shows "-1", left by the case
    // before it.
    for (const Case& k : cases) {
        // Writes are cleared so each case sees only its own.
        simulator.writes.clear();
        grid().SelectItem(k.at, CDebugVariableGrid::kValue);
        // Return opens the cell's editor; the second Return commits the text, and the events that
        // follow apply it.
        QTest::keyClick(&grid(), Qt::Key_Return);
        auto* edit = qobject_cast<QLineEdit*>(grid().GetEditor());
        ASSERT_NE(edit, nullptr) << k.typed;
        edit->selectAll();
        QTest::keyClicks(edit, k.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        // A one-byte cell refuses 300, and a two-byte cell refuses 70000; 0x1234 is written low
        // byte first, as 0x34 then 0x12.
        if (k.written.empty()) {
            EXPECT_TRUE(simulator.writes.empty()) << k.typed;
        } else {
            ASSERT_EQ(simulator.writes.size(), 1u) << k.typed;
            EXPECT_EQ(simulator.writes[0].bytes, k.written) << k.typed;
            EXPECT_EQ(simulator.writes[0].space, kData);
        }
        EXPECT_EQ(value(k.at), k.shown) << k.typed;
    }
    // Nothing to type over: a value never read, an array's address, a structure's row.
    for (const char* name : {"n", "arr"})
        EXPECT_FALSE(grid().IndexOf(item("Global Variables", name), CDebugVariableGrid::kValue).flags()
                     & Qt::ItemIsEditable)
            << name;
}

TEST_F(DebugVarsBarTest, EditsWhileTheProgramRunsAreRefusedWithAStatusText)
{
    bar.SetVariables(numbered({row("c", 7, true)}));
    // Once the program runs, an edit writes nothing and leaves a status text; after Break and
    // settling, the same edit writes once.
    ASSERT_EQ(session->Go(), 0);
    bar.OnValueEdited(0, "5");
    EXPECT_TRUE(simulator.writes.empty());
    EXPECT_EQ(bar.GetStatusText(), "The program is running: stop it to change a value.");
    EXPECT_EQ(value(item("Global Variables", "c")), "7");
    session->Break();
    ASSERT_TRUE(debugtest::settle(*session));
    bar.OnValueEdited(0, "5");
    EXPECT_EQ(simulator.writes.size(), 1u);
}

TEST_F(DebugVarsBarTest, TheHexadecimalSwitchReformatsEveryValueButArrays)
{
    bar.SetVariables(numbered({row("c", 65, true), row("w", 300, true, -1, 2), array("arr")}));
    // Hexadecimal shows 65 as 0x41 'A' and 300 as 0x12c, while the array keeps its address 0x40; a
    // second call switches back.
    bar.OnHexadecimalDisplay();
    EXPECT_EQ(value(item("Global Variables", "c")), "0x41 'A'");
    EXPECT_EQ(value(item("Global Variables", "w")), "0x12c");
    EXPECT_EQ(value(item("Global Variables", "arr")), "0x40");
    bar.OnHexadecimalDisplay();
    EXPECT_EQ(value(item("Global Variables", "w")), "300");
}

TEST_F(DebugVarsBarTest, TheBitEditorChangesAOneOrTwoByteValueOnly)
{
    IDE_WatchVariable wide = row("l", 1, true, -1, 4);
    // A four-byte row must not be offered the bit editor.
    wide.type = 0x88;
    bar.SetVariables(numbered({row("c", 7, true), row("w", 0x100, true, -1, 2), wide, array("arr")}));
    struct Case {
        const char* name;
        int bit; // clicked in the editor; -1: no editor opens
        std::vector<uint8_t> written;
    } cases[] = {
        {"c", 3, {0x0F}},
        {"w", 15, {0x00, 0x81}},
        {"l", -1, {}},
        {"arr", -1, {}},
    };
    for (const Case& k : cases) {
        simulator.writes.clear();
        bool opened = false;
        if (k.bit >= 0)
            testsupport::whenShown<CEditExDlg>([&](CEditExDlg& editor) {
                opened = true;
                EXPECT_EQ(editor.windowTitle().toStdString(), std::string("Variable: ") + k.name);
                QTest::mouseClick(editor.BitButton(k.bit), Qt::LeftButton);
                QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
            });
        grid().SelectItem(item("Global Variables", k.name));
        // CanExtend is true only for the one- and two-byte rows.
        EXPECT_EQ(bar.CanExtend(), k.bit >= 0) << k.name;
        bar.OnExtend(); // opens nothing where the editor is not offered
        EXPECT_EQ(opened, k.bit >= 0) << k.name;
        if (k.written.empty()) {
            EXPECT_TRUE(simulator.writes.empty()) << k.name;
            continue;
        }
        ASSERT_EQ(simulator.writes.size(), 1u) << k.name;
        EXPECT_EQ(simulator.writes[0].bytes, k.written) << k.name;
    }
}

} // namespace
