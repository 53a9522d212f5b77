// The ASCII chart's rows, and Customize Tools driven by its buttons: a tool replaced by a
// name in another case, a refused name that loses nothing, Up and Down and their buttons'
// states (off while no tool is highlighted), the fields going back into the loaded tool, and what OK and Cancel write.
#include "ide/shell/tools/CAsciiChartDlg.h"
#include "ide/shell/tools/CToolsDlg.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/PasteText.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace ide;

namespace {

// One chart row: decimal is padded to three characters, hex is two upper-case digits, and
// character names each code below 32, shows 32 to 126 as themselves, and is empty from 127 up.
struct ChartCase {
    const char* name;
    int code;
    const char* decimal;
    const char* hex;
    const char* character;
};

class AsciiChart : public ::testing::TestWithParam<ChartCase> {};

TEST_P(AsciiChart, RowShowsTheCode)
{
    const ChartCase& c = GetParam();
    const AsciiChartRow row = AsciiChartRowOf(c.code);
    EXPECT_EQ(row.decimal, c.decimal);
    EXPECT_EQ(row.hex, c.hex);
    EXPECT_EQ(row.character, c.character);
}

// Each case sits at the edge of a band: 0 and 31 bound the named codes, 32 and 126 bound the
// printable ones, and 127, 200 and 255 give an empty character cell.
const ChartCase kCodes[] = {
    {"null", 0, "  0", "00", "NULL - Null"},
    {"line_feed", 10, " 10", "0A", "LF - Line Feed"},
    {"unit_separator", 31, " 31", "1F", "US - Unit Separator"},
    {"blank", 32, " 32", "20", " "},
    {"letter", 65, " 65", "41", "A"},
    {"tilde", 126, "126", "7E", "~"},
    {"delete", 127, "127", "7F", ""},
    {"high", 200, "200", "C8", ""},
    {"last", 255, "255", "FF", ""},
};

INSTANTIATE_TEST_SUITE_P(Codes, AsciiChart, ::testing::ValuesIn(kCodes), testsupport::CaseName{});

TEST(AsciiChartDlg, ListsEveryCodeInThreeColumns)
{
    testsupport::qtApp();
    CAsciiChartDlg dialog;
    // The chart is found by its object name and must be the same widget Chart returns. Its 256
    // rows are in code order, so row 65 holds 'A' and row 31 holds the last named code.
    QTreeWidget* chart = dialog.findChild<QTreeWidget*>(QStringLiteral("1022"));
    ASSERT_EQ(chart, dialog.Chart());
    ASSERT_EQ(chart->topLevelItemCount(), 256);
    EXPECT_EQ(chart->headerItem()->text(0), QStringLiteral("Decimal"));
    EXPECT_EQ(chart->headerItem()->text(1), QStringLiteral("Hex"));
    EXPECT_EQ(chart->headerItem()->text(2), QStringLiteral("Character"));
    EXPECT_EQ(chart->columnWidth(0), 76);
    EXPECT_EQ(chart->columnWidth(1), 40);
    EXPECT_EQ(chart->columnWidth(2), 206);
    QTreeWidgetItem* a = chart->topLevelItem(65);
    EXPECT_EQ(QStringList({a->text(0), a->text(1), a->text(2)}), QStringList({" 65", "41", "A"}));
    EXPECT_EQ(chart->topLevelItem(31)->text(2), QStringLiteral("US - Unit Separator"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ASCII Chart"));
}

// Every test starts with the Qt application running and the registry reloaded, and reloads it
// again on the way out.
class ToolsDlgTest : public ::testing::Test {
protected:
    ToolsDlgTest()
    {
        testsupport::qtApp();
        platform::reloadRegistry();
    }
    ~ToolsDlgTest() override { platform::reloadRegistry(); }

    // ASSERT_EQ here ends only this helper, not the test. WriteUserTools returning 0 counts as
    // success.
    void store(const std::vector<UserTool>& tools) { ASSERT_EQ(WriteUserTools(profile, tools), 0); }
    std::unique_ptr<CToolsDlg> open()
    {
        // The callback counts rebuild requests. The tests expect one for each OK that closes the
        // dialog and none after Cancel or a refused OK.
        auto dialog = std::make_unique<CToolsDlg>(profile, [this] { ++rebuilds; });
        dialog->show();
        return dialog;
    }
    template <class T>
    static T* control(CToolsDlg& d, const char* id)
    {
        // Controls are looked up by numeric object name. A missing one is reported with its id,
        // and null is returned.
        T* c = d.findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    // The four line edits are filled in UserTool order (name, command, arguments, folder), the
    // same order fields reads them back in.
    static void fill(CToolsDlg& d, const UserTool& t)
    {
        control<QLineEdit>(d, "1026")->setText(QString::fromStdString(t.name));
        control<QLineEdit>(d, "1027")->setText(QString::fromStdString(t.command));
        control<QLineEdit>(d, "1028")->setText(QString::fromStdString(t.arg));
        control<QLineEdit>(d, "1029")->setText(QString::fromStdString(t.dir));
    }
    static UserTool fields(CToolsDlg& d)
    {
        return {control<QLineEdit>(d, "1026")->text().toStdString(), control<QLineEdit>(d, "1027")->text().toStdString(),
                control<QLineEdit>(d, "1028")->text().toStdString(), control<QLineEdit>(d, "1029")->text().toStdString()};
    }
    static void click(CToolsDlg& d, const char* id) { QTest::mouseClick(control<QPushButton>(d, id), Qt::LeftButton); }
    static QStringList listed(CToolsDlg& d)
    {
        QStringList out;
        QListWidget* list = control<QListWidget>(d, "1022");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static void select(CToolsDlg& d, int row) { control<QListWidget>(d, "1022")->setCurrentRow(row); }
    // Which of Remove, Up and Down are enabled.
    static std::vector<bool> buttons(CToolsDlg& d)
    {
        // Order is Remove (1057), Up (1149), Down (1059), matching the vectors the tests compare
        // against.
        return {control<QPushButton>(d, "1057")->isEnabled(), control<QPushButton>(d, "1149")->isEnabled(),
                control<QPushButton>(d, "1059")->isEnabled()};
    }

    testsupport::ScopedHives hives;
    // Tools are read and written through this profile; its Tools section has one subkey per tool
    // name.
    platform::Profile profile{"Quelmar", "Tessaly"};
    platform::MessageBoxAnswerer answers;
    // Incremented by the dialog's rebuild callback.
    int rebuilds = 0;
};

TEST_F(ToolsDlgTest, AddingANameInAnotherCaseReplacesTheToolAndOkRenamesItsKey)
{
    store({{"MAKE", "make", "all", "/src"}, {"lint", "splint", "", ""}});
    auto d = open();
    EXPECT_EQ(listed(*d), QStringList({"MAKE", "lint"}));
    // The name is trimmed to "make" and matches MAKE regardless of case. Add (1136) therefore
    // replaces that entry in place with the new spelling instead of appending a third tool.
    fill(*d, {"  make ", "/usr/bin/make", "-j3", "/build"});
    click(*d, "1136");
    EXPECT_EQ(listed(*d), QStringList({"make", "lint"}));
    // After a successful Add the four fields are empty again.
    EXPECT_EQ(fields(*d), UserTool{});
    d->accept();
    EXPECT_EQ(rebuilds, 1);
    platform::reloadRegistry();
    EXPECT_EQ(ReadUserTools(profile), (std::vector<UserTool>{{"make", "/usr/bin/make", "-j3", "/build"}, {"lint", "splint", "", ""}}));
    // Subkeys come back as lint and make only: OK removed the MAKE key rather than leaving it
    // beside the new one.
    EXPECT_EQ(profile.openSection("Tools")->subKeyNames(), (std::vector<std::string>{"lint", "make"}));
    // No message box was raised anywhere in the flow.
    EXPECT_TRUE(answers.texts().empty());
}

TEST_F(ToolsDlgTest, OkKeepsTheToolInTheFieldsAndAnEmptyNameWritesTheListUnchanged)
{
    store({{"one", "1", "", ""}});
    {
        auto d = open();
        fill(*d, {"two", "2", "-b", ""});
        // OK with filled fields adds them as a tool, just as Add would have, before writing the
        // list.
        d->accept(); // no Add first
    }
    EXPECT_EQ(ReadUserTools(profile), (std::vector<UserTool>{{"one", "1", "", ""}, {"two", "2", "-b", ""}}));
    {
        auto d = open();
        // A name of only spaces trims to empty. OK then writes the list unchanged, still closes
        // the dialog and still requests a rebuild, so rebuilds reaches 2.
        fill(*d, {"  ", "ignored", "", ""});
        d->accept();
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(ReadUserTools(profile), (std::vector<UserTool>{{"one", "1", "", ""}, {"two", "2", "-b", ""}}));
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(ToolsDlgTest, ACommandArgumentsAndFolderOf100000CharactersAreStoredWhole)
{
    const UserTool tool{"long", testsupport::longValue('c'), testsupport::longValue('a'), testsupport::longValue('d')};
    {
        auto d = open();
        QTest::keyClicks(control<QLineEdit>(*d, "1026"), "long");
        // The name is typed key by key; the three long values go in through pasteInto.
        testsupport::pasteInto(control<QLineEdit>(*d, "1027"), tool.command);
        testsupport::pasteInto(control<QLineEdit>(*d, "1028"), tool.arg);
        testsupport::pasteInto(control<QLineEdit>(*d, "1029"), tool.dir);
        d->accept();
    }
    platform::reloadRegistry();
    // EXPECT_TRUE with == is used so that a failure does not print the long values.
    EXPECT_TRUE(ReadUserTools(profile) == std::vector<UserTool>{tool});

    // Loaded back into the fields whole, and OK keeps it whole.
    auto d = open();
    QListWidget* list = control<QListWidget>(*d, "1022");
    const QPoint at = list->visualItemRect(list->item(0)).center();
    // A click and then a double click at the row's centre: the first press highlights the row and
    // the double click loads it into the fields.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(fields(*d) == tool);
    d->accept();
    platform::reloadRegistry();
    EXPECT_TRUE(ReadUserTools(profile) == std::vector<UserTool>{tool});
}

TEST_F(ToolsDlgTest, ANameWithABackslashIsRefusedAndLosesNothing)
{
    store({{"one", "1", "", ""}});
    auto d = open();
    const UserTool bad{"bin\\make", "make", "all", "/src"};
    fill(*d, bad);
    click(*d, "1136");
    ASSERT_EQ(answers.texts().size(), 1u);
    // The refusal message must mention the backslash.
    EXPECT_NE(answers.texts()[0].find("backslash"), std::string::npos);
    EXPECT_EQ(listed(*d), QStringList({"one"}));
    // The refused tool stays in the fields, so nothing typed is lost.
    EXPECT_EQ(fields(*d), bad);
    // OK refuses it too: the dialog stays, nothing is written.
    d->accept();
    // Refusing on OK raises a second message and keeps the dialog open, with no rebuild requested.
    EXPECT_EQ(answers.texts().size(), 2u);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(rebuilds, 0);
    platform::reloadRegistry();
    EXPECT_EQ(ReadUserTools(profile), (std::vector<UserTool>{{"one", "1", "", ""}}));
    // No Tools\bin key exists, which a stored name with a backslash would have produced.
    EXPECT_FALSE(profile.openSection("Tools\\bin").has_value());
}

TEST_F(ToolsDlgTest, UpAndDownMoveTheSelectedToolAndTheOrderSurvivesOk)
{
    store({{"a", "1", "", ""}, {"b", "2", "", ""}, {"c", "3", "", ""}});
    auto d = open();
    // Right after opening nothing is highlighted, so all three buttons are off.
    EXPECT_EQ(buttons(*d), (std::vector<bool>{false, false, false}));
    // Each step selects a row, optionally clicks a button, then checks the order, the selected row
    // and the button states. The selection follows the moved tool: Down on a at row 0 leaves it
    // selected at row 1.
    struct Step {
        int select;
        const char* button; // nullptr: select only
        QStringList after;
        int selected;
        std::vector<bool> enabled; // Remove, Up, Down
    } steps[] = {
        {0, nullptr, {"a", "b", "c"}, 0, {true, false, true}},
        {0, "1149", {"a", "b", "c"}, 0, {true, false, true}},  // Up at the top: nothing
        {0, "1059", {"b", "a", "c"}, 1, {true, true, true}},
        {1, "1059", {"b", "c", "a"}, 2, {true, true, false}},
        {2, "1059", {"b", "c", "a"}, 2, {true, true, false}},  // Down at the bottom: nothing
        {1, "1149", {"c", "b", "a"}, 0, {true, false, true}},
    };
    for (const Step& s : steps) {
        select(*d, s.select);
        if (s.button)
            click(*d, s.button);
        EXPECT_EQ(listed(*d), s.after) << (s.button ? s.button : "select");
        EXPECT_EQ(control<QListWidget>(*d, "1022")->currentRow(), s.selected);
        EXPECT_EQ(buttons(*d), s.enabled);
    }
    // OK writes the final order c, b, a, and it survives a reload.
    d->accept();
    platform::reloadRegistry();
    EXPECT_EQ(ReadUserTools(profile), (std::vector<UserTool>{{"c", "3", "", ""}, {"b", "2", "", ""}, {"a", "1", "", ""}}));
}

// Remove, Up and Down act on the highlighted tool only. Tab makes the first row current
// without highlighting it, and Ctrl+click or Ctrl+Space takes the highlight off the current
// row: then no tool is selected, the three buttons are disabled and Remove removes nothing.
TEST_F(ToolsDlgTest, WithNoToolHighlightedRemoveUpAndDownAreOff)
{
    store({{"a", "1", "", ""}, {"b", "2", "", ""}, {"c", "3", "", ""}});
    auto d = open();
    // The focus change and key clicks below need the dialog to be the active window.
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    QListWidget* list = control<QListWidget>(*d, "1022");
    const auto rowCentre = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<bool> enabled; // Remove, Up, Down
    } steps[] = {
        {"Tab into the list", [&] { list->setFocus(Qt::TabFocusReason); }, {false, false, false}},
        {"Space highlights the current row", [&] { QTest::keyClick(list, Qt::Key_Space); }, {true, false, true}},
        {"Ctrl+Space", [&] { QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier); }, {false, false, false}},
        {"a click on b", [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1)); }, {true, true, true}},
        {"Ctrl+click on b", [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(1)); },
         {false, false, false}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(buttons(*d), s.enabled) << s.name;
    }
    // Row 1 is current but no longer highlighted after the Ctrl+click, so Remove and Up below
    // change nothing.
    ASSERT_EQ(list->currentRow(), 1);
    click(*d, "1057");
    click(*d, "1149");
    EXPECT_EQ(listed(*d), QStringList({"a", "b", "c"}));
    // A double click on the row highlights it with its first press and loads it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    // LoadedTool is the row whose tool fills the fields.
    EXPECT_EQ(d->LoadedTool(), 1);
    EXPECT_EQ(fields(*d), (UserTool{"b", "2", "", ""}));
}

TEST_F(ToolsDlgTest, DoubleClickStoresTheFieldsBackBeforeLoadingTheNextTool)
{
    store({{"a", "1", "", ""}, {"b", "2", "", ""}});
    auto d = open();
    QListWidget* list = control<QListWidget>(*d, "1022");
    auto doubleClick = [&](int row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(0);
    EXPECT_EQ(fields(*d), (UserTool{"a", "1", "", ""}));
    EXPECT_EQ(d->LoadedTool(), 0);
    // Double-clicking another row first stores the edited fields back into the loaded tool, so row
    // 0 becomes alpha before b is loaded.
    fill(*d, {"alpha", "11", "-x", "/tmp"});
    doubleClick(1);
    EXPECT_EQ(fields(*d), (UserTool{"b", "2", "", ""}));
    EXPECT_EQ(listed(*d), QStringList({"alpha", "b"}));

    // Renaming the loaded tool to another tool's name would make two keys one: refused.
    fill(*d, {"ALPHA", "22", "", ""});
    // The loaded tool is b, renamed here to ALPHA. That matches alpha regardless of case, so
    // switching is refused with one message, and the fields and the loaded row stay as they were.
    doubleClick(0);
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_EQ(fields(*d), (UserTool{"ALPHA", "22", "", ""}));
    EXPECT_EQ(d->LoadedTool(), 1);

    // New empties the fields and unloads the tool: the next double click leaves it whole.
    click(*d, "1030");
    EXPECT_EQ(fields(*d), UserTool{});
    doubleClick(0);
    EXPECT_EQ(d->Tools(), (std::vector<UserTool>{{"alpha", "11", "-x", "/tmp"}, {"b", "2", "", ""}}));
}

TEST_F(ToolsDlgTest, RemoveTakesTheSelectedToolAndCancelWritesNothing)
{
    store({{"a", "1", "", ""}, {"b", "2", "", ""}});
    auto d = open();
    select(*d, 0);
    click(*d, "1057");
    EXPECT_EQ(listed(*d), QStringList({"b"}));
    fill(*d, {"c", "3", "", ""});
    click(*d, "1136");
    EXPECT_EQ(listed(*d), QStringList({"b", "c"}));
    // Cancel discards both the removal and the addition: nothing is written and no rebuild is
    // requested.
    d->reject();
    EXPECT_EQ(rebuilds, 0);
    platform::reloadRegistry();
    EXPECT_EQ(ReadUserTools(profile), (std::vector<UserTool>{{"a", "1", "", ""}, {"b", "2", "", ""}}));
}

} // namespace
