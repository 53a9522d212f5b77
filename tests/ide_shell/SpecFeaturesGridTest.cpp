// The special features grid on a simulator of the test's own: what each kind of feature
// shows, what a click, a choice and a typed number write, records the grid must show
// safely, a list that changed length, and no change while the program runs.
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CSpecFeaturesGrid.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_debugger/FakeSimulator.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include <cstring>

using namespace ide;

namespace {

using debugtest::FakeSimulator;

// Builds one record on a value-initialised struct, so copying at most size-1 characters leaves a
// terminating zero even when a name is cut. For kind 2, value carries a pointer to a
// SpecFeatureChoices.
spec_feature feature(int kind, const char* name, intptr_t value, const char* action = "")
{
    spec_feature f{};
    f.kind = kind;
    std::strncpy(f.name, name, sizeof f.name - 1);
    std::strncpy(f.action, action, sizeof f.action - 1);
    f.value = value;
    return f;
}

// The session refreshes the grid after every change.
class GridHost : public debugtest::FakeHost {
public:
    // Hands the grid to the session, so the refresh it does after each change reaches the grid; it
    // is null until the fixture sets it.
    class Windows : public debugtest::FakeWindows {
    public:
        IDebugSpecialFeaturesWindow* SpecialFeatures() override { return grid; }
        IDebugSpecialFeaturesWindow* grid = nullptr;
    };
    IDebugWindows& GetWindows() override { return windows; }
    Windows windows;
};

class SpecFeaturesGridTest : public ::testing::Test {
protected:
    SpecFeaturesGridTest()
    {
        // Kind 1 is a switch, kind 2 a choice list, and kind 3 a number. The last three rows are
        // choice lists the grid must survive: an index outside its items, no items at all, and a
        // null pointer.
        simulator.features = {
            feature(1, "Stop", 5, "stops the run"),
            feature(2, "Device", reinterpret_cast<intptr_t>(&devices), "the chip"),
            feature(3, "Oscillator", 11059200, "Hz"),
            feature(2, "Broken", reinterpret_cast<intptr_t>(&broken)),
            feature(2, "Empty", reinterpret_cast<intptr_t>(&empty)),
            feature(2, "Null", 0),
        };
        session = debugtest::StartFakeSession(host, project, std::make_unique<CIdeDebugMap>(), simulator);
        // setCentralWidget makes the frame own the grid, so the fixture keeps only a raw pointer.
        frame.setCentralWidget(grid = new CSpecFeaturesGrid);
        // A lambda rather than a fixed pointer, so a test can swap in one that returns null.
        grid->SetSessionSource([this] { return session.get(); });
        host.windows.grid = grid;
        frame.resize(500, 300);
        frame.show();
        // LoadFeatures builds the rows and RefreshValues fills their values; both are needed
        // before the first check.
        grid->LoadFeatures(simulator);
        grid->RefreshValues();
    }
    CSuperGridCtrl::Item* row(int index) { return grid->GetChildItem(nullptr, index); }
    QString value(int index) { return grid->GetItemText(row(index), CSpecFeaturesGrid::kValue); }
    void click(int index, int column)
    {
        // Mouse events go to the viewport, at the centre of the cell's rectangle.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->GetCellRect(row(index), column).center());
    }
    void type(int index, const QString& text)
    {
        click(index, CSpecFeaturesGrid::kValue);
        auto* edit = qobject_cast<QLineEdit*>(grid->GetEditor());
        ASSERT_NE(edit, nullptr);
        // Selecting all and then erasing makes the typed text replace the old value; Return
        // commits it, and processEvents lets events it raised run before the test checks writes.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Declared first, so the QApplication exists before the frame and the grid are built.
    QApplication& qt = testsupport::qtApp();
    const char* const deviceNames[4] = {"8031", "8051", "8052", "8751"};
    // Four items with current index 1, shown as "8051".
    SpecFeatureChoices devices{4, 1, deviceNames};
    SpecFeatureChoices broken{4, 7, deviceNames}; // its current index is none of its items
    SpecFeatureChoices empty{0, 0, nullptr};
    // Declared before session, so the simulator, host and project outlive the session that refers
    // to them.
    FakeSimulator simulator;
    GridHost host;
    CProject project;
    std::unique_ptr<CIdeDebug> session;
    QMainWindow frame;
    CSpecFeaturesGrid* grid = nullptr;
};

TEST_F(SpecFeaturesGridTest, EachKindShowsItsValueAndBrokenChoicesShowNone)
{
    ASSERT_EQ(grid->GetChildCount(nullptr), 6);
    EXPECT_EQ(grid->GetItemText(row(0), CSpecFeaturesGrid::kName), "Stop");
    EXPECT_EQ(grid->GetItemText(row(0), CSpecFeaturesGrid::kAction), "stops the run");
    EXPECT_EQ(grid->GetControlType(row(0), CSpecFeaturesGrid::kValue), CSuperGridCtrl::kCheckBox);
    EXPECT_FALSE(grid->GetCheck(row(0), CSpecFeaturesGrid::kValue)); // 5 is not "on"
    EXPECT_EQ(grid->GetControlType(row(1), CSpecFeaturesGrid::kValue), CSuperGridCtrl::kDropDownList);
    EXPECT_EQ(value(1), "8051");
    EXPECT_EQ(value(2), "11059200");
    for (int broken : {3, 4, 5})
        EXPECT_EQ(value(broken), "") << broken;
    // A click on a choice without items opens nothing and writes nothing.
    for (int broken : {4, 5}) {
        click(broken, CSpecFeaturesGrid::kValue);
        EXPECT_EQ(grid->GetEditor(), nullptr) << broken;
    }
    EXPECT_TRUE(simulator.featureWrites.empty());
}

TEST_F(SpecFeaturesGridTest, ChangesWriteTheRecordOnceWithTheNewValue)
{
    // The cases share one simulator and run in order. The first click finds 5 and writes 0, the
    // second finds that 0 and writes 1. "12abc" keeps its leading digits as 12, an empty entry
    // writes 0, and Down from index 1 then Return picks index 2.
    struct Case {
        const char* what;
        std::function<void()> act;
        int index;
        intptr_t written;
    } cases[] = {
        {"switch of 5 clicked", [&] { click(0, CSpecFeaturesGrid::kValue); }, 0, 0},
        {"switch of 0 clicked", [&] { click(0, CSpecFeaturesGrid::kValue); }, 0, 1},
        {"12abc typed", [&] { type(2, "12abc"); }, 2, 12},
        {"nothing typed", [&] { type(2, ""); }, 2, 0},
        {"third of four chosen",
         [&] {
             click(1, CSpecFeaturesGrid::kValue);
             auto* combo = qobject_cast<QComboBox*>(grid->GetEditor());
             ASSERT_NE(combo, nullptr);
             EXPECT_EQ(combo->currentIndex(), 1);
             QTest::keyClick(combo->view(), Qt::Key_Down);
             QTest::keyClick(combo->view(), Qt::Key_Return);
         },
         1, 2},
    };
    for (const Case& c : cases) {
        simulator.featureWrites.clear();
        c.act();
        ASSERT_EQ(simulator.featureWrites.size(), 1u) << c.what;
        EXPECT_EQ(simulator.featureWrites[0].first, c.index) << c.what;
        EXPECT_EQ(simulator.featureWrites[0].second.value, c.written) << c.what;
    }
    // The grid shows what the simulator reports afterwards.
    EXPECT_EQ(value(2), "0");
    EXPECT_TRUE(grid->GetCheck(row(0), CSpecFeaturesGrid::kValue));
}

// A count of machine cycles passes 2^31 within minutes of simulated time.
TEST_F(SpecFeaturesGridTest, NumbersPast32BitsAreShownAndWrittenWhole)
{
    // 5'000'000'000 exceeds 2^32 = 4'294'967'296, so a value cut to 32 bits would show another
    // number.
    simulator.features[2].value = 5'000'000'000;
    grid->RefreshValues();
    EXPECT_EQ(value(2), "5000000000");
    // 6442450944 is 1.5 × 2^32; the braces at the check below make that literal fail to compile
    // where intptr_t is 32 bits wide.
    type(2, "6442450944");
    ASSERT_EQ(simulator.featureWrites.size(), 1u);
    EXPECT_EQ(simulator.featureWrites[0].second.value, intptr_t{6'442'450'944});
}

TEST_F(SpecFeaturesGridTest, ClicksBesideTheValueAndChangesWithoutASessionWriteNothing)
{
    // Only the value column edits; clicks on the name or the action cell write nothing.
    click(0, CSpecFeaturesGrid::kName);
    click(0, CSpecFeaturesGrid::kAction);
    EXPECT_TRUE(simulator.featureWrites.empty());
    grid->SetSessionSource([] { return nullptr; });
    click(0, CSpecFeaturesGrid::kValue);
    EXPECT_TRUE(simulator.featureWrites.empty());
}

TEST_F(SpecFeaturesGridTest, NoChangeWhileTheProgramRuns)
{
    // While the program runs, a click is refused with a status bar message instead of a write.
    ASSERT_EQ(session->Go(), 0);
    click(0, CSpecFeaturesGrid::kValue);
    EXPECT_TRUE(simulator.featureWrites.empty());
    EXPECT_EQ(frame.statusBar()->currentMessage(), "The program is running: stop it to change a value.");
    session->Break();
    // settle waits for the break to take effect, after which the same click writes once.
    ASSERT_TRUE(debugtest::settle(*session));
    click(0, CSpecFeaturesGrid::kValue);
    EXPECT_EQ(simulator.featureWrites.size(), 1u);
}

TEST_F(SpecFeaturesGridTest, AListThatChangedLengthIsReadAgain)
{
    // A longer list makes RefreshValues rebuild the rows rather than only update their values.
    simulator.features.push_back(feature(3, "Cycles", 42));
    grid->RefreshValues();
    ASSERT_EQ(grid->GetChildCount(nullptr), 7);
    EXPECT_EQ(grid->GetItemText(row(6), CSpecFeaturesGrid::kName), "Cycles");
    EXPECT_EQ(value(6), "42");
    simulator.features.resize(2);
    grid->RefreshValues();
    EXPECT_EQ(grid->GetChildCount(nullptr), 2);
    simulator.features.clear();
    // With no features there are no rows, but the header keeps its three columns.
    grid->LoadFeatures(simulator);
    EXPECT_EQ(grid->GetChildCount(nullptr), 0);
    EXPECT_EQ(grid->header()->count(), 3);
}

} // namespace
