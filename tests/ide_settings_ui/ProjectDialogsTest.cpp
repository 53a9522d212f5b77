// The small project dialogs, the New project dialog, the New File dialog and the welcome
// dialog, driven as a user drives them, over the kit's settings and real folders.
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/ui/CAddFileQuestionDlg.h"
#include "ide/settings/ui/CCreateFileOptionsDlg.h"
#include "ide/settings/ui/CExistingProjectDlg.h"
#include "ide/settings/ui/CNewFileDialog.h"
#include "ide/settings/ui/CNewProjectDlg.h"
#include "ide/settings/ui/CProjectPages.h"
#include "ide/settings/ui/CStartupDialog.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_settings/ProjectTestSupport.h"
#include "tests/ide_settings_ui/KitOptions.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

using namespace ide;

namespace fs = std::filesystem;

namespace {

// Each test builds its dialogs over options loaded from the kit's machine hive and gets a fresh
// temporary folder. Members are built in declaration order, so the application object from qtApp
// exists before the hive, the folder and any widget a test makes.
class ProjectDialogsTest : public ::testing::Test {
protected:
    // The hive is swapped in first and the registry reloaded before LoadKitOptions runs, so the
    // options are read from the registry as it stands over that hive.
    ProjectDialogsTest()
    {
        hives.useKitMachineHive();
        platform::reloadRegistry();
        options = LoadKitOptions();
    }
    // The destructor body runs before the members are destroyed, so this reload happens while the
    // hive scope is still alive.
    ~ProjectDialogsTest() override { platform::reloadRegistry(); }

    // Replaces the edit's whole text through key events: select all, Delete, then one key per
    // character, so the edit changes as it would under a user's hands.
    static void type(QLineEdit* edit, const std::string& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(text));
    }

    QApplication& qt = testsupport::qtApp();
    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
    std::unique_ptr<COptions> options;
};

TEST_F(ProjectDialogsTest, NewProjectOffersThePreselectedSimulatorsChipsAndKeepsThem)
{
    // The false flag leaves the toolkit list free to change; the fixed-toolkit test passes true.
    // The location is the temporary folder, which exists, so no folder question comes up.
    CNewProjectDlg dialog(*options, KitSimDevices(), dir.str(), false, "demo", nullptr);
    // Item 0 is the no-debugger entry, while the entry shown is the preselected simulator.
    ASSERT_EQ(dialog.DebuggerList()->itemText(0), QStringLiteral("[no debugger]"));
    EXPECT_EQ(dialog.DebuggerList()->currentText(), QStringLiteral("Tessaly 8051 Simulator"));
    dialog.ToolkitList()->setCurrentIndex(dialog.ToolkitList()->findText(QStringLiteral("SDCC 8051")));
    // The debugger was never touched: its library's devices are there all the same.
    EXPECT_EQ(dialog.ManufacturerList()->currentText(), QStringLiteral("Generic"));
    // At least two chips are needed so that picking 8052 is a real change from the preselected
    // 8051.
    ASSERT_GE(dialog.ChipList()->count(), 2);
    EXPECT_EQ(dialog.ChipList()->currentText(), QStringLiteral("8051"));
    dialog.ChipList()->setCurrentIndex(dialog.ChipList()->findText(QStringLiteral("8052")));
    // Declared just before accept with no scripted answers, it takes any message box accept raises
    // and keeps its text, which the next check prints if the dialog did not accept.
    platform::MessageBoxAnswerer answers;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << ::testing::PrintToString(answers.texts());
    // The typed name demo comes back with .prj added.
    EXPECT_EQ(dialog.GetProjectName(), "demo.prj");
    EXPECT_EQ(dialog.GetLocation(), dir.str());
    EXPECT_EQ(dialog.GetToolkitName(), "SDCC 8051");
    EXPECT_EQ(dialog.GetDebuggerName(), "Tessaly 8051 Simulator");
    EXPECT_EQ(dialog.GetManufacturerId(), "Generic");
    EXPECT_EQ(dialog.GetChipId(), "8052");

    // "[no debugger]" empties the device lists and gives no debugger name.
    CNewProjectDlg none(*options, KitSimDevices(), dir.str(), false, "demo", nullptr);
    // Index 0 is the no-debugger entry the first dialog showed.
    none.DebuggerList()->setCurrentIndex(0);
    EXPECT_EQ(none.ManufacturerList()->count(), 0);
    EXPECT_FALSE(none.ChipList()->isEnabled());
    none.accept();
    EXPECT_EQ(none.GetDebuggerName(), "");
    EXPECT_EQ(none.GetChipId(), "");
}

// How a dialog stands after one call to accept: still visible, closed as accepted, or closed any
// other way.
enum class End { Stays, Accepted, Cancelled };

// One name check: what is typed, the folder, the replies to the message boxes, how the dialog
// ends, the name expected when it is accepted, and every message text in order.
struct NameCase {
    const char* name;
    const char* typed;
    const char* folder; // below the temporary folder; "" for none at all
    // Replies handed to MessageBoxAnswerer, one per box in the order the boxes come.
    std::vector<int> answers;
    End end;
    const char* projectName;
    // Every message box text in order; empty when the dialog raised none.
    std::vector<std::string> texts;
};

class NewProjectNames : public ProjectDialogsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NewProjectNames, AreCheckedInOrder)
{
    const NameCase& c = GetParam();
    // A project file that already exists, for the cases that type there into old, where the name
    // with .prj added collides with it.
    dir.write("old/there.prj", "");
    // An empty folder field gives an empty location, which the empty-location case needs.
    const std::string folder = std::string(c.folder).empty() ? std::string() : dir.file(c.folder);
    CNewProjectDlg dialog(*options, KitSimDevices(), folder, false, c.typed, nullptr);
    platform::MessageBoxAnswerer answers(c.answers);
    // Shown first because visibility is what tells Stays apart: a dialog never shown would be
    // invisible whether or not accept closed it.
    dialog.show();
    dialog.accept();
    // For the declined overwrite, IDNO hides the dialog without an Accepted result, so the end is
    // Cancelled; for the declined folder, IDNO leaves it visible, so the end is Stays.
    const End end = dialog.isVisible() ? End::Stays : dialog.result() == QDialog::Accepted ? End::Accepted : End::Cancelled;
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(answers.texts(), c.texts);
    if (c.end == End::Accepted)
        EXPECT_EQ(dialog.GetProjectName(), c.projectName);
}

// With ".prj" one byte more than a file name may have.
const std::string kLongName(252, 'n');

// The checks run in a fixed order and only the first one that fails is reported: the empty name is
// the only text even though its location a was never created, and the long name is refused before
// the missing new/sub is asked for. An extension in capitals or after a second dot is kept exactly
// as typed, while there gains .prj and meets old/there.prj.
const NameCase kNameCases[] = {
    {"empty name", "", "a", {}, End::Stays, "", {"Please fill in project name"}},
    {"empty location", "demo", "", {}, End::Stays, "", {"Please fill in project location"}},
    {"own extension in capitals", "blink.PRJ", "old", {}, End::Accepted, "blink.PRJ", {}},
    {"two dots", "a.b.prj", "old", {}, End::Accepted, "a.b.prj", {}},
    {"another extension", "blink.c", "old", {}, End::Stays, "",
     {"Please do not specify any extension, or extension should be \"prj\"."}},
    {"overwrite declined closes", "there", "old", {platform::IDNO}, End::Cancelled, "",
     {"Project already exists. Do you want to overwrite it ?"}},
    {"overwrite taken", "there", "old", {platform::IDYES}, End::Accepted, "there.prj",
     {"Project already exists. Do you want to overwrite it ?"}},
    {"missing folder created", "demo", "new/sub", {platform::IDYES}, End::Accepted, "demo.prj",
     {"Directory does not exist. Do you want to create it ?"}},
    {"missing folder declined stays", "demo", "new/sub", {platform::IDNO}, End::Stays, "",
     {"Directory does not exist. Do you want to create it ?"}},
    // Refused before the missing folder is asked for, so nothing is made.
    {"a slash in the name", "sub/demo", "new/sub", {}, End::Stays, "",
     {"A project name cannot hold \"/\": it names one file in the location's folder."}},
    {"a name too long for a file", kLongName.c_str(), "new/sub", {}, End::Stays, "",
     {"The project name is too long for a file name."}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NewProjectNames, ::testing::ValuesIn(kNameCases), testsupport::CaseName{});

TEST_F(ProjectDialogsTest, DecliningTheFolderKeepsTheDialogOpenWithNoFolderMade)
{
    // The location is two folders deep and neither exists, so accept asks whether to create it.
    CNewProjectDlg dialog(*options, KitSimDevices(), dir.file("new/sub"), false, "demo", nullptr);
    dialog.show();
    platform::MessageBoxAnswerer answers({platform::IDNO});
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    // Declining must not leave even the outer folder behind.
    EXPECT_FALSE(fs::exists(dir.file("new")));
    // Focus returns to the location edit; a run where the window never became active has no
    // focused widget at all, and that is accepted too.
    EXPECT_TRUE(dialog.LocationEdit()->hasFocus() || !QApplication::focusWidget());
}

TEST(NewProjectShortNames, ToolkitsAndFolders)
{
    EXPECT_FALSE(CNewProjectDlg::IsShortNameToolkit("Dalvin C 8051-52"));
    EXPECT_TRUE(CNewProjectDlg::IsShortNameToolkit("ASM51 Assembler for 8051-8052"));
    EXPECT_FALSE(CNewProjectDlg::IsShortNameToolkit("SDCC 8051"));
    // A path with a space in a folder name fails, and so does one with a folder named projects123,
    // while home and work pass.
    EXPECT_TRUE(CNewProjectDlg::IsShortNamePath("/home/work/x"));
    EXPECT_FALSE(CNewProjectDlg::IsShortNamePath("/home/My Work/x"));
    EXPECT_FALSE(CNewProjectDlg::IsShortNamePath("/projects123/x"));
    // The last name is only examined when it ends at a "/".
    EXPECT_TRUE(CNewProjectDlg::IsShortNamePath("/home/longfoldername"));
    EXPECT_FALSE(CNewProjectDlg::IsShortNamePath("/home/longfoldername/"));
}

TEST_F(ProjectDialogsTest, TheFixedToolkitIsThe8051AssemblerOrTheFirstAndCannotChange)
{
    std::vector<std::string> names;
    std::string current;
    // The toolkit names as the options list them; the first is needed below as the fallback.
    options->GetToolkitNames(names, current);
    ASSERT_GE(names.size(), 2u);
    // The first name must differ from the assembler's toolkit, or the two outcomes below could not
    // be told apart.
    ASSERT_NE(names.front(), "SDCC 8051");
    {
        CNewProjectDlg dialog(*options, KitSimDevices(), dir.str(), true, "hex", nullptr);
        EXPECT_FALSE(dialog.ToolkitList()->isEnabled());
        EXPECT_EQ(dialog.ToolkitList()->currentText().toStdString(), "SDCC 8051") << "the 8051 assembler's toolkit";
        EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("hex"));
    }
    // Without a toolkit for the 8051's assembler: the first.
    for (CBuildToolkitOptions& t : options->userToolkits)
        t.asmType = "other";
    CNewProjectDlg dialog(*options, KitSimDevices(), dir.str(), true, "hex", nullptr);
    EXPECT_FALSE(dialog.ToolkitList()->isEnabled());
    EXPECT_EQ(dialog.ToolkitList()->currentText().toStdString(), names.front());
}

TEST_F(ProjectDialogsTest, CreateFileOptionsGivesTheFileByPositionAndNeedsAChoice)
{
    CCreateFileOptionsDlg dialog;
    dialog.SetFileList({"main.asm", "main.c"});
    // One radio button per file, in the list's order; the chosen file is the one at the checked
    // button's position.
    ASSERT_EQ(dialog.Choices().size(), 2u);
    // The same name twice, as it stands, each with a letter of its own.
    EXPECT_EQ(dialog.Choices()[0]->text(), QStringLiteral("&main"));
    EXPECT_EQ(dialog.Choices()[1]->text(), QStringLiteral("m&ain"));
    // Shown so that accept's closing can be seen through isVisible.
    dialog.show();
    dialog.Choices()[1]->setChecked(true);
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetChosenFile(), "main.c");

    // By keys alone: the first template stands chosen with the focus on it; Down picks the
    // next, Return takes the one chosen.
    for (const auto& [downs, file] : {std::pair{0, "main.asm"}, std::pair{1, "main.c"}}) {
        CCreateFileOptionsDlg keys;
        keys.SetFileList({"main.asm", "main.c"});
        keys.show();
        // Key events go to the focused widget, which only the active window has, so the test waits
        // for activation first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&keys));
        ASSERT_EQ(QApplication::focusWidget(), keys.Choices()[0]);
        EXPECT_TRUE(keys.Choices()[0]->isChecked());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(keys.isVisible());
        EXPECT_EQ(keys.GetChosenFile(), file);
    }

    // With no templates there is nothing to choose, so accept refuses and the dialog stays.
    CCreateFileOptionsDlg empty;
    empty.SetFileList({});
    empty.show();
    empty.accept();
    EXPECT_TRUE(empty.isVisible());
}

TEST_F(ProjectDialogsTest, ExistingProjectNeedsASelectionAndCreateNewEndsWith115)
{
    // Three paths and no row selected at first, so the first accept is refused.
    CExistingProjectDlg dialog({"a.prj", "b.prj", "c.prj"});
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    // Row 1 is the second path, b.prj.
    dialog.List()->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChosenPath(), "b.prj");

    CExistingProjectDlg create({"a.prj"});
    create.List()->setCurrentRow(0);
    // A checked create-new choice wins over the selected row: the dialog ends with
    // kCreateNewProject as its result instead of Accepted.
    create.CreateNewButton()->setChecked(true);
    create.show();
    create.accept();
    EXPECT_EQ(create.result(), CExistingProjectDlg::kCreateNewProject);
}

TEST_F(ProjectDialogsTest, AddFileQuestionNamesTheFileAndItsFolder)
{
    // The copy text names only the file; the use-original text adds its folder with the trailing
    // slash kept.
    CAddFileQuestionDlg dialog("/d/lib/lcd.bas");
    EXPECT_EQ(dialog.CopyButton()->text(), QStringLiteral("&Copy original lcd.bas to the current project directory"));
    EXPECT_EQ(dialog.UseOriginalButton()->text(), QStringLiteral("&Use the original lcd.bas from /d/lib/"));
    // A name's "&" is shown, not taken for a letter.
    CAddFileQuestionDlg named("/d/R&D/a&b.c");
    // Every ampersand in the file and folder names is doubled, the Qt escape for a literal
    // ampersand, while each button's own accelerator stays single.
    EXPECT_EQ(named.CopyButton()->text(), QStringLiteral("&Copy original a&&b.c to the current project directory"));
    EXPECT_EQ(named.UseOriginalButton()->text(), QStringLiteral("&Use the original a&&b.c from /d/R&&D/"));
    // Copying is the default answer; choosing the other button and accepting gives a copy flag of
    // 0.
    EXPECT_TRUE(dialog.CopyButton()->isChecked());
    dialog.UseOriginalButton()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.GetCopyFlag(), 0);
}

TEST(NewFileTypes, AreNarrowedToTheFilterUnlessNoneIsLeft)
{
    // The empty name at index 1 is never offered, and the offered types come back as indices into
    // this list.
    const std::vector<std::string> names = {"C Source", "", "Header", "Text", "Assembler Source"};
    struct Case {
        const char* filter;
        std::vector<std::size_t> offered;
    } cases[] = {
        {"", {0, 2, 3, 4}},
        {"c source; HEADER;Text", {0, 2, 3}},
        {";Text", {3}},
        {"Pascal;", {0, 2, 3, 4}},
    };
    // Filter parts are split at semicolons, trimmed and matched without regard to case; an empty
    // or unknown part adds nothing, and when no part matches at all, every named type is offered,
    // as the Pascal filter shows.
    for (const Case& c : cases)
        EXPECT_EQ(CNewFileDialog::OfferedTypes(names, c.filter), c.offered) << c.filter;
}

TEST(StartupDisplayNames, FollowTheFolderBelowTheExamples)
{
    // A trailing slash on the examples folder makes no difference, and a project in a folder one
    // level down or directly in the examples folder shows as its file name without .prj.
    EXPECT_EQ(CStartupDialog::DisplayName("/ex/", "/ex/blink/blink.prj"), "blink");
    EXPECT_EQ(CStartupDialog::DisplayName("/ex", "/ex/timer.prj"), "timer");
    // Two levels down, the name keeps a leading slash and the first folder together with the
    // file's stem; the middle folder b is dropped.
    EXPECT_EQ(CStartupDialog::DisplayName("/ex/", "/ex/a/b/x.prj"), "/a/x");
}

// RootDir points at the temporary folder, so the dialog finds its examples under the examples
// folder where the kit's examples are copied.
class StartupDialogTest : public ProjectDialogsTest {
protected:
    StartupDialogTest()
    {
        // Two toolkits' examples in one folder; the first sorted file is another toolkit's.
        options->RootDir = dir.str();
        testsupport::copyKitExample("blinky", dir.path() / "examples/blinky");
        testsupport::copyKitExample("arm-blinky", dir.path() / "examples/a-arm");
    }
    // The first column of each top-level row in list order, which holds the example names the
    // tests compare.
    static QStringList rows(const CStartupDialog& d)
    {
        QStringList out;
        for (int i = 0; i < d.ExampleList()->topLevelItemCount(); ++i)
            out << d.ExampleList()->topLevelItem(i)->text(0);
        return out;
    }
};

TEST_F(StartupDialogTest, ListsOnlyTheToolkitsOwnExamplesAndNeverKeepsAnotherToolkitsChoice)
{
    // Mode 0 is the welcome mode with its three choices; open-existing is the preset one and keeps
    // the toolkit list disabled.
    CStartupDialog dialog(*options, 0);
    dialog.show();
    EXPECT_TRUE(dialog.OpenExistingButton()->isChecked());
    EXPECT_FALSE(dialog.ToolkitList()->isEnabled());
    dialog.OpenExampleButton()->setChecked(true);
    EXPECT_TRUE(dialog.ToolkitList()->isEnabled());
    {
        // No toolkit yet.
        platform::MessageBoxAnswerer answers;
        dialog.accept();
        EXPECT_EQ(answers.texts(), std::vector<std::string>{"This toolkit doesn't have examples. Please select another toolkit."});
        EXPECT_TRUE(dialog.isVisible());
    }
    dialog.ToolkitList()->setCurrentIndex(dialog.ToolkitList()->findText(QStringLiteral("SDCC 8051")));
    // arm-blinky sorts first in the folder but belongs to the other toolkit, so only blinky is
    // listed, and it is the selected project without any click.
    EXPECT_EQ(rows(dialog), QStringList{QStringLiteral("blinky")});
    EXPECT_EQ(dialog.GetSelectedProject(), dir.file("examples/blinky/blinky.prj"));
    // A description its column cuts shows whole as the row's tool-tip.
    QTreeWidgetItem* blinky = dialog.ExampleList()->topLevelItem(0);
    EXPECT_FALSE(blinky->text(1).isEmpty());
    // The tool-tip holds the whole description, equal to the column text.
    EXPECT_EQ(blinky->toolTip(1), blinky->text(1));
    // Another toolkit without examples of its own: the SDCC example is not chosen any more.
    fs::rename(dir.file("examples/a-arm"), dir.file("aside"));
    dialog.ToolkitList()->setCurrentIndex(dialog.ToolkitList()->findText(QStringLiteral("GNUARM Cortex-M")));
    EXPECT_TRUE(rows(dialog).isEmpty());
    EXPECT_EQ(dialog.GetSelectedProject(), "");
    {
        platform::MessageBoxAnswerer answers;
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
    }
    fs::rename(dir.file("aside"), dir.file("examples/a-arm"));
    // Choosing GNUARM again would be no change, since it is already current, so SDCC comes first
    // and the switch back rereads the restored folder.
    dialog.ToolkitList()->setCurrentIndex(dialog.ToolkitList()->findText(QStringLiteral("SDCC 8051")));
    dialog.ToolkitList()->setCurrentIndex(dialog.ToolkitList()->findText(QStringLiteral("GNUARM Cortex-M")));
    EXPECT_EQ(rows(dialog), QStringList{QStringLiteral("arm-blinky")});
    dialog.ShowAtStartupBox()->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting with open-example checked records it as 1, and the cleared box as 0.
    EXPECT_EQ(dialog.openExample, 1);
    EXPECT_EQ(dialog.showAtStartup, 0);
    EXPECT_EQ(dialog.GetSelectedProject(), dir.file("examples/a-arm/arm-blinky.prj"));
}

TEST_F(StartupDialogTest, CancelKeepsTheShowChoiceAndExampleModeNeedsNoToolkit)
{
    CStartupDialog welcome(*options, 0);
    welcome.show();
    welcome.ShowAtStartupBox()->setChecked(false);
    // Reject still records the unticked box, so cancelling the welcome dialog does not undo that
    // choice.
    welcome.reject();
    EXPECT_EQ(welcome.showAtStartup, 0);

    // Example mode retitles the dialog, hides the open-example choice and enables the toolkit list
    // from the start; unlike the welcome mode, its accept succeeds with no toolkit and gives no
    // project.
    CStartupDialog examples(*options, CStartupDialog::kExampleMode);
    examples.show();
    EXPECT_EQ(examples.windowTitle(), QStringLiteral("Open Example Project"));
    EXPECT_TRUE(examples.OpenExampleButton()->isHidden());
    EXPECT_TRUE(examples.ToolkitList()->isEnabled());
    examples.accept();
    EXPECT_EQ(examples.result(), QDialog::Accepted);
    EXPECT_EQ(examples.GetSelectedProject(), "");
}

// However the user highlights an example with the keys once Tab has brought them into the
// list, Return opens the highlighted one; with none highlighted, none.
struct ExampleKeysCase {
    const char* name;
    std::vector<QKeyCombination> keys;
    const char* typed;
    const char* opens; // the example's folder; "" for none
    // Prints only the name, so gtest shows the case by its name instead of dumping its bytes.
    friend void PrintTo(const ExampleKeysCase& c, std::ostream* os) { *os << c.name; }
};

class ExampleKeys : public StartupDialogTest, public ::testing::WithParamInterface<ExampleKeysCase> {};

TEST_P(ExampleKeys, ReturnOpensTheHighlightedExample)
{
    const ExampleKeysCase& c = GetParam();
    // Two more examples give the SDCC toolkit three rows, in the order the assert below expects.
    testsupport::copyKitExample("ports", dir.path() / "examples/ports");
    testsupport::copyKitExample("serial", dir.path() / "examples/serial");
    CStartupDialog dialog(*options, CStartupDialog::kExampleMode);
    dialog.show();
    // The window is activated and awaited because key clicks need a focused widget in the active
    // window.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.ToolkitList()->setCurrentIndex(dialog.ToolkitList()->findText(QStringLiteral("SDCC 8051")));
    ASSERT_EQ(rows(dialog), (QStringList{QStringLiteral("blinky"), QStringLiteral("ports"), QStringLiteral("serial")}));
    dialog.ToolkitList()->setFocus();
    // Tab from the toolkit list must land on the example list, where the first row is already
    // highlighted without any key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.ExampleList());
    for (const QKeyCombination key : c.keys)
        QTest::keyClick(dialog.ExampleList(), key.key(), key.keyboardModifiers());
    // Typed letters jump by keyboard search after the keys; Return then accepts whatever row is
    // current and selected.
    QTest::keyClicks(dialog.ExampleList(), QString::fromLatin1(c.typed));
    QTest::keyClick(dialog.ExampleList(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::string opens = c.opens;
    // An empty opens means no row was selected, and the accepted dialog gives an empty path.
    EXPECT_EQ(dialog.GetSelectedProject(), opens.empty() ? "" : dir.file("examples/" + opens + "/" + opens + ".prj"));
}

// With three rows, Page Down reaches the last one and p finds ports; Ctrl+Space toggles the
// selection off the current row, so Return accepts with nothing chosen.
const ExampleKeysCase kExampleKeysCases[] = {
    {"no key keeps the first", {}, "", "blinky"},
    {"Down", {Qt::Key_Down}, "", "ports"},
    {"Down twice", {Qt::Key_Down, Qt::Key_Down}, "", "serial"},
    {"Down then Up", {Qt::Key_Down, Qt::Key_Up}, "", "blinky"},
    {"End", {Qt::Key_End}, "", "serial"},
    {"End then Home", {Qt::Key_End, Qt::Key_Home}, "", "blinky"},
    {"Page Down", {Qt::Key_PageDown}, "", "serial"},
    {"first letter", {}, "p", "ports"},
    {"first letters", {}, "se", "serial"},
    {"Ctrl+Space takes the highlight away", {Qt::ControlModifier | Qt::Key_Space}, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExampleKeys, ::testing::ValuesIn(kExampleKeysCases), testsupport::CaseName{});

// The dialog opens on its choice, so the arrows move through it at once: in welcome mode the
// three choices (the examples come and go with the third), in example mode the toolkits.
TEST_F(StartupDialogTest, OpensWithTheFocusOnItsChoice)
{
    CStartupDialog welcome(*options, 0);
    welcome.show();
    welcome.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&welcome));
    // The open-existing button starts with the focus although nothing was clicked.
    ASSERT_EQ(QApplication::focusWidget(), welcome.OpenExistingButton());
    // Arrows move through the radio buttons and check them: Down from open-existing reaches
    // open-example and enables the toolkit list; two Ups go back past open-existing to create-new,
    // which disables it again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(welcome.OpenExampleButton()->isChecked());
    EXPECT_TRUE(welcome.ToolkitList()->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(welcome.CreateNewButton()->isChecked());
    EXPECT_FALSE(welcome.ToolkitList()->isEnabled());
    welcome.reject();

    CStartupDialog examples(*options, CStartupDialog::kExampleMode);
    examples.show();
    examples.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&examples));
    // In example mode the focus starts on the toolkit list instead.
    EXPECT_EQ(QApplication::focusWidget(), examples.ToolkitList());
}

// In welcome mode an example without the highlight is no choice: OK asks for one.
TEST_F(StartupDialogTest, WelcomeModeWithNoExampleHighlightedAsksForOne)
{
    CStartupDialog dialog(*options, 0);
    dialog.show();
    dialog.OpenExampleButton()->setChecked(true);
    dialog.ToolkitList()->setCurrentIndex(dialog.ToolkitList()->findText(QStringLiteral("SDCC 8051")));
    QTreeWidget* list = dialog.ExampleList();
    // A Ctrl-click on the highlighted first row takes its selection away, leaving nothing
    // selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->topLevelItem(0)).center());
    ASSERT_TRUE(list->selectedItems().isEmpty());
    {
        platform::MessageBoxAnswerer answers;
        dialog.accept();
        EXPECT_EQ(answers.texts(), std::vector<std::string>{"You should select an example from the list or select another option."});
        EXPECT_TRUE(dialog.isVisible());
    }
    // A plain click selects the row again, and accept then takes blinky.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedProject(), dir.file("examples/blinky/blinky.prj"));
}

// The welcome dialog lists an example with the description its file carries, also after the
// user saved the example through Project > Settings.
TEST_F(StartupDialogTest, AnExampleSavedThroughProjectSettingsKeepsItsDescription)
{
    const std::string path = dir.file("examples/blinky/blinky.prj");
    // Splits at each CRLF and keeps the piece after the last one, so the kit file and the saved
    // file are split the same way.
    const auto linesOf = [](const std::string& bytes) {
        std::vector<std::string> lines;
        for (std::size_t start = 0;;) {
            const std::size_t end = bytes.find("\r\n", start);
            lines.push_back(bytes.substr(start, end - start));
            if (end == std::string::npos)
                return lines;
            start = end + 2;
        }
    };
    const auto isDescription = [](const std::string& line) { return line.starts_with("DESCRIPTION="); };
    const std::vector<std::string> kit = linesOf(testsupport::readFile(path));
    // The kit file must carry a description line; its index is where the saved file has to keep
    // it.
    const auto described = std::find_if(kit.begin(), kit.end(), isDescription);
    ASSERT_NE(described, kit.end());
    const std::size_t at = static_cast<std::size_t>(described - kit.begin());

    FakeProjectHost host;
    host.options = options.get();
    // Takes any message box the save raises; the last check requires that it saw none.
    platform::MessageBoxAnswerer unattended;
    CProject project;
    ASSERT_EQ(project.Open(path), 0);
    {
        // The sheet opens on the Pre-Build page, and it is destroyed when the block ends, after OK
        // has saved the file read back below.
        CProjectPages sheet(project, *options, KitSimDevices(), nullptr, CProjectPages::kPreBuildPage);
        sheet.show();
        type(sheet.Page(CProjectPages::kPreBuildPage)->findChild<QLineEdit*>(QStringLiteral("1075")), "echo saved");
        QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        ASSERT_EQ(sheet.result(), QDialog::Accepted);
    }
    const std::vector<std::string> saved = linesOf(testsupport::readFile(path));
    ASSERT_NE(std::find(saved.begin(), saved.end(), "PREBUILD COMMAND=echo saved"), saved.end()) << "saved";
    // Guards the index before the description line is compared at its old place.
    ASSERT_GT(saved.size(), at);
    EXPECT_EQ(saved[at], *described) << "in its place, byte for byte";
    EXPECT_EQ(std::count_if(saved.begin(), saved.end(), isDescription), 1);

    CStartupDialog examples(*options, CStartupDialog::kExampleMode);
    examples.show();
    examples.ToolkitList()->setCurrentIndex(examples.ToolkitList()->findText(QStringLiteral("SDCC 8051")));
    ASSERT_EQ(rows(examples), QStringList{QStringLiteral("blinky")});
    // 12 is the length of DESCRIPTION=, so the second column must show exactly the value after the
    // key.
    EXPECT_EQ(examples.ExampleList()->topLevelItem(0)->text(1).toStdString(), described->substr(12));
    EXPECT_TRUE(unattended.texts().empty()) << ::testing::PrintToString(unattended.texts());
}

} // namespace
