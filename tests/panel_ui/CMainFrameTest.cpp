// Brevik's main window as a user meets it: the kit's script opened with the kit's map, a
// value edited through the dialog with the mouse and keyboard and saved with Ctrl+S; the
// question on closing with unsaved changes; the look kept in the profile; where the file
// dialogs start; the About box.
#include "panel/ui/CMainFrame.h"

#include "panel/ui/CAboutDlg.h"
#include "panel/ui/CDlgProperties.h"
#include "panel/ui/CToolsView.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/MenuLetters.h"
#include "tests/panel_ui/BrevikTestSupport.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

#include <filesystem>

using namespace brevik;

using namespace brevik_test;
using testsupport::readFile;

namespace {

// This is the one profile every frame in these tests reads and writes, so a test that depends on
// an entry deletes or writes it first.
const platform::Profile& kProfile = brevikProfile();

class CMainFrameTest : public BrevikTest {
protected:
    // Returns a frame that is already shown, so key and mouse events reach it.
    static std::unique_ptr<CMainFrame> makeFrame() { return makeShownFrame(); }

    // Matches the whole icon text exactly and returns null when no icon carries it.
    static QListWidgetItem* itemNamed(CToolsView* view, const QString& name)
    {
        const auto found = view->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Double-clicks a section's icon and, in its dialog, types a value and clicks OK.
    static void editThroughDialog(CMainFrame& frame, const QString& section, const QString& label, const QString& value)
    {
        CToolsView* view = frame.view();
        QListWidgetItem* item = itemNamed(view, section);
        // A fatal assertion in this void helper returns only from the helper. The calling test
        // goes on and fails on its own checks.
        ASSERT_NE(item, nullptr);
        // The icons are laid out on the loop.
        platform::UiMessagePump::pumpUntil([&] { return !view->visualItemRect(item).isEmpty(); });
        // The centre is taken only after layout, because an item whose rect is still empty has no
        // point to click.
        const QPoint where = view->visualItemRect(item).center();
        // withModal is given the work to do inside the CDlgProperties dialog and the action that
        // opens it. The typing and the OK click happen while the dialog is running modally.
        withModal<CDlgProperties>(
            [&](CDlgProperties* dialog) {
                typeValue(dialog->grid(), label, value);
                QTest::mouseClick(dialog->buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            },
            [&] {
                // A double click is a click and a second press that the system reports as
                // a double click.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, where);
            });
    }

    // updateAll runs the command router's update pass first, so the enabled state read back
    // reflects the frame's current script and modified flag.
    static bool actionEnabled(CMainFrame& frame, unsigned id)
    {
        frame.router()->updateAll();
        return frame.router()->action(id)->isEnabled();
    }
};

TEST_F(CMainFrameTest, AnIpAddressEditedAndSavedChangesExactlyThatLine)
{
    auto frame = makeFrame();
    EXPECT_EQ(frame->windowTitle(), "Brevik");
    // Before any script is open, Save and Save As are both disabled.
    EXPECT_FALSE(actionEnabled(*frame, cmd::FILE_SAVE));
    EXPECT_FALSE(actionEnabled(*frame, cmd::FILE_SAVE_AS));

    ASSERT_TRUE(frame->view()->OpenScript(script));
    EXPECT_EQ(frame->windowTitle(), "Brevik: Editing board-env.sh");
    // One icon for each of the kit map's five sections.
    EXPECT_EQ(frame->view()->count(), 5);
    EXPECT_TRUE(actionEnabled(*frame, cmd::FILE_SAVE_AS));

    editThroughDialog(*frame, "Network", "IP address", "192.168.0.20");
    ASSERT_TRUE(frame->view()->modified());
    ASSERT_TRUE(actionEnabled(*frame, cmd::FILE_SAVE));
    // The edit has reached the view's modified state, but the file on disk is untouched until
    // Save.
    EXPECT_EQ(readFile(script), original);

    showActive(frame.get()); // the offscreen platform has no window manager to reactivate it
    // Ctrl+S goes through the frame's shortcut, the path a user takes, and clears the modified
    // flag once written.
    QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(frame->view()->modified());
    // Only the value's characters change; every other byte of the script stays.
    EXPECT_EQ(changedLines(original, readFile(script)),
              (std::map<size_t, std::string>{{8, "export IPADDR=192.168.0.20   # address of the board on the bench network"}}));
}

// LOG_LEVEL=2 on one line, "export LOG_LEVEL" on the next: the dialog shows the 2 the board
// gets; looking at it and saving writes nothing, and a new value is what the board then gets.
TEST_F(CMainFrameTest, AVariableSetBeforeItsExportShowsItsValueAndOnlyAChangeIsSaved)
{
    auto frame = makeFrame();
    ASSERT_TRUE(frame->view()->OpenScript(script));
    QString shown, notExported;
    CToolsView* view = frame->view();
    withModal<CDlgProperties>(
        [&](CDlgProperties* dialog) {
            // The rows are found by variable name here, not by a descriptive label.
            shown = PropertyGrid::value(dialog->grid()->findProperty(QStringLiteral("LOG_LEVEL"))).toString();
            notExported = PropertyGrid::value(dialog->grid()->findProperty(QStringLiteral("LD_LIBRARY_PATH"))).toString();
            // The dialog is rejected so that just looking at it leaves the view unmodified.
            dialog->reject();
        },
        [&] {
            // The Other settings icon is opened from the keyboard, with Return on the current
            // item, instead of a double click.
            QListWidgetItem* item = itemNamed(view, QStringLiteral("Other settings"));
            ASSERT_NE(item, nullptr);
            view->setCurrentItem(item);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Return);
        });
    EXPECT_EQ(shown, QStringLiteral("2"));
    // An empty string means the dialog offers no value for a variable the script never sets.
    EXPECT_EQ(notExported, QString()) << "no line sets it: the board's own value stands";
    // Typing the value already shown, 2, is expected to leave nothing to write.
    editThroughDialog(*frame, "Other settings", "LOG_LEVEL", "2");
    // The return value is ignored. The call runs only for the router update, so Ctrl+S meets
    // Save's current state.
    actionEnabled(*frame, cmd::FILE_SAVE);
    showActive(frame.get());
    QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(script), original) << "the same value typed again is no change";

    editThroughDialog(*frame, "Other settings", "LOG_LEVEL", "3");
    ASSERT_TRUE(frame->view()->modified());
    ASSERT_TRUE(actionEnabled(*frame, cmd::FILE_SAVE));
    showActive(frame.get());
    QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
    const std::map<size_t, std::string> changed = changedLines(original, readFile(script));
    // Exactly one line of the script changes. The original line one before that key must be the
    // bare assignment LOG_LEVEL=2, which ties the rewrite to the split assignment and export.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.begin()->second, "export LOG_LEVEL=3");
    EXPECT_EQ(linesOf(original).at(changed.begin()->first - 1), "LOG_LEVEL=2");
}

TEST_F(CMainFrameTest, AnIncorrectAddressIsRefusedAndNothingIsSaved)
{
    // The answerer is created before the frame and kept alive through the edit, so the refusal box
    // raised inside the dialog is recorded.
    platform::MessageBoxAnswerer boxes;
    auto frame = makeFrame();
    ASSERT_TRUE(frame->view()->OpenScript(script));
    editThroughDialog(*frame, "Network", "IP address", "192.168.1.300");
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"You entered incorrect IP address. Please correct them before close the window."});
    EXPECT_FALSE(frame->view()->modified());
    EXPECT_FALSE(actionEnabled(*frame, cmd::FILE_SAVE));
    // Save stays disabled after the refusal, so Ctrl+S writes nothing and the file still matches
    // the original.
    QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(script), original);
}

TEST_F(CMainFrameTest, ClosingWithUnsavedChangesAsks)
{
    struct Case {
        const char* what;
        std::vector<int> answers; // none: nobody attends
        bool spoilFile;           // the save will fail
        bool closes;
        // Whether the file gets the edited line.
        bool written;
        // How many message boxes are expected while closing.
        size_t boxes;
    };
    const Case cases[] = {
        {"unattended", {}, false, false, false, 0},
        {"cancel", {platform::IDCANCEL}, false, false, false, 1},
        {"no", {platform::IDNO}, false, true, false, 1},
        {"yes", {platform::IDYES}, false, true, true, 1},
        {"yes, but the save fails", {platform::IDYES}, true, false, false, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The script is restored before each case, since the yes case writes it and the failing
        // case deletes it.
        testsupport::writeFile(script, original);
        auto frame = makeFrame();
        ASSERT_TRUE(frame->view()->OpenScript(script));
        // Closing an unmodified frame asks nothing and succeeds. showActive then brings the same
        // frame back for the edit.
        EXPECT_TRUE(frame->close()); // nothing to ask about yet
        showActive(frame.get());
        editThroughDialog(*frame, "Serial console", "Baud rate", "9600");
        // Deleting the script makes the save after Yes fail, which shows a second box and keeps
        // the frame open and modified.
        if (k.spoilFile)
            std::filesystem::remove(script);

        std::optional<platform::MessageBoxAnswerer> boxes;
        // With no answers given, no answerer is installed. That unattended case expects close() to
        // return false with the frame still visible.
        if (!k.answers.empty())
            boxes.emplace(k.answers);
        EXPECT_EQ(frame->close(), k.closes);
        EXPECT_EQ(frame->isVisible(), !k.closes);
        if (boxes) {
            ASSERT_EQ(boxes->shown().size(), k.boxes);
            EXPECT_EQ(boxes->shown()[0].text, "Do you want save the changes?");
            EXPECT_EQ(boxes->shown()[0].caption, "Brevik");
            EXPECT_EQ(boxes->shown()[0].style, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
            if (k.boxes > 1) {
                // The writer's reason comes under the message.
                EXPECT_EQ(boxes->shown()[1].text.rfind("Cannot save changes to file\n" + script + "\n\nDestination file", 0), 0u)
                    << boxes->shown()[1].text;
            }
        }
        // The view stays modified unless the save actually wrote the file, including after Cancel,
        // No and a failed save.
        EXPECT_EQ(frame->view()->modified(), !k.written);
        if (!k.spoilFile) {
            EXPECT_EQ(changedLines(original, readFile(script)).size(), k.written ? 1u : 0u);
        }
    }
}

TEST_F(CMainFrameTest, TheLookIsKeptInTheProfile)
{
    struct Case {
        std::optional<int> stored;
        unsigned look;    // the look the frame starts in
        bool checked;     // its menu command is checked
    };
    // With nothing stored the frame starts in 214 and writes it back. A stored 300 is kept even
    // though no look command is checked for it.
    const Case cases[] = {{std::nullopt, 214, true}, {217, 217, true}, {210, 210, true}, {300, 300, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.look);
        // The entry is cleared before each case so a value written by the previous case cannot
        // leak in.
        kProfile.deleteEntry("Workspace", "ApplicationLook");
        if (k.stored)
            kProfile.writeInt("Workspace", "ApplicationLook", *k.stored);
        CMainFrame frame(kProfile, kitMap());
        EXPECT_EQ(frame.applicationLook(), k.look);
        frame.router()->updateAll();
        // Across the whole look command range, only the command equal to the current look may be
        // checked.
        for (unsigned id = cmd::APPLOOK_FIRST; id <= cmd::APPLOOK_LAST; ++id)
            EXPECT_EQ(frame.router()->action(id)->isChecked(), k.checked && id == k.look) << id;
        // Every case leaves the profile holding the look the frame started in, including the
        // default 214 when nothing was stored.
        EXPECT_EQ(kProfile.getInt("Workspace", "ApplicationLook", 0), static_cast<int>(k.look));
    }

    // Chosen in the menu, a look is there at the next start.
    {
        // This frame is destroyed at the end of the block before the next one is built. The choice
        // must therefore survive through the profile alone.
        CMainFrame frame(kProfile, kitMap());
        // Triggering the menu command switches the look, moves the check mark from 214 to 217 and
        // stores 217.
        frame.router()->action(217)->trigger();
        EXPECT_EQ(frame.applicationLook(), 217u);
        EXPECT_TRUE(frame.router()->action(217)->isChecked());
        EXPECT_FALSE(frame.router()->action(214)->isChecked());
    }
    CMainFrame restarted(kProfile, kitMap());
    EXPECT_EQ(restarted.applicationLook(), 217u);
    EXPECT_EQ(kProfile.getInt("Workspace", "ApplicationLook", 0), 217);
    const QString standard = QApplication::style()->name();
    // Switching to look 210 must change the application-wide Qt style away from the one in use
    // before the call.
    restarted.OnApplicationLook(210);
    EXPECT_NE(QApplication::style()->name(), standard);
}

TEST_F(CMainFrameTest, TheMenusCarryTheCommandsAndTheirShortcuts)
{
    auto frame = makeFrame();
    struct Case {
        unsigned id;
        const char* text;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        {cmd::FILE_OPEN, "&Open...\tCtrl+O", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {cmd::FILE_SAVE, "&Save\tCtrl+S", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {cmd::FILE_SAVE_AS, "Save &As...", QKeySequence()},
        {cmd::APP_EXIT, "E&xit\tCtrl+Q", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {cmd::VIEW_STATUS_BAR, "&Status Bar", QKeySequence()},
        {cmd::ABOUT, "&About Brevik...", QKeySequence()},
        {215, "&Blue Style", QKeySequence()},
    };
    for (const Case& k : cases) {
        QAction* a = frame->router()->action(k.id);
        ASSERT_NE(a, nullptr) << k.id;
        // Each action's text carries the menu mnemonic and, after a tab, the shortcut text. The
        // QAction shortcut itself is compared separately.
        EXPECT_EQ(a->text(), k.text);
        EXPECT_EQ(a->shortcut(), k.shortcut) << k.id;
    }
    // Triggering the status bar command hides the bar and unchecks the command.
    frame->router()->action(cmd::VIEW_STATUS_BAR)->trigger();
    EXPECT_TRUE(frame->statusBar()->isHidden());
    EXPECT_FALSE(frame->router()->action(cmd::VIEW_STATUS_BAR)->isChecked());
}

// The File menu has no New: Ctrl+N is nobody's key, and the open script with its unsaved
// changes stays as it is. Ctrl+Q quits after the question.
TEST_F(CMainFrameTest, CtrlNLeavesTheOpenScriptAsItIsAndCtrlQQuitsAfterTheQuestion)
{
    auto frame = makeFrame();
    ASSERT_TRUE(frame->view()->OpenScript(script));
    editThroughDialog(*frame, "Network", "IP address", "192.168.0.20");
    ASSERT_TRUE(frame->view()->modified());
    // The router has no action at all for FILE_NEW, and no item in the first menu's list mentions
    // New.
    EXPECT_EQ(frame->router()->action(cmd::FILE_NEW), nullptr);
    for (QAction* a : frame->menuBar()->actions().at(0)->menu()->actions())
        EXPECT_FALSE(a->text().contains(QStringLiteral("New"))) << a->text().toStdString();
    showActive(frame.get());
    {
        // The answerer would answer No if any question came up. The test expects none, proving
        // Ctrl+N does nothing.
        platform::MessageBoxAnswerer boxes({platform::IDNO});
        QTest::keyClick(frame.get(), Qt::Key_N, Qt::ControlModifier);
        // Ctrl+N is sent both to the frame and to the focused view, so neither route can reach a
        // New handler.
        QTest::keyClick(frame->view(), Qt::Key_N, Qt::ControlModifier);
        frame->router()->updateAll();
        EXPECT_TRUE(boxes.texts().empty()) << ::testing::PrintToString(boxes.texts());
        EXPECT_EQ(frame->view()->count(), 5);
        EXPECT_EQ(frame->view()->path(), script);
        EXPECT_TRUE(frame->view()->modified()) << "the changes are still there to save";
        EXPECT_EQ(frame->windowTitle(), "Brevik: Editing board-env.sh");
        EXPECT_TRUE(actionEnabled(*frame, cmd::FILE_SAVE));
        EXPECT_EQ(readFile(script), original);
    }
    {
        platform::MessageBoxAnswerer boxes({platform::IDNO});
        QTest::keyClick(frame.get(), Qt::Key_Q, Qt::ControlModifier);
        // Ctrl+Q asks the save question exactly once. Answering No closes the frame without
        // writing.
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Do you want save the changes?"});
    }
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(readFile(script), original) << "No writes nothing";
}

// Alt and a letter runs the one item of the open menu (or the one control of the dialog) that
// carries it: every item and labelled control has one and no two share one, with every menu
// and list filled (a script open, the whole recent-file list) and in every dialog the window
// opens.
TEST_F(CMainFrameTest, EveryMenuAndDialogGivesEachLetterToOneItem)
{
    auto frame = makeFrame();
    // Four copies plus the kit script make five opens, enough to fill the four-entry recent list
    // used in TheRecentFileListKeepsTheLastScriptsOpened.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(frame->view()->OpenScript(dir.write("s" + std::to_string(i) + ".sh", original)));
    ASSERT_TRUE(frame->view()->OpenScript(script));
    frame->router()->updateAll();
    // Findings from every check (clashing letters, items without a letter, menu-bar titles against
    // the window) are gathered into one list so a single failure reports them all.
    std::vector<std::string> clashes = testsupport::menuClashes(frame.get(), frame->menuBar());
    for (const std::string& c : testsupport::menuItemsWithoutLetters(frame.get(), frame->menuBar()))
        clashes.push_back(c);
    std::vector<testsupport::LetteredText> titles;
    for (QAction* a : frame->menuBar()->actions())
        titles.push_back({a->text(), QStringLiteral("menu bar")});
    for (const std::string& c : testsupport::windowLetterClashes(frame.get(), titles))
        clashes.push_back(c);

    // The check runs inside each modal dialog and then rejects it, so nothing is changed and the
    // next dialog can open.
    const auto check = [&](QDialog* dialog) {
        for (const std::string& c : testsupport::windowLetterClashes(dialog))
            clashes.push_back(c);
        for (const std::string& c : testsupport::controlsWithoutLetters(dialog))
            clashes.push_back(c);
        dialog->reject();
    };
    CToolsView* view = frame->view();
    ASSERT_EQ(view->count(), 5);
    // Every section's dialog is opened in turn by selecting its row and pressing Return.
    for (int row = 0; row < view->count(); ++row)
        withModal<CDlgProperties>(check, [&] {
            view->setCurrentRow(row);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Return);
        });
    withModal<CAboutDlg>(check, [&] { frame->router()->action(cmd::ABOUT)->trigger(); });
    EXPECT_TRUE(clashes.empty()) << testsupport::findingLines(clashes);
}

TEST_F(CMainFrameTest, TheRecentFileListKeepsTheLastScriptsOpened)
{
    std::vector<std::string> scripts;
    for (int i = 0; i < 5; ++i)
        scripts.push_back(dir.write("s" + std::to_string(i) + ".sh", original));
    {
        auto frame = makeFrame();
        // Empty, the list is one greyed entry.
        EXPECT_TRUE(frame->recentFileActions()[0]->isVisible());
        EXPECT_FALSE(frame->recentFileActions()[0]->isEnabled());
        EXPECT_EQ(frame->recentFileActions()[0]->text(), "&Recent File");
        EXPECT_FALSE(frame->recentFileActions()[1]->isVisible());
        // Opening s0 to s4 leaves four entries, s4, s3, s2, s1, with the oldest, s0, dropped.
        // Reopening s2 moves it to the top, giving s2, s4, s3, s1.
        for (const std::string& path : scripts)
            ASSERT_TRUE(frame->view()->OpenScript(path));
        ASSERT_TRUE(frame->view()->OpenScript(scripts[2])); // again: it moves to the top
        EXPECT_EQ(frame->recentFiles().files(),
                  (std::vector<std::string>{scripts[2], scripts[4], scripts[3], scripts[1]}));
        // Each entry is numbered with its own mnemonic and shows only the file name.
        EXPECT_EQ(frame->recentFileActions()[1]->text(), "&2 s4.sh");
    }
    // Kept in the profile for the next start; an entry opens its script.
    auto frame = makeFrame();
    // The new frame reads the list back from the profile, where File1 holds the most recent
    // script.
    ASSERT_EQ(frame->recentFiles().files().size(), 4u);
    EXPECT_EQ(kProfile.getString("Recent File List", "File1"), scripts[2]);
    EXPECT_TRUE(frame->recentFileActions()[3]->isEnabled());
    // Entry 3 is s1. Triggering it opens s1 and moves it to the front, giving s1, s2, s4, s3.
    frame->recentFileActions()[3]->trigger();
    EXPECT_EQ(frame->view()->path(), scripts[1]);
    EXPECT_EQ(frame->recentFiles().files().front(), scripts[1]);
    EXPECT_EQ(frame->view()->OpenFolder(), dir.path().string()) << "Open starts beside the script";

    // One that can no longer be read says why and leaves the list.
    std::filesystem::remove(scripts[4]);
    platform::MessageBoxAnswerer boxes;
    // Entry 2 is now the deleted s4. Its box names the full path, it leaves the list, the fourth
    // entry is hidden, and the view stays on s1.
    frame->recentFileActions()[2]->trigger();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Source file doesn't exists.\nFull Path: " + scripts[4]});
    EXPECT_EQ(frame->recentFiles().files(), (std::vector<std::string>{scripts[1], scripts[2], scripts[3]}));
    EXPECT_FALSE(frame->recentFileActions()[3]->isVisible());
    EXPECT_EQ(frame->view()->path(), scripts[1]);
}

// The file dialogs of an opened script start beside it, not in the folder the product names.
TEST_F(CMainFrameTest, TheFileDialogsOfAnOpenedScriptStartBesideIt)
{
    // The registry entry points the product's install path at a real folder. The dialogs must
    // still start in the script's folder.
    const std::string product = dir.file("product");
    std::filesystem::create_directories(product);
    platform::RegKey::create(platform::Hive::LocalMachine, "Software\\Quelmar Electronics\\Ferrolite")
        ->writeString("InstallPath", product);
    auto frame = makeFrame();
    ASSERT_TRUE(frame->view()->OpenScript(script));
    for (unsigned id : {cmd::FILE_OPEN, cmd::FILE_SAVE_AS}) {
        QString folder;
        withModal<QFileDialog>(
            [&](QFileDialog* dialog) {
                // The folder is read while the dialog is modal and the dialog is then rejected, so
                // neither Open nor Save As does anything.
                folder = dialog->directory().absolutePath();
                dialog->reject();
            },
            [&] {
                ASSERT_TRUE(actionEnabled(*frame, id));
                frame->router()->action(id)->trigger();
            });
        EXPECT_EQ(folder.toStdString(), dir.path().string()) << id;
    }
    EXPECT_EQ(readFile(script), original);
}

// Save As refuses a name in a folder that does not exist: the dialog says so and stays
// open, and nothing is written.
TEST_F(CMainFrameTest, SaveAsIntoAFolderThatDoesNotExistKeepsTheDialogOpen)
{
    auto frame = makeFrame();
    ASSERT_TRUE(frame->view()->OpenScript(script));
    platform::MessageBoxAnswerer boxes;
    bool openAfterRefusal = false;
    withModal<QFileDialog>(
        [&](QFileDialog* dialog) {
            // The widget-based QFileDialog names its file name field fileNameEdit, which is how
            // the test reaches it.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->selectAll();
            // The relative name is taken inside the dialog's starting folder, beside the script,
            // so the message names dir/nosuch.
            QTest::keyClicks(name, "nosuch/x");
            QTest::keyClick(name, Qt::Key_Return);
            // Visibility is read right after Return, while the modal loop is still running, to
            // show the refusal kept the dialog open.
            openAfterRefusal = dialog->isVisible();
        },
        [&] {
            ASSERT_TRUE(actionEnabled(*frame, cmd::FILE_SAVE_AS));
            frame->router()->action(cmd::FILE_SAVE_AS)->trigger();
        });
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{dir.file("nosuch") +
                                                      "\nPath does not exist.\nPlease verify the correct path was given."});
    // No folder was created, the view still edits the original path, and the script is unchanged.
    EXPECT_FALSE(std::filesystem::exists(dir.file("nosuch")));
    EXPECT_EQ(frame->view()->path(), script);
    EXPECT_EQ(readFile(script), original);
}

TEST_F(CMainFrameTest, TheAboutBoxNamesTheProgramVersionAndReleaseDate)
{
    auto frame = makeFrame();
    QStringList texts;
    QString caption;
    withModal<CAboutDlg>(
        [&](CAboutDlg* about) {
            caption = about->windowTitle();
            texts << about->nameText()->text() << about->versionText()->text() << about->releaseDateText()->text();
            // The link must carry a tooltip, whatever its text.
            EXPECT_FALSE(about->link()->toolTip().isEmpty());
        },
        [&] { frame->router()->action(cmd::ABOUT)->trigger(); });
    EXPECT_EQ(caption, "About Brevik");
    // The three labels are compared as whole strings, each caption joined to its value with no
    // space after the colon.
    EXPECT_EQ(texts, QStringList({"Brevik", "Version:1.01.012", "Release Date:23 February 2010"}));
}

} // namespace
