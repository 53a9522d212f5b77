// Alt and a letter, as a user presses them on the real frame: every item of an open menu has
// a letter, each letter runs its one item, and each labelled control of a dialog has a letter
// that reaches it alone. Every menu, submenu and context menu of the frame is walked with a
// project and a document open, user tools and Help items listed and the recent lists full;
// every dialog is opened, those of the menus through their commands.
#include "ide/debugger/ui/CEditExDlg.h"
#include "ide/settings/ui/CAddFileQuestionDlg.h"
#include "ide/settings/ui/CAddVisualPluginDlg.h"
#include "ide/settings/ui/CCreateFileOptionsDlg.h"
#include "ide/settings/ui/CExistingProjectDlg.h"
#include "ide/settings/ui/CPropertiesDlg.h"
#include "ide/settings/ui/CStartupDialog.h"
#include "ide/settings/ui/CToolkitEnvDlg.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/documents/COpenHexAsDisassmDlg.h"
#include "ide/shell/download/CProgressDlg.h"
#include "ide/settings/CRecentProjectList.h"
#include "ide/shell/tools/UserTools.h"
#include "platform/Profile.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/WindowListDialog.h"
#include "tests/common/MenuLetters.h"
#include "tests/ide_shell/DialogDriving.h"
#include "tests/ide_shell/IdeFrameTest.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ide;

namespace fs = std::filesystem;

namespace {

class MenuLettersTest : public IdeFrameTest {
protected:
    void SetUp() override
    {
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        // The longest recent-file list there is.
        platform::Profile("Quelmar", "Tessaly").writeInt("Settings", "MRUCount", 15);
        // Tools whose names share the letters of the menu's own items.
        ASSERT_EQ(WriteUserTools(platform::Profile("Quelmar", "Tessaly"),
                                 {{"Terminal", "/bin/true", "", ""}, {"Grep & Sed", "/bin/true", "", ""}, {"ASCII", "/bin/true", "", ""}}),
                  0);
        StartFrame({(dir.path() / "blinky" / "blinky.prj").string()}, {1280, 800}, [this](CIdeApp& a) {
            for (int i = 0; i < 16; ++i) {
                a.GetRecentFiles()->Add(dir.file("file" + std::to_string(i) + ".c"));
                a.GetRecentProjects()->Add(dir.file("project" + std::to_string(i) + ".prj"));
            }
        });
        ASSERT_NE(app->GetDocManager()->OpenDocumentFile((dir.path() / "blinky" / "blinky.c").string()), nullptr);
        settle();
        frame().Router().updateAll();
    }
    void add(const std::vector<std::string>& found) { clashes.insert(clashes.end(), found.begin(), found.end()); }
    void check(QDialog& dialog, const std::function<bool(const QWidget*)>& skip = {})
    {
        add(testsupport::windowLetterClashes(&dialog));
        add(testsupport::controlsWithoutLetters(&dialog, skip));
        dialog.reject();
    }
    // Runs the command as its menu item does; the dialog it opens is checked and closed.
    void checkDialogOf(unsigned id)
    {
        QObject waiting;
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog& dialog) {
                shown = true;
                check(dialog);
            },
            &waiting);
        run(id);
        EXPECT_TRUE(shown) << "command " << id << " opened no dialog";
    }
    // A dialog the frame's parts open, shown over the frame.
    void checkDialog(QDialog& dialog)
    {
        dialog.show();
        settle();
        check(dialog);
    }

    std::vector<std::string> clashes;
    testsupport::TempDir home;
    testsupport::ScopedEnv homeVariable{"HOME", home.str()};
};

TEST_F(MenuLettersTest, EveryMenuOfTheFrameGivesEachLetterToOneItem)
{
    ASSERT_EQ(app->GetRecentFiles()->Entries().size(), 15u);
    ASSERT_NE(frame().Router().action(cmd::USER_TOOL_FIRST + 2), nullptr);
    ASSERT_NE(frame().Router().action(cmd::HELP_ITEM_FIRST), nullptr);
    add(testsupport::menuClashes(&frame(), frame().menuBar()));
    add(testsupport::menuItemsWithoutLetters(&frame(), frame().menuBar()));
    EXPECT_TRUE(clashes.empty()) << testsupport::findingLines(clashes);
}

TEST_F(MenuLettersTest, TheFramesWindowsGiveTheirLettersToOneControlAndNoneOfTheMenuBars)
{
    std::vector<testsupport::LetteredText> titles;
    for (QAction* a : frame().menuBar()->actions())
        titles.push_back({a->text(), QStringLiteral("menu bar")});
    add(testsupport::windowLetterClashes(&frame(), titles));
    EXPECT_TRUE(clashes.empty()) << testsupport::findingLines(clashes);
}

TEST_F(MenuLettersTest, EveryDialogGivesEachLetterToOneControl)
{
    for (unsigned id : {cmd::FILE_NEW, cmd::EDIT_FIND, cmd::EDIT_REPLACE, cmd::FIND_IN_FILES, cmd::EDIT_GOTO_LINE,
                        cmd::NEW_PROJECT, cmd::OPEN_EXAMPLE_PROJECT, cmd::PROJECT_SETTINGS, cmd::OPTIONS,
                        cmd::TERMINAL_PROPERTIES, cmd::ASCII_CHART, cmd::ADD_TOOL, cmd::ABOUT})
        checkDialogOf(id);

    QWidget* parent = &frame();
    {
        CExistingProjectDlg dialog({"a.prj", "b.prj"}, parent);
        checkDialog(dialog);
    }
    {
        CAddFileQuestionDlg dialog(dir.file("outside.c"), parent);
        checkDialog(dialog);
    }
    {
        CCreateFileOptionsDlg dialog(parent);
        checkDialog(dialog);
    }
    {
        CPropertiesDlg dialog(parent);
        checkDialog(dialog);
    }
    {
        CToolkitEnvDlg dialog({"PATH=/usr/bin", "SDCC_HOME=/usr"}, parent);
        checkDialog(dialog);
    }
    {
        CAddVisualPluginDlg dialog(parent);
        checkDialog(dialog);
    }
    {
        // The bit buttons show the bit's value, 8 to 32 of them: Tab reaches them, not letters.
        CEditExDlg dialog(1, 0x5a, "P1", parent);
        dialog.show();
        settle();
        check(dialog, [&](const QWidget* w) {
            for (int bit = 0; bit < 8; ++bit)
                if (w == dialog.BitButton(bit))
                    return true;
            return false;
        });
    }
    {
        COpenHexAsDisassmDlg dialog(parent);
        checkDialog(dialog);
    }
    {
        CStartupDialog dialog(*app->GetOptions(), 0, parent);
        checkDialog(dialog);
    }
    {
        platform::WindowListDialog dialog(frame().findChild<QMdiArea*>(), parent);
        checkDialog(dialog);
    }
    {
        CProgressDlg dialog;
        ASSERT_TRUE(dialog.Create(parent));
        add(testsupport::windowLetterClashes(&dialog));
    }
    EXPECT_TRUE(clashes.empty()) << testsupport::findingLines(clashes);
}

} // namespace
