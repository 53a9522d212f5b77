// The Toolkit Environment dialog driven with clicks and keys: what Set and Delete do to the
// entries after the rows the user chose; and the Environment page that opens it, which takes
// the entries only after OK.
#include "ide/settings/CProjectSettings.h"
#include "ide/settings/ui/CEnvListCtrl.h"
#include "ide/settings/ui/CProjectEnv.h"
#include "ide/settings/ui/CToolkitEnvDlg.h"
#include "platform/MessageBoxAnswerer.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace ide;

namespace {

using Entries = std::vector<std::string>;

// Clears the edit with select-all and Delete, then types the text key by key, so the edit ends
// holding exactly that text whatever it held before; an empty text leaves it empty.
void type(QLineEdit* edit, const std::string& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// Clicks the centre of the row's rectangle on the viewport, which is where a tree widget takes its
// mouse events. A missing row fails the ASSERT, which returns only from this helper, so the test
// goes on with its remaining steps.
void clickRow(CToolkitEnvDlg& d, int row)
{
    QTreeWidgetItem* item = d.List()->topLevelItem(row);
    ASSERT_NE(item, nullptr) << row;
    QTest::mouseClick(d.List()->viewport(), Qt::LeftButton, {}, d.List()->visualItemRect(item).center());
}

// Below the last row, where the list is empty.
void clickNowhere(CToolkitEnvDlg& d)
{
    QWidget* viewport = d.List()->viewport();
    // Four pixels above the viewport's bottom edge; this lands on no row only while the rows do
    // not fill the viewport.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() / 2, viewport->height() - 4));
}

// The entries as the dialog reports them, unlike rowsOf, which reads the two columns shown in the
// tree.
Entries entriesOf(const CToolkitEnvDlg& d)
{
    Entries out;
    d.GetEntries(out);
    return out;
}

Entries rowsOf(const CToolkitEnvDlg& d)
{
    Entries rows;
    for (int i = 0; i < d.List()->topLevelItemCount(); ++i)
        rows.push_back((d.List()->topLevelItem(i)->text(0) + "|" + d.List()->topLevelItem(i)->text(1)).toStdString());
    return rows;
}

// One user action. Only Click reads row, and only Set reads name and value.
struct Step {
    enum Kind { Click, ClickNowhere, Set, Delete } kind;
    int row = -1;
    std::string name, value; // typed before Set
};

// The starting entries, the actions, the entries GetEntries must give afterwards, and how many
// message boxes must have been shown. PrintTo makes gtest print only the case name.
struct EditCase {
    const char* name;
    Entries entries;
    std::vector<Step> steps;
    Entries expected;
    std::size_t messages = 0;
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class ToolkitEnvEditing : public ::testing::TestWithParam<EditCase> {
protected:
    // Makes sure a QApplication exists before any dialog is built in the test body.
    QApplication& qt = testsupport::qtApp();
};

TEST_P(ToolkitEnvEditing, SetAndDeleteWorkOnTheChosenRow)
{
    const EditCase& c = GetParam();
    // Created before any step, so the boxes the steps raise show up in answers.texts(), which is
    // checked after the steps.
    platform::MessageBoxAnswerer answers;
    CToolkitEnvDlg d(c.entries);
    d.show();
    // Clicks need the rows laid out, so the test waits until the window is exposed before
    // visualItemRect is used.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Click:
            clickRow(d, s.row);
            break;
        case Step::ClickNowhere:
            clickNowhere(d);
            break;
        case Step::Set:
            type(d.VariableEdit(), s.name);
            type(d.ValueEdit(), s.value);
            QTest::mouseClick(d.SetButton(), Qt::LeftButton);
            break;
        case Step::Delete:
            QTest::mouseClick(d.DeleteButton(), Qt::LeftButton);
            break;
        }
    }
    EXPECT_EQ(entriesOf(d), c.expected);
    // The tree must hold one row per expected entry, so the list and the entries agree.
    EXPECT_EQ(static_cast<std::size_t>(d.List()->topLevelItemCount()), c.expected.size());
    EXPECT_EQ(answers.texts().size(), c.messages) << ::testing::PrintToString(answers.texts());
    for (const std::string& text : answers.texts())
        EXPECT_EQ(text, "Please type the name of the variable, without \"=\".");
}

// The last case refuses three names ("X=Y", empty, blanks only), so it expects three messages and
// A=1 unchanged. In the case with a Set between Click and Delete, row 0 (A=1) stays chosen after
// C=3 is appended, so Delete removes A and leaves B=2, C=3. In the "Delete twice" case the second
// Delete removes nothing, because a Delete leaves no row chosen.
INSTANTIATE_TEST_SUITE_P(
    Dialog, ToolkitEnvEditing,
    ::testing::Values(
        EditCase{"Set on an empty list adds the entry", {}, {{Step::Set, -1, "SDCC_HOME", "/usr/share/sdcc"}},
                 {"SDCC_HOME=/usr/share/sdcc"}},
        EditCase{"Set replaces the entry of that name", {"A=1", "B=2"}, {{Step::Set, -1, "B", "3"}}, {"A=1", "B=3"}},
        EditCase{"Set of a name in other letter case adds one", {"Path=/x"}, {{Step::Set, -1, "PATH", "/y"}},
                 {"Path=/x", "PATH=/y"}},
        EditCase{"the name loses its trailing blanks, the value is kept as typed", {}, {{Step::Set, -1, "A  ", " v "}},
                 {"A= v "}},
        EditCase{"Set after a click replaces the clicked entry when the name stays",
                 {"A=1", "B=2"},
                 {{Step::Click, 0}, {Step::Set, -1, "A", "{TOOLKITDIR}/lib"}},
                 {"A={TOOLKITDIR}/lib", "B=2"}},
        EditCase{"an entry without = can be deleted", {"JUNK", "A=1"}, {{Step::Click, 0}, {Step::Delete}}, {"A=1"}},
        EditCase{"Delete twice removes one entry", {"A=1", "B=2", "C=3"}, {{Step::Click, 1}, {Step::Delete}, {Step::Delete}},
                 {"A=1", "C=3"}},
        EditCase{"Delete with no row chosen removes nothing", {"A=1"}, {{Step::Delete}}, {"A=1"}},
        EditCase{"a click on no row chooses nothing", {"A=1", "B=2"},
                 {{Step::Click, 1}, {Step::ClickNowhere}, {Step::Delete}}, {"A=1", "B=2"}},
        EditCase{"Delete removes the row clicked last, after a Set added another",
                 {"A=1", "B=2"},
                 {{Step::Click, 0}, {Step::Set, -1, "C", "3"}, {Step::Delete}},
                 {"B=2", "C=3"}},
        EditCase{"a name holding = or no name at all is refused",
                 {"A=1"},
                 {{Step::Set, -1, "X=Y", "1"}, {Step::Set, -1, "", "2"}, {Step::Set, -1, "   ", "3"}},
                 {"A=1"},
                 3}),
    testsupport::CaseName{});

TEST(ToolkitEnvDlg, ListsNameAndValueAndShowsTheClickedRowsTexts)
{
    QApplication& qt = testsupport::qtApp();
    (void)qt;
    // "LIB=a=b" is split at its first "=", so its row shows LIB and a=b.
    CToolkitEnvDlg d({"SDCC_HOME={TOOLKITDIR}/..", "JUNK", "LIB=a=b"});
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Toolkit Environment"));
    EXPECT_EQ(d.List()->headerItem()->text(0), QStringLiteral("Variable"));
    EXPECT_EQ(d.List()->headerItem()->text(1), QStringLiteral("Value"));
    EXPECT_EQ(rowsOf(d), (Entries{"SDCC_HOME|{TOOLKITDIR}/..", "|", "LIB|a=b"}));
    // No row is chosen yet, so Delete starts disabled.
    EXPECT_FALSE(d.DeleteButton()->isEnabled());

    clickRow(d, 2);
    EXPECT_EQ(d.VariableEdit()->text(), QStringLiteral("LIB"));
    EXPECT_EQ(d.ValueEdit()->text(), QStringLiteral("a=b"));
    EXPECT_TRUE(d.DeleteButton()->isEnabled());
    // The keyboard chooses a row as a click does.
    QTest::keyClick(d.List(), Qt::Key_Up);
    EXPECT_EQ(d.VariableEdit()->text(), QString());
    QTest::keyClick(d.List(), Qt::Key_Up);
    EXPECT_EQ(d.VariableEdit()->text(), QStringLiteral("SDCC_HOME"));
    QTest::mouseClick(d.DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(entriesOf(d), (Entries{"JUNK", "LIB=a=b"}));
    // After a Delete, both edits are emptied and no row stays selected.
    EXPECT_EQ(d.VariableEdit()->text(), QString());
    EXPECT_EQ(d.ValueEdit()->text(), QString());
    EXPECT_TRUE(d.List()->selectedItems().isEmpty());
}

TEST(ProjectEnv, TakesTheDialogsEntriesOnlyAfterOk)
{
    QApplication& qt = testsupport::qtApp();
    (void)qt;
    CProjectSettings settings;
    settings.toolkitDir = "{ROOTDIR}/sdcc";
    settings.toolkitEnv = {"B=2", "A=1"};
    CProjectEnv page;
    page.SetSettings(&settings);
    page.show();
    QComboBox* list = page.EnvironmentList();
    ASSERT_EQ(list->count(), 2);
    // The combo lists A=1 first, although the settings hold B=2 before A=1.
    EXPECT_EQ(list->itemText(0), QStringLiteral("A=1"));
    EXPECT_EQ(list->currentIndex(), 0);

    // Cancel after a Set and a Delete: the page is as it was.
    testsupport::whenShown<CToolkitEnvDlg>([](CToolkitEnvDlg& d) {
        type(d.VariableEdit(), "C");
        type(d.ValueEdit(), "3");
        QTest::mouseClick(d.SetButton(), Qt::LeftButton);
        clickRow(d, 0);
        QTest::mouseClick(d.DeleteButton(), Qt::LeftButton);
        // Cancelling throws away the added C=3 and the deleted B=2.
        d.reject();
    });
    page.PropertiesAction()->trigger();
    EXPECT_EQ(page.Entries(), (Entries{"B=2", "A=1"}));
    EXPECT_EQ(list->count(), 2);
    EXPECT_FALSE(page.IsModified());

    testsupport::whenShown<CToolkitEnvDlg>([](CToolkitEnvDlg& d) {
        // The dialog keeps the stored order, B=2 then A=1, so row 1 is A=1. Deleting it and
        // setting SDCC_HOME gives B=2 followed by SDCC_HOME.
        clickRow(d, 1);
        QTest::mouseClick(d.DeleteButton(), Qt::LeftButton);
        type(d.VariableEdit(), "SDCC_HOME");
        type(d.ValueEdit(), "{TOOLKITDIR}/..");
        QTest::mouseClick(d.SetButton(), Qt::LeftButton);
        d.accept();
    });
    page.PropertiesAction()->trigger();
    EXPECT_EQ(page.Entries(), (Entries{"B=2", "SDCC_HOME={TOOLKITDIR}/.."}));
    EXPECT_TRUE(page.IsModified());
    // After OK, the combo's current text is B=2, which comes first in sort order before SDCC_HOME.
    EXPECT_EQ(list->currentText(), QStringLiteral("B=2"));

    // Nothing reaches the settings before the page applies; the folder is stored as typed.
    EXPECT_EQ(settings.toolkitEnv, (Entries{"B=2", "A=1"}));
    // This edit, found by its object name, supplies the folder that ApplySettings stores in
    // toolkitDir.
    type(page.findChild<QLineEdit*>(QStringLiteral("1015")), " /opt/sdcc ");
    page.ApplySettings();
    EXPECT_EQ(settings.toolkitEnv, (Entries{"B=2", "SDCC_HOME={TOOLKITDIR}/.."}));
    // The blanks on both sides of the typed folder are stored as they are.
    EXPECT_EQ(settings.toolkitDir, " /opt/sdcc ");
    EXPECT_FALSE(page.IsModified());
}

} // namespace
