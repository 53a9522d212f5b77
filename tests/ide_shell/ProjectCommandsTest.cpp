// Working with projects on the real frame, as a user does: the welcome dialog opens an
// example that F7 builds, a new SDCC project for the 8051 simulator gets its chip and its
// first source, outside files are added (copied and in place), disabled and removed in the
// workspace tree, the recent list reopens a project, Close All asks for a modified document
// and Save All writes them all; a lone C file given to `ide` is wrapped and built, and one that
// a project in its folder lists opens that project and builds, its whole output in the pane.
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/settings/ProjectFile.h"
#include "ide/settings/ui/CAddFileQuestionDlg.h"
#include "ide/settings/ui/CCreateFileOptionsDlg.h"
#include "ide/settings/ui/CExistingProjectDlg.h"
#include "ide/settings/ui/CEnvListCtrl.h"
#include "ide/settings/ui/CNewFileDialog.h"
#include "ide/settings/ui/CNewProjectDlg.h"
#include "ide/settings/ui/CProjectEnv.h"
#include "ide/settings/ui/CProjectGeneral.h"
#include "ide/settings/ui/CProjectPages.h"
#include "ide/settings/ui/CStartupDialog.h"
#include "ide/settings/ui/CToolkitEnvDlg.h"
#include "ide/settings/ui/CTreeViewFile.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/settings/CRecentProjectList.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocumentView.h"
#include "tests/common/MenuLetters.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/DialogDriving.h"
#include "tests/ide_shell/IdeFrameTest.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QListWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

using namespace ide;

namespace fs = std::filesystem;

namespace {

// Fixture for the project tests: each test starts its own frame with start(), pointed at a
// temporary kit folder, and gets a temporary home so that the user's copies of examples land there
// and not in the real home directory.
class ProjectCommandsTest : public IdeFrameTest {
protected:
    // Copies four kit examples into the temporary folder before any frame starts; start() makes
    // that folder the application's root, so these copies are the examples the dialogs list.
    ProjectCommandsTest()
    {
        for (const char* example : {"blinky", "ports", "serial", "arm-blinky"})
            testsupport::copyKitExample(example, dir.path() / "examples" / example);
    }
    // The application of the build tree, its examples those of the temporary folder.
    void start(std::vector<std::string> arguments)
    {
        // The callback runs on the new application before the tests use it; options set here are
        // what the frame sees when it shows its first window.
        StartFrame(arguments, {1280, 800}, [this](CIdeApp& a) {
            a.GetOptions()->RootDir = dir.str();
            // Every debugger entry whose library is the bare name "sim51" is rewritten to the
            // simulator library of the build tree; entries with other names are left as they are.
            for (DebuggerOptions& d : a.GetOptions()->debuggers)
                if (d.debuggerLib == "sim51")
                    d.debuggerLib = (testsupport::binaryDir() / "bin" / "libsim51.so").string();
        });
    }
    // Reaches the workspace tree through a qobject_cast and dereferences the result, so it relies
    // on the frame's workspace tree being a CTreeViewFile.
    CTreeViewFile& tree() { return *qobject_cast<CTreeViewFile*>(frame().WorkspaceTree()); }
    CProject& project() { return *app->GetCurrentProject(); }
    // Flattens the tree into text: the root's caption first, then one row per child in tree order,
    // with " (disabled)" added to each child that shows the disabled image, as in "util.c
    // (disabled)".
    QStringList treeRows()
    {
        QStringList rows;
        // With no top-level item the list stays empty; only the root's direct children are read,
        // never deeper levels.
        if (QTreeWidgetItem* root = tree().topLevelItem(0)) {
            rows << root->text(0);
            for (int i = 0; i < root->childCount(); ++i)
                rows << root->child(i)->text(0) + (root->child(i)->data(0, CTreeViewFile::kImageRole).toInt() ==
                                                           CTreeViewFile::kDisabledImage
                                                       ? QStringLiteral(" (disabled)")
                                                       : QString());
        }
        return rows;
    }
    // Makes the child whose text matches the current item of the tree; if several match, the last
    // one wins, and if none match or there is no root, the current item stays as it was.
    void selectEntry(const QString& text)
    {
        QTreeWidgetItem* root = tree().topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->text(0) == text)
                tree().setCurrentItem(root->child(i));
    }
    CSourceDoc* activeDoc() { return app->GetActiveSourceDoc(); }
    // The user's copy of a file of the kit's examples, made in the user's home.
    std::string userExample(const std::string& name) const { return home.file("Tessaly/examples/" + name); }
    // Builds with F7 and reports only whether the hex file exists afterwards, so a hex file left
    // by an earlier build would also count as built.
    bool built(const std::string& hex)
    {
        // A dialog that just closed may have left the frame inactive; the user clicks it.
        frame().activateWindow();
        // The key press goes to the active window; if the frame never becomes active the
        // expectation fails but the key is still pressed.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
        press(Qt::Key_F7);
        return fs::exists(hex);
    }
    static std::string projectText(const std::string& path) { return testsupport::readFile(path); }
    // findText gives -1 for a name the combo box does not hold, and setCurrentIndex(-1) then
    // leaves no toolkit chosen.
    static void pickToolkit(QComboBox* list, const char* name) { list->setCurrentIndex(list->findText(QString::fromLatin1(name))); }

    // Declared before homeVariable so that HOME is set from a folder that already exists; the
    // environment variable is restored when the fixture ends.
    testsupport::TempDir home;
    testsupport::ScopedEnv homeVariable{"HOME", home.str()};
};

// The welcome dialog opens the user's copy of the serial example; a build, a double click in the
// tree and Close Project then follow on that project.
TEST_F(ProjectCommandsTest, TheWelcomeDialogOpensTheUsersCopyOfAnExampleThatF7BuildsAndCloseProjectDropsIt)
{
    // The user has edited their copy of blinky before: it stays as it is.
    home.write("Tessaly/examples/blinky/blinky.c", "/* mine */\n");
    // No arguments: the frame starts with no project, so the tree has only its unnamed root.
    start({});
    EXPECT_EQ(treeRows(), QStringList{QStringLiteral("Project Files")});
    // The handler is set up before ShowStartupDialog because that call waits inside the modal
    // dialog until the handler ends it.
    whenShown<CStartupDialog>([](CStartupDialog& d) {
        d.OpenExampleButton()->setChecked(true);
        pickToolkit(d.ToolkitList(), "SDCC 8051");
        // Finds the serial row by its text and makes it current, then clicks its centre as a user
        // would; unticking the startup box is checked later as ShowStartupDialog becoming 0.
        for (int i = 0; i < d.ExampleList()->topLevelItemCount(); ++i)
            if (d.ExampleList()->topLevelItem(i)->text(0) == QStringLiteral("serial"))
                d.ExampleList()->setCurrentItem(d.ExampleList()->topLevelItem(i));
        QTreeWidgetItem* serial = d.ExampleList()->currentItem();
        QTest::mouseClick(d.ExampleList()->viewport(), Qt::LeftButton, {}, d.ExampleList()->visualItemRect(serial).center());
        d.ShowAtStartupBox()->setChecked(false);
        d.accept();
    });
    app->ShowStartupDialog();
    settle();
    ASSERT_TRUE(project().IsNamed());
    EXPECT_EQ(project().GetProjectName(), "serial");
    EXPECT_EQ(app->GetOptions()->ShowStartupDialog, 0);
    EXPECT_EQ(treeRows().front(), QStringLiteral("'serial' Project Files"));
    // At least the root and two rows, so the example brought more than one file into the tree.
    EXPECT_GE(treeRows().size(), 3);
    EXPECT_EQ(project().GetProjectFilePath(), userExample("serial/serial.prj"));
    EXPECT_TRUE(built(userExample("serial/serial.hex")));
    EXPECT_FALSE(frame().GetBuildOutput()->HasErrors());
    // The kit's copy is as it shipped; the user's records point at their copies.
    EXPECT_FALSE(fs::exists(dir.file("examples/serial/serial.hex")));
    EXPECT_EQ(testsupport::readFile(dir.file("examples/serial/main.c")), testsupport::readFile(userExample("serial/main.c")));
    EXPECT_EQ(testsupport::readFile(userExample("blinky/blinky.c")), "/* mine */\n");
    // The user hive records examplesPath as the home's example folder, quoted as a registry string
    // value.
    EXPECT_NE(testsupport::readFile(hives.user()).find("\"examplesPath\"=\"" + home.file("Tessaly/examples") + "\""),
              std::string::npos);

    // The tree opens a source on a double click; the window is photographed with it.
    QTreeWidgetItem* main = nullptr;
    // Looks for main.c among the root's children; main stays null when the example has none, which
    // the next assertion reports.
    for (int i = 0; i < tree().topLevelItem(0)->childCount(); ++i)
        if (tree().topLevelItem(0)->child(i)->text(0) == QStringLiteral("main.c"))
            main = tree().topLevelItem(0)->child(i);
    ASSERT_NE(main, nullptr);
    // Scrolled into view first so that the double click lands on the row's visible rectangle.
    tree().scrollToItem(main);
    QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, tree().visualItemRect(main).center());
    settle();
    ASSERT_NE(activeDoc(), nullptr);
    EXPECT_EQ(activeDoc()->GetPathName(), userExample("serial/main.c"));
    // The picture is saved in the build directory; the save must succeed, but its contents are not
    // compared with anything.
    EXPECT_TRUE(frame().grab().save(QString::fromStdString((testsupport::binaryDir() / "ide-project-tree.png").string()), "PNG"));

    // Only the project's own source is open: Close Project asks nothing and closes it.
    platform::MessageBoxAnswerer answers;
    run(cmd::CLOSE_PROJECT);
    EXPECT_TRUE(answers.texts().empty()) << ::testing::PrintToString(answers.texts());
    EXPECT_FALSE(project().IsNamed());
    EXPECT_EQ(app->CountOpenDocuments(), 0);
    EXPECT_EQ(treeRows(), QStringList{QStringLiteral("Project Files")});
    frame().Router().updateAll();
    // Actions are refreshed first so that the enabled state read here follows the closed project.
    EXPECT_FALSE(frame().Router().action(cmd::CLOSE_PROJECT)->isEnabled());
}

// Project > Open Example Project driven with the keys only: Tab into the list, Down, Return
// opens the example the Down key highlighted.
TEST_F(ProjectCommandsTest, OpenExampleProjectOpensTheExampleHighlightedWithTheKeys)
{
    // Drives Open Example Project with keys only; the example list must hold blinky, ports and
    // serial, and the second row is the one opened.
    start({});
    QStringList listed;
    QString highlighted;
    whenShown<CStartupDialog>([&](CStartupDialog& d) {
        pickToolkit(d.ToolkitList(), "SDCC 8051");
        d.ToolkitList()->setFocus();
        // Focus starts on the toolkit list: Tab moves it to the example list and Down moves the
        // highlight from blinky to ports.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        for (int i = 0; i < d.ExampleList()->topLevelItemCount(); ++i)
            listed << d.ExampleList()->topLevelItem(i)->text(0);
        // Reads the highlight only when the current row is also selected, so a current but
        // unselected row leaves highlighted empty and the check below fails.
        if (QTreeWidgetItem* row = d.ExampleList()->currentItem(); row && row->isSelected())
            highlighted = row->text(0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // If Return did not close the dialog, the test records a failure and rejects it so that
        // run() can return.
        if (d.isVisible()) {
            ADD_FAILURE() << "Return left the dialog open";
            d.reject();
        }
    });
    run(cmd::OPEN_EXAMPLE_PROJECT);
    // arm-blinky was copied into the kit folder but is not listed for the SDCC 8051 toolkit.
    ASSERT_EQ(listed, (QStringList{QStringLiteral("blinky"), QStringLiteral("ports"), QStringLiteral("serial")}));
    ASSERT_EQ(highlighted, QStringLiteral("ports"));
    ASSERT_TRUE(project().IsNamed());
    EXPECT_EQ(project().GetProjectFilePath(), userExample("ports/ports.prj"));
    EXPECT_EQ(treeRows().front(), QStringLiteral("'ports' Project Files"));
}

// Add Files takes every name typed, also one the chosen filter hides; a name that names no file,
// or a file the project has already, is refused with a message naming it.
TEST_F(ProjectCommandsTest, AddFilesAddsEveryNameTypedOrRefusesItByName)
{
    start({});
    // OpenProject returns 1 when the project opened; y.c, x.asm and w.c are written into its
    // folder afterwards, none of them yet in the project.
    ASSERT_EQ(app->OpenProject(dir.file("examples/blinky/blinky.prj")), 1);
    settle();
    const std::string c = dir.write("examples/blinky/y.c", "int y;\n");
    dir.write("examples/blinky/x.asm", "; x\n");
    dir.write("examples/blinky/w.c", "int w;\n");
    // Each round: the names typed in turn (the dialog stays open after a refusal), and what
    // the boxes said.
    struct Round {
        std::vector<const char*> typed;
        std::vector<std::string> said;
    } rounds[] = {
        {{"\"y.c\" \"x.asm\""}, {}},
        {{"\"w.c\" \"z.c\"", "w"}, {"z.c\nFile not found.\nPlease verify the correct file name was given."}},
        {{"\"y.c\""}, {c + "\nDuplicate files are not allowed inside the same project."}},
    };
    for (const Round& round : rounds) {
        // A new recorder each round, so each round's messages are compared on their own.
        platform::MessageBoxAnswerer answers;
        bool stayedOpen = true;
        whenShown<QFileDialog>([&](QFileDialog& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(d.selectedNameFilter(), QStringLiteral("C files (*.c)"));
            for (const char* typed : round.typed) {
                // Checked before each name is typed: if an earlier name closed the dialog, the
                // later name would be typed into a hidden dialog.
                if (!d.isVisible())
                    stayedOpen = false;
                retype(box, typed);
                QTest::keyClick(box, Qt::Key_Return);
            }
            if (d.isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                d.reject();
            }
        });
        // The command waits in the modal file dialog until the handler ends it, then the messages
        // of this round are compared.
        run(cmd::ADD_FILES);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(answers.texts(), round.said);
    }
    // The last three rows are the added files, in the order in which they were added.
    EXPECT_EQ(treeRows().mid(treeRows().size() - 3), (QStringList{QStringLiteral("y.c"), QStringLiteral("x.asm"), QStringLiteral("w.c")}));
    const std::string text = projectText(dir.file("examples/blinky/blinky.prj"));
    // Each added file appears in the project file as a SOURCE line relative to the project's
    // folder.
    for (const char* line : {"SOURCE=./y.c", "SOURCE=./x.asm", "SOURCE=./w.c"})
        EXPECT_NE(text.find(line), std::string::npos) << line << '\n' << text;
}

// Ctrl+click takes the highlight off the current entry of the tree: with no entry selected,
// Delete removes nothing and the menu key shows no menu.
TEST_F(ProjectCommandsTest, TheTreeWithNoEntryHighlightedRemovesNothingAndShowsNoMenu)
{
    // With no entry selected, Delete and the context menu must leave the tree and the project file
    // untouched; Space then selects the entry again and Delete removes it.
    start({});
    const std::string prj = dir.file("examples/blinky/blinky.prj");
    ASSERT_EQ(app->OpenProject(prj), 1);
    settle();
    const QStringList rows = treeRows();
    ASSERT_TRUE(rows.contains(QStringLiteral("delay.c"))) << rows.join(", ").toStdString();
    const std::string before = projectText(prj);
    selectEntry(QStringLiteral("delay.c"));
    tree().setFocus();
    // A Ctrl+click on the current entry removes its selection while it stays current, which the
    // next assertion checks.
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, Qt::ControlModifier, tree().visualItemRect(tree().currentItem()).center());
    ASSERT_TRUE(tree().selectedItems().isEmpty());
    QTest::keyClick(&tree(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(treeRows(), rows);
    EXPECT_EQ(projectText(prj), before);
    // ShowContextMenu is called with (-1, -1) as for the menu key; a null LastMenu means no menu
    // was built.
    tree().ShowContextMenu(QPoint(-1, -1));
    EXPECT_EQ(tree().LastMenu(), nullptr);

    // Space highlights it again: Delete removes it.
    QTest::keyClick(&tree(), Qt::Key_Space);
    QTest::keyClick(&tree(), Qt::Key_Delete);
    settle();
    EXPECT_FALSE(treeRows().contains(QStringLiteral("delay.c")));
    // The removed entry is gone both from the tree and from the text of the project file.
    EXPECT_EQ(projectText(prj).find("delay.c"), std::string::npos);
}

// A new SDCC project gets its simulator, chip and first source; outside files are added, one
// copied and one in place; an entry is disabled, another removed, and the project reopens from the
// recent list.
TEST_F(ProjectCommandsTest, ANewSdccProjectGetsItsChipItsSourceAndOutsideFilesThenReopensFromTheRecentList)
{
    start({});
    const std::string folder = dir.file("work/demo");
    // The only queued answer is Yes, for the question whether the missing project folder should be
    // created.
    platform::MessageBoxAnswerer answers({platform::IDYES});
    whenShown<CNewProjectDlg>([&](CNewProjectDlg& d) {
        retype(d.NameEdit(), "demo");
        retype(d.LocationEdit(), folder);
        pickToolkit(d.ToolkitList(), "SDCC 8051");
        QTest::keyClick(&d, Qt::Key_Return);
    });
    whenShown<CCreateFileOptionsDlg>([](CCreateFileOptionsDlg& d) {
        // Every first-file choice must show the caption "main" once its mnemonic mark is taken
        // away.
        for (QRadioButton* choice : d.Choices())
            EXPECT_EQ(testsupport::shownText(choice->text()), QStringLiteral("main"));
        // The second choice is picked; the project's source then appears as demo.c, as the checks
        // below show.
        d.Choices().at(1)->setChecked(true); // main.asm, main.c
        d.accept();
    });
    run(cmd::NEW_PROJECT);
    ASSERT_TRUE(project().IsNamed()) << ::testing::PrintToString(answers.texts());
    const std::string prj = folder + "/demo.prj";
    const std::string text = projectText(prj);
    // The project file names the simulator, chip and manufacturer that a new SDCC 8051 project
    // gets by default.
    EXPECT_NE(text.find("DEBUGGER=Tessaly 8051 Simulator"), std::string::npos) << text;
    EXPECT_NE(text.find("CHIP_ID=8051"), std::string::npos) << text;
    EXPECT_NE(text.find("MANUFACTURER_ID=Generic"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(folder + "/demo.c"));
    ASSERT_NE(activeDoc(), nullptr);
    EXPECT_EQ(activeDoc()->GetPathName(), folder + "/demo.c");
    EXPECT_EQ(treeRows(), (QStringList{QStringLiteral("'demo' Project Files"), QStringLiteral("demo.c")}));

    // Two files from outside: one copied into the project folder, one used where it is.
    const std::string copied = dir.write("lib/util.c", "int util(void) { return 1; }\n");
    const std::string inPlace = dir.write("lib/extra.c", "int extra(void) { return 2; }\n");
    // Accepting the question as it stands copies the file into the project folder, as the check
    // for util.c below shows.
    whenShown<CAddFileQuestionDlg>([](CAddFileQuestionDlg& d) { d.accept(); });
    app->AddFileToProject(copied);
    whenShown<CAddFileQuestionDlg>([](CAddFileQuestionDlg& d) {
        d.UseOriginalButton()->setChecked(true);
        d.accept();
    });
    app->AddFileToProject(inPlace);
    EXPECT_TRUE(fs::exists(folder + "/util.c"));
    EXPECT_EQ(treeRows(), (QStringList{QStringLiteral("'demo' Project Files"), QStringLiteral("demo.c"), QStringLiteral("util.c"),
                                       QStringLiteral("extra.c")}));
    // Items count from 0 in the order demo.c, util.c, extra.c, so item 2 is extra.c, whose
    // recorded path is still its place outside the project.
    EXPECT_EQ(project().GetItemPath(2), inPlace);

    // A copy that fails says why.
    answers.answer(platform::IDOK);
    whenShown<CAddFileQuestionDlg>([](CAddFileQuestionDlg& d) { d.accept(); });
    app->AddFileToProject(dir.file("lib/gone.c"));
    ASSERT_FALSE(answers.texts().empty());
    // The last message must hold the system's text for a missing file, so the reason for the
    // failure is passed on to the user.
    EXPECT_NE(answers.texts().back().find("No such file or directory"), std::string::npos) << answers.texts().back();

    // Disable util.c from its context menu, then remove extra.c with the Delete key.
    selectEntry(QStringLiteral("util.c"));
    tree().ShowContextMenu(QPoint(-1, -1));
    ASSERT_NE(tree().LastMenu(), nullptr);
    QAction* enable = nullptr;
    // The enable entry is found by its data value rather than by its text; for an enabled item its
    // text reads Dis&able Item.
    for (QAction* a : tree().LastMenu()->actions())
        if (a->data().toUInt() == CTreeViewFile::kEnable)
            enable = a;
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable->text(), QStringLiteral("Dis&able Item"));
    // The menu is closed before its action is triggered, so no open popup stays behind while the
    // action runs.
    tree().LastMenu()->close();
    enable->trigger();
    // A disabled source is stored with a leading minus sign before SOURCE.
    EXPECT_NE(projectText(prj).find("-SOURCE=./util.c"), std::string::npos) << projectText(prj);
    selectEntry(QStringLiteral("extra.c"));
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_Delete);
    EXPECT_EQ(treeRows(),
              (QStringList{QStringLiteral("'demo' Project Files"), QStringLiteral("demo.c"), QStringLiteral("util.c (disabled)")}));
    EXPECT_EQ(projectText(prj).find("extra.c"), std::string::npos);
    // Removing extra.c from the project leaves the file itself on disk.
    EXPECT_TRUE(fs::exists(inPlace)); // the file itself stays

    // Closed and reopened through the recent list.
    run(cmd::CLOSE_PROJECT);
    EXPECT_FALSE(project().IsNamed());
    ASSERT_FALSE(app->GetRecentProjects()->Entries().empty());
    EXPECT_EQ(app->GetRecentProjects()->Entries().front(), prj);
    // The menu is popped up so that its entries are refreshed before the first entry is read; it
    // must be visible and carry the mnemonic "&1 ".
    frame().RecentProjectsMenu()->popup(QPoint(0, 0));
    settle();
    QAction* first = frame().Router().action(cmd::RECENT_PROJECT_FIRST);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->text().startsWith(QStringLiteral("&1 ")));
    frame().RecentProjectsMenu()->close();
    first->trigger();
    settle();
    ASSERT_TRUE(project().IsNamed());
    EXPECT_EQ(project().GetProjectFilePath(), prj);
    // After reopening from the recent list, the tree again shows the root, demo.c and the disabled
    // util.c.
    EXPECT_EQ(treeRows().size(), 3);
}

// What a new user meets first: New Project starts with the kit's 8051 toolkit, a name that
// is no file name is refused before any folder is made, the first-file choice shows its
// whole caption, and File > New offers the assembler file the toolkit names.
TEST_F(ProjectCommandsTest, ANewProjectStartsWithSdccRefusesANameWithASlashAndOffersAnAssemblerFile)
{
    // The dialog must start on SDCC 8051, refuse "sub/demo" and keep focus on the name box; the
    // answers queued are OK for that refusal and Yes for creating the folder.
    start({});
    const std::string folder = dir.file("work/new");
    platform::MessageBoxAnswerer answers({platform::IDOK, platform::IDYES});
    bool stayedOpen = false;
    whenShown<CNewProjectDlg>([&](CNewProjectDlg& d) {
        EXPECT_EQ(d.ToolkitList()->currentText(), QStringLiteral("SDCC 8051"));
        retype(d.NameEdit(), "sub/demo");
        retype(d.LocationEdit(), folder);
        QTest::keyClick(&d, Qt::Key_Return);
        // True only if Return left the dialog open, focus returned to the name box, and no "work"
        // folder was made for the refused name.
        stayedOpen = d.isVisible() && d.NameEdit()->hasFocus() && !fs::exists(dir.file("work"));
        retype(d.NameEdit(), "demo");
        QTest::keyClick(&d, Qt::Key_Return);
    });
    QString caption;
    int captionRoom = 0;
    whenShown<CCreateFileOptionsDlg>([&](CCreateFileOptionsDlg& d) {
        caption = d.windowTitle();
        QFont bold = d.font();
        bold.setBold(true);
        // The caption's width in a bold copy of the dialog's font is subtracted from the dialog's
        // width; a dialog 400 pixels wide with a caption of 250 pixels gives 150, which passes the
        // check for 100 below.
        captionRoom = d.width() - QFontMetrics(bold).horizontalAdvance(caption);
        d.Choices().at(1)->setChecked(true); // main.asm, main.c
        d.accept();
    });
    run(cmd::NEW_PROJECT);
    EXPECT_TRUE(stayedOpen);
    ASSERT_GE(answers.texts().size(), 2u);
    EXPECT_EQ(answers.texts()[0], "A project name cannot hold \"/\": it names one file in the location's folder.");
    EXPECT_EQ(answers.texts()[1], "Directory does not exist. Do you want to create it ?");
    ASSERT_TRUE(project().IsNamed());
    EXPECT_TRUE(fs::exists(folder + "/demo.prj"));
    EXPECT_EQ(project().GetToolkitName(), "SDCC 8051");
    // The caption, in a bold title font, leaves room for a title bar's icon and buttons.
    EXPECT_EQ(caption, QStringLiteral("Create new file"));
    EXPECT_GE(captionRoom, 100);

    QStringList offered;
    // Only the type names that File > New lists are read; rejecting the dialog creates no file.
    whenShown<CNewFileDialog>([&](CNewFileDialog& d) {
        for (int i = 0; i < d.TypeList()->count(); ++i)
            offered << d.TypeList()->item(i)->text();
        d.reject();
    });
    run(cmd::FILE_NEW);
    EXPECT_TRUE(offered.contains(QStringLiteral("Assembler"))) << offered.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("C Source")));
}

// Return in the Toolkit Environment dialog's boxes sets the typed entry; the dialog stays.
TEST_F(ProjectCommandsTest, ReturnInTheToolkitEnvironmentBoxesSetsTheEntry)
{
    const std::string prj = dir.file("examples/blinky/blinky.prj");
    // The project is opened from the command line; the environment entries are then typed into the
    // nested dialog of the project settings.
    start({prj});
    QStringList rows;
    bool stayedOpen = false;
    whenShown<CProjectPages>([&](CProjectPages& sheet) {
        sheet.Tabs()->setCurrentIndex(CProjectPages::kEnvironmentPage);
        // Set up inside the sheet's handler, before the Properties action that opens the nested
        // dialog runs, because that action waits inside it.
        whenShown<CToolkitEnvDlg>([&](CToolkitEnvDlg& d) {
            // Value first, then name: Return in the name box sets FROM_NAME=1; the second entry is
            // set by Enter on the keypad from the value box.
            retype(d.ValueEdit(), "1");
            retype(d.VariableEdit(), "FROM_NAME");
            QTest::keyClick(d.VariableEdit(), Qt::Key_Return);
            retype(d.VariableEdit(), "FROM_VALUE");
            retype(d.ValueEdit(), "2");
            QTest::keyClick(d.ValueEdit(), Qt::Key_Enter);
            stayedOpen = d.isVisible();
            for (int i = 0; i < d.List()->topLevelItemCount(); ++i)
                rows << d.List()->topLevelItem(i)->text(0) + QLatin1Char('=') + d.List()->topLevelItem(i)->text(1);
            d.accept();
        });
        static_cast<CProjectEnv*>(sheet.Page(CProjectPages::kEnvironmentPage))->PropertiesAction()->trigger();
        // Return on the sheet once the nested dialog has closed; the saved project file is then
        // checked for the last entry.
        QTest::keyClick(&sheet, Qt::Key_Return);
    });
    run(cmd::PROJECT_SETTINGS);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(rows.contains(QStringLiteral("FROM_NAME=1"))) << rows.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("FROM_VALUE=2"))) << rows.join(QLatin1Char(' ')).toStdString();
    // Toolkit environment entries are stored as CRLF-terminated lines of the form TOOLKIT
    // ENV=NAME=VALUE.
    EXPECT_NE(projectText(prj).find("\r\nTOOLKIT ENV=FROM_VALUE=2\r\n"), std::string::npos) << projectText(prj);
}

TEST_F(ProjectCommandsTest, CloseAllAsksForAModifiedDocumentAndSaveAllWritesThemAll)
{
    start({dir.file("examples/blinky/blinky.prj")});
    for (const char* file : {"blinky.c", "delay.c"})
        ASSERT_NE(app->GetDocManager()->OpenDocumentFile(dir.file(std::string("examples/blinky/") + file)), nullptr);
    settle();
    ASSERT_EQ(app->CountOpenDocuments(), 2);
    // Both documents typed into, each in its own window.
    auto edit = [](platform::Document* doc, const char* text) {
        int line = 0, column = 0;
        static_cast<CSourceDoc*>(doc)->GetTextBuffer().InsertText(nullptr, 0, 0, text, line, column);
    };
    // CollectDocuments(false) gives every open document and CollectDocuments(true) only the
    // modified ones, as the counts before and after Save All show.
    for (platform::Document* doc : app->CollectDocuments(false))
        edit(doc, "/*x*/");
    ASSERT_EQ(app->CollectDocuments(true).size(), 2u);
    run(cmd::SAVE_ALL);
    EXPECT_TRUE(app->CollectDocuments(true).empty());
    for (const char* file : {"blinky.c", "delay.c"})
        EXPECT_NE(testsupport::readFile(dir.file(std::string("examples/blinky/") + file)).find("/*x*/"), std::string::npos) << file;

    // One modified again: Close All asks for it alone; No closes both without saving it.
    edit(app->CollectDocuments(false).front(), "zz");
    const std::string path = app->CollectDocuments(true).front()->GetPathName();
    // No is queued for the single save question: both windows close and the file keeps only the
    // text saved earlier.
    platform::MessageBoxAnswerer answers({platform::IDNO});
    run(cmd::CLOSE_ALL);
    EXPECT_EQ(answers.texts(), std::vector<std::string>{"Save changes to " + fs::path(path).filename().string() + "?"});
    EXPECT_EQ(app->CountOpenDocuments(), 0);
    EXPECT_EQ(testsupport::readFile(path).find("zz"), std::string::npos);
    frame().Router().updateAll();
    EXPECT_FALSE(frame().Router().action(cmd::CLOSE_ALL)->isEnabled());
}

TEST_F(ProjectCommandsTest, ALoneCFileIsWrappedInANewProjectThatF7BuildsWithSdcc)
{
    // The lone file includes the 8051 header, so the build needs the SDCC toolkit that is picked
    // below.
    const std::string source = dir.write("lone/blink.c", "#include <8051.h>\nvoid main(void) { for (;;) P1 ^= 1; }\n");
    start({source});
    EXPECT_FALSE(project().IsNamed());
    ASSERT_NE(activeDoc(), nullptr);
    EXPECT_EQ(activeDoc()->GetPathName(), source);
    // Yes to a default project; the dialog starts in the file's folder; no template file.
    platform::MessageBoxAnswerer answers({platform::IDYES});
    whenShown<CNewProjectDlg>([&](CNewProjectDlg& d) {
        EXPECT_EQ(d.LocationEdit()->text().toStdString(), dir.file("lone"));
        retype(d.NameEdit(), "lone");
        pickToolkit(d.ToolkitList(), "SDCC 8051");
        d.accept();
    });
    whenShown<CCreateFileOptionsDlg>([](CCreateFileOptionsDlg& d) { d.reject(); });
    // The F7 inside built() starts the wrapping, so both handlers and the answer are queued before
    // it is called.
    EXPECT_TRUE(built(dir.file("lone/lone.hex"))) << ::testing::PrintToString(answers.texts());
    ASSERT_TRUE(project().IsNamed());
    // One item, the lone file itself at its original path: no copy and no template were added.
    ASSERT_EQ(project().GetItemCount(), 1u);
    EXPECT_EQ(project().GetItemPath(0), source);
    EXPECT_FALSE(frame().GetBuildOutput()->HasErrors());
}

// A build that begins by opening the project that lists the lone file: the old project's
// panes are cleared before the build writes, so the pane keeps all the build wrote.
TEST_F(ProjectCommandsTest, ABuildThatOpensTheProjectListingTheLoneFileKeepsAllItsOutput)
{
    // Each case starts a fresh frame on delay.c of its own copy of blinky and checks, in order,
    // the pieces of the rows the build pane must hold; Ctrl+F7 compiles the one file, F7 builds
    // the whole project.
    struct {
        const char* name;
        Qt::KeyboardModifiers keys;
        bool broken;
        std::vector<std::string> rows; // pieces of the rows, in order
    } cases[] = {
        {"Ctrl+F7 on a clean source", Qt::ControlModifier, false, {"Compiling ", "delay.c..."}},
        {"Ctrl+F7 on a source with an error", Qt::ControlModifier, true, {"Compiling ", "delay.c...", "delay.c:", "error"}},
        {"F7", Qt::NoModifier, false,
         {"Compiling ", "blinky.c...", "Compiling ", "delay.c...", "Assembling ", "led.asm...", "Linking "}},
    };
    // Numbers the cases so each copies blinky into its own case folder, leaving no output of an
    // earlier case behind.
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.path() / ("case" + std::to_string(run++)) / "odd";
        testsupport::copyKitExample("blinky", folder);
        const std::string source = (folder / "delay.c").string();
        if (c.broken)
            testsupport::writeFile(source, testsupport::readFile(source) + "int broken = ;\n");
        start({source});
        ASSERT_FALSE(project().IsNamed());
        platform::MessageBoxAnswerer answers({platform::IDYES});
        // The first project listed for the file is opened, and the queued Yes answers any question
        // asked on the way.
        whenShown<CExistingProjectDlg>([](CExistingProjectDlg& d) {
            d.OpenExistingButton()->setChecked(true);
            d.List()->setCurrentRow(0);
            d.accept();
        });
        // Refreshes the actions' states before the shortcut is pressed on a frame with no project
        // yet.
        frame().Router().updateAll();
        QTest::keyClick(&frame(), Qt::Key_F7, c.keys);
        settle();
        ASSERT_TRUE(project().IsNamed()) << ::testing::PrintToString(answers.texts());
        EXPECT_EQ(project().GetProjectFilePath(), (folder / "blinky.prj").string());

        const CBuildOutput& pane = *frame().GetBuildOutput();
        std::vector<std::string> rows;
        for (int row = 0; row < pane.RowCount(); ++row)
            rows.push_back(pane.RowText(row));
        // Each piece is found in the rows after the one before it.
        std::string all;
        for (const std::string& row : rows)
            all += row + "\n";
        std::size_t at = 0;
        for (const std::string& piece : c.rows) {
            at = all.find(piece, at);
            ASSERT_NE(at, std::string::npos) << piece << " in:\n" << all;
            at += piece.size();
        }
        EXPECT_EQ(pane.HasErrors(), c.broken) << all;
        // The frame and application are torn down by hand so the next case can call start() again;
        // the fixture's own teardown still runs at the end.
        TearDown();
        window.reset();
        app.reset();
    }
}

TEST_F(ProjectCommandsTest, AProjectThatCannotBeMadeIsNoWrapAndNothingIsBuilt)
{
    const std::string source = dir.write("lone/blink.c", "void main(void) {}\n");
    // A folder where the project file should go: the project cannot be written.
    fs::create_directories(dir.file("lone/lone.prj"));
    start({source});
    // Two Yes answers are queued for the questions asked before the creation fails.
    platform::MessageBoxAnswerer answers({platform::IDYES, platform::IDYES});
    whenShown<CNewProjectDlg>([&](CNewProjectDlg& d) {
        retype(d.NameEdit(), "lone");
        pickToolkit(d.ToolkitList(), "SDCC 8051");
        d.accept();
    });
    EXPECT_FALSE(built(dir.file("lone/lone.hex")));
    EXPECT_FALSE(project().IsNamed());
    const std::vector<std::string> texts = answers.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "The project was not created."), texts.end())
        << ::testing::PrintToString(texts);
    // No object file was written, so the compiler never ran on the lone file.
    EXPECT_FALSE(fs::exists(dir.file("lone/blink.rel")));
}

TEST_F(ProjectCommandsTest, ProjectSettingsGiveTheToolkitsProgramsAnEnvironmentThatTheBuildUses)
{
    const std::string prj = dir.file("examples/blinky/blinky.prj");
    start({prj});
    ASSERT_TRUE(project().IsNamed());
    // Sets a toolkit environment variable whose value holds {TOOLKITDIR} and a pre-build command
    // that prints it; the sheet is accepted with Return.
    whenShown<CProjectPages>([](CProjectPages& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Project Settings"));
        sheet.Tabs()->setCurrentIndex(CProjectPages::kEnvironmentPage);
        whenShown<CToolkitEnvDlg>([](CToolkitEnvDlg& d) {
            retype(d.VariableEdit(), "TESSALY_GREETING");
            retype(d.ValueEdit(), "hello from {TOOLKITDIR}");
            QTest::mouseClick(d.SetButton(), Qt::LeftButton);
            d.accept();
        });
        static_cast<CProjectEnv*>(sheet.Page(CProjectPages::kEnvironmentPage))->PropertiesAction()->trigger();
        sheet.Tabs()->setCurrentIndex(CProjectPages::kPreBuildPage);
        // The pre-build command box is found by its object name on the pre-build page.
        retype(sheet.Page(CProjectPages::kPreBuildPage)->findChild<QLineEdit*>(QStringLiteral("1075")),
             "printenv TESSALY_GREETING");
        QTest::keyClick(&sheet, Qt::Key_Return);
    });
    run(cmd::PROJECT_SETTINGS);
    const std::string text = projectText(prj);
    // The placeholder is stored as typed; it is replaced only when the build runs, as the output
    // row below shows.
    EXPECT_NE(text.find("\r\nTOOLKIT ENV=TESSALY_GREETING=hello from {TOOLKITDIR}\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nPREBUILD COMMAND=printenv TESSALY_GREETING\r\n"), std::string::npos) << text;

    // The pre-build step, a program of its own, prints what the build set for it.
    ASSERT_TRUE(built(dir.file("examples/blinky/blinky.hex")));
    CBuildOutput& pane = *frame().GetBuildOutput();
    bool printed = false;
    // Looks through every row of the pane for the exact line the pre-build command printed.
    for (int row = 0; row < pane.RowCount(); ++row)
        printed = printed || pane.RowText(row) == "hello from /usr/bin";
    EXPECT_TRUE(printed);
    EXPECT_FALSE(pane.HasErrors());
}

TEST_F(ProjectCommandsTest, ADownloadWithoutALoaderOffersTheProjectSettings)
{
    const std::string prj = dir.file("examples/blinky/blinky.prj");
    start({prj});
    // Building first gives the download a hex file, so the missing loader is the only thing left
    // to ask about.
    ASSERT_TRUE(built(dir.file("examples/blinky/blinky.hex")));
    // Yes accepts the offer to pick a loader, which opens the settings sheet on its general page.
    platform::MessageBoxAnswerer answers({platform::IDYES});
    whenShown<CProjectPages>([](CProjectPages& sheet) {
        EXPECT_EQ(sheet.Tabs()->currentIndex(), CProjectPages::kGeneralPage);
        auto* general = static_cast<CProjectGeneral*>(sheet.Page(CProjectPages::kGeneralPage));
        // The loader name is typed into the editable combo box; Return saves it to the project and
        // its file.
        retype(general->LoaderList()->lineEdit(), "Bench Loader");
        QTest::keyClick(&sheet, Qt::Key_Return);
    });
    run(cmd::DOWNLOAD);
    ASSERT_FALSE(answers.texts().empty());
    EXPECT_EQ(answers.texts().front(), "No loader has been selected for this project.Do you want to select a loader now ?");
    EXPECT_EQ(project().GetLoaderName(), "Bench Loader");
    EXPECT_NE(projectText(prj).find("\r\nLOADER NAME=Bench Loader\r\n"), std::string::npos);
}

TEST_F(ProjectCommandsTest, DebuggingAProjectWithoutADebuggerOffersTheProjectSettings)
{
    const std::string prj = dir.file("examples/blinky/blinky.prj");
    std::string text = projectText(prj);
    // The length 31 is that of the text searched for, so the debugger value is emptied and the
    // rest of the file is kept.
    text.replace(text.find("DEBUGGER=Tessaly 8051 Simulator"), 31, "DEBUGGER=");
    testsupport::writeFile(prj, text);
    start({prj});
    ASSERT_EQ(project().GetDebuggerName(), "");
    platform::MessageBoxAnswerer answers;
    bool offered = false;
    // The settings sheet must be offered; it is rejected, so nothing is saved.
    whenShown<CProjectPages>([&offered](CProjectPages& sheet) {
        offered = true;
        sheet.reject();
    });
    run(cmd::GO);
    EXPECT_TRUE(offered);
    EXPECT_EQ(answers.texts(), std::vector<std::string>{"You need first to select debugger for the project."});
    // No debug session starts, and the project file keeps exactly the text written before the
    // start.
    EXPECT_EQ(app->GetDebugSession(), nullptr);
    EXPECT_EQ(projectText(prj), text);
}

} // namespace
