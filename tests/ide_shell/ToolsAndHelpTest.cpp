// The Tools and Help menus of the real frame: tools added and reordered in Customize Tools
// come back in that order after a restart and run their program with its arguments in its
// folder; Help items come from the machine hive within their ids; Help Topics opens the
// kit's help page in the HTML view; the ASCII chart and the About box open from the menus.
#include "ide/editor/html/CIdeHtmlView.h"
#include "ide/editor/html/HtmlViewEnvironment.h"
#include "ide/shell/tools/CAboutDlg.h"
#include "ide/shell/tools/CAsciiChartDlg.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/tools/CToolsDlg.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/DialogDriving.h"
#include "tests/ide_shell/KitHivesTest.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>

using namespace ide;

namespace fs = std::filesystem;

namespace {

class ToolsAndHelpTest : public KitHivesTest {
protected:
    ToolsAndHelpTest()
    {
        PrepareHtmlViewEnvironment();
    }
    // The window is destroyed before the app exits, so the frame never outlives the app it was
    // built on.
    ~ToolsAndHelpTest() override
    {
        window.reset();
        if (app)
            app->ExitInstance();
    }
    // A run of the program on the test's hives; the one before ends first.
    void start(const std::string& programFolder = (testsupport::binaryDir() / "bin").string())
    {
        // Any earlier frame is closed and its app exited before a new app starts on the same
        // hives, so a second start() acts like a program restart.
        if (window) {
            window->Frame().close();
            window.reset();
        }
        if (app)
            app->ExitInstance();
        app = std::make_unique<CIdeApp>(programFolder);
        // An empty argument list, so no file is opened at start.
        ASSERT_TRUE(app->InitInstance({}));
        window = std::make_unique<IdeMainWindow>(*app);
        ASSERT_TRUE(window->Create());
    }
    CMainFrame& frame() { return window->Frame(); }
    QMenu* topMenu(const char* title)
    {
        for (QAction* a : frame().menuBar()->actions())
            if (a->text() == QLatin1String(title))
                return a->menu();
        return nullptr;
    }
    // The texts of a menu, "-" for a separator; sub-menus by their titles.
    QStringList menuTexts(const char* title)
    {
        QStringList out;
        if (QMenu* m = topMenu(title))
            for (QAction* a : m->actions())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    void run(unsigned id)
    {
        // updateAll runs first so the enabled check sees the action's current state rather than a
        // stale one.
        frame().Router().updateAll();
        QAction* a = frame().Router().action(id);
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
        settle();
    }
    template <class T>
    static T* control(QWidget& d, const char* id)
    {
        // Controls are found by their object name, which is the dialog control id as text; a
        // missing one fails the test but still returns null.
        T* c = d.findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }

    // Declared first so the Qt application exists before any widget the tests create.
    QApplication& qt = testsupport::qtApp();
    platform::MessageBoxAnswerer unattended;
    std::unique_ptr<CIdeApp> app;
    std::unique_ptr<IdeMainWindow> window;
};

TEST_F(ToolsAndHelpTest, ToolsAddedAndReorderedComeBackAfterARestartAndRun)
{
    // A program whose path holds a blank: it writes its arguments and its folder to a file.
    const std::string script = dir.write("my tools/record.sh", "#!/bin/sh\n"
                                                              "out=\"$1\"; shift\n"
                                                              "for a in \"$@\"; do echo \"arg:$a\"; done > \"$out.part\"\n"
                                                              "echo \"cwd:$(pwd)\" >> \"$out.part\"\n"
                                                              "mv \"$out.part\" \"$out\"\n");
    // The script is made executable for its owner only, which is enough for the tool run by this
    // same process.
    fs::permissions(script, fs::perms::owner_all);
    const std::string work = dir.str() + "/work folder";
    fs::create_directories(work);
    const std::string record = dir.file("record.txt");

    start();
    // Before any tool is added, the menu ends with just the separator and "Add Tool...".
    EXPECT_EQ(menuTexts("&Tools").mid(menuTexts("&Tools").size() - 2), QStringList({"-", "A&dd Tool..."}));
    // The handler is registered before run(cmd::ADD_TOOL) opens the dialog, so it drives the
    // dialog as soon as it is shown.
    whenShown<CToolsDlg>([&](CToolsDlg& d) {
        struct {
            const char* name;
            std::string command, arg, folder;
        } tools[] = {
            {"Zebra", "/bin/true", "", ""},
            {"Record", script, "\"" + record + "\" one \"two words\"", work},
            {"alpha", "/bin/true", "", ""},
        };
        // Each tool's name, command, arguments and folder go into edits 1026 to 1029 in that
        // order, and then button 1136 is clicked, so the list fills as Zebra, Record, alpha.
        for (const auto& t : tools) {
            retype(control<QLineEdit>(d, "1026"), t.name);
            retype(control<QLineEdit>(d, "1027"), t.command);
            retype(control<QLineEdit>(d, "1028"), t.arg);
            retype(control<QLineEdit>(d, "1029"), t.folder);
            QTest::mouseClick(control<QPushButton>(d, "1136"), Qt::LeftButton);
        }
        // Record to the top, alpha above Zebra: Record, alpha, Zebra.
        QListWidget* list = control<QListWidget>(d, "1022");
        // Selecting row 1 (Record) and clicking 1149 gives Record, Zebra, alpha; then row 2
        // (alpha) and 1149 again gives Record, alpha, Zebra, so 1149 moves the selected row up by
        // one.
        list->setCurrentRow(1);
        QTest::mouseClick(control<QPushButton>(d, "1149"), Qt::LeftButton);
        list->setCurrentRow(2);
        QTest::mouseClick(control<QPushButton>(d, "1149"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    run(cmd::ADD_TOOL);
    // Each tool with a letter the menu's own items leave.
    const QStringList expected = {"-", "&Record", "a&lpha", "&Zebra", "-", "A&dd Tool..."};
    EXPECT_EQ(menuTexts("&Tools").mid(menuTexts("&Tools").size() - 6), expected);

    // The second start closes the first frame and app, so the three tools can come back only from
    // what the first run stored in the hives.
    start(); // a new frame on the same hives
    const QStringList tools = menuTexts("&Tools");
    EXPECT_EQ(tools.mid(tools.size() - 6), expected);
    QAction* first = frame().Router().action(cmd::USER_TOOL_FIRST);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("&Record"));
    // The menu shows what the tool runs: the path with its blank quoted.
    EXPECT_EQ(first->statusTip().toStdString(), "\"" + script + "\" \"" + record + "\" one \"two words\"");
    run(cmd::USER_TOOL_FIRST);
    // The tool runs on its own, so the test pumps until the record appears; the script writes to a
    // ".part" file and renames it, so the record is whole once it exists.
    platform::UiMessagePump::pumpUntil([&] { return fs::exists(record); });
    // The quoted "two words" reaches the script as one argument, and the cwd line shows the tool
    // ran in the chosen work folder.
    EXPECT_EQ(testsupport::readFile(record), "arg:one\narg:two words\ncwd:" + work + "\n");
}

TEST_F(ToolsAndHelpTest, HelpItemsComeFromTheMachineHiveWithinTheirIds)
{
    std::string hive = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quelmar Electronics\\Tessaly\\Help Menu Items]\n";
    // Sixty items, "item00" to "item59", and one without a command among them.
    for (int i = 0; i < 60; ++i) {
        char name[8];
        // "%02d" gives two-digit names, so the sixty keys run from item00 to item59.
        std::snprintf(name, sizeof name, "item%02d", i);
        hive += std::string("\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quelmar Electronics\\Tessaly\\Help Menu Items\\") + name +
                "]\n\"Caption\"=\"Caption " + name + "\"\n";
        // Only item01 gets no Command value, and the test expects it to be left out of the menu.
        if (i != 1)
            hive += std::string("\"Command\"=\"{ROOTDIR}/help/") + name + ".htm\"\n";
    }
    // The hive is written and the registry reloaded before start(), so the new app reads these
    // items when it starts.
    testsupport::writeFile(hives.machine(), hive);
    platform::reloadRegistry();
    start();
    // The number of help item ids caps the captions; with item01 skipped, item00 and item02 onward
    // fill it, and the expected last caption item51 means the later items get no id.
    const size_t room = cmd::HELP_ITEM_LAST - cmd::HELP_ITEM_FIRST + 1;
    ASSERT_EQ(app->GetToolsAndHelp().GetHelpMenuCaptions().size(), room);
    EXPECT_EQ(app->GetToolsAndHelp().GetHelpMenuCaptions()[0], "Caption item00");
    EXPECT_EQ(app->GetToolsAndHelp().GetHelpMenuCaptions()[1], "Caption item02"); // item01 has no command
    EXPECT_EQ(app->GetToolsAndHelp().GetHelpMenuCommands()[1], "{ROOTDIR}/help/item02.htm");
    const QStringList help = menuTexts("&Help");
    // The menu holds Help Topics and a separator, one entry per kept caption, then a separator and
    // About.
    EXPECT_EQ(help.size(), 2 + static_cast<int>(room) + 2);
    // Each caption takes a letter while its words leave one.
    EXPECT_EQ(help.mid(0, 4), QStringList({"&Help Topics", "-", "&Caption item00", "Caption &item02"}));
    // Index room + 1 is the last caption, since captions start at index 2.
    EXPECT_EQ(help.mid(static_cast<int>(room) + 1), QStringList({"Caption item51", "-", "&About Tessaly"}));
    EXPECT_EQ(frame().Router().action(cmd::HELP_ITEM_LAST)->text(), QStringLiteral("Caption item51"));
    EXPECT_EQ(help.back(), QStringLiteral("&About Tessaly"));
}

TEST_F(ToolsAndHelpTest, TheKitsHelpItemsAndPagesExist)
{
    start();
    ASSERT_FALSE(app->GetToolsAndHelp().GetHelpMenuCaptions().empty());
    const std::string root = (testsupport::sourceDir() / "kit").string();
    for (std::string command : app->GetToolsAndHelp().GetHelpMenuCommands()) {
        ASSERT_EQ(command.rfind("{ROOTDIR}", 0), 0u) << command;
        // The "{ROOTDIR}" prefix, 9 characters long, is swapped for the kit folder in the source
        // tree to find the page on disk.
        command.replace(0, 9, root);
        EXPECT_TRUE(fs::is_regular_file(command)) << command;
    }
    EXPECT_TRUE(fs::is_regular_file(app->GetToolsAndHelp().GetHelpPagePath()));
    // Every page's links to the kit's pages lead somewhere.
    const std::regex link("(?:href|src)=\"([^\"#:]+)[^\"]*\"");
    for (const auto& entry : fs::directory_iterator(testsupport::sourceDir() / "kit" / "help")) {
        if (entry.path().extension() != ".htm")
            continue;
        const std::string page = testsupport::readFile(entry.path().string());
        for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it)
            EXPECT_TRUE(fs::is_regular_file(entry.path().parent_path() / (*it)[1].str()))
                << entry.path().filename() << " links to " << (*it)[1];
    }
}

TEST_F(ToolsAndHelpTest, HelpTopicsOpensTheHelpPageInTheHtmlView)
{
    start();
    // The menu shows the item's key, F1 whatever keys the desktop's theme binds to help.
    EXPECT_EQ(frame().Router().action(cmd::HELP_TOPICS)->shortcut(), QKeySequence(Qt::Key_F1));
    run(cmd::HELP_TOPICS);
    QMdiSubWindow* sub = frame().MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* view = dynamic_cast<CIdeHtmlView*>(sub->widget());
    ASSERT_NE(view, nullptr);
    // The page loads asynchronously, so the test pumps until the view's title shows the help page
    // has loaded.
    platform::UiMessagePump::pumpUntil([&] { return view->title() == QStringLiteral("Tessaly Help"); });
    // With the document open, the About item still names the program.
    frame().Router().updateAll();
    // updateAll refreshes the actions' texts, which must not take the open HTML document's name.
    EXPECT_EQ(frame().Router().action(cmd::ABOUT)->text(), QStringLiteral("&About Tessaly"));
}

// A desktop with no program for ".htm" pages (no handler named for their type): the kit's
// Help items open in the program's own HTML view, and only a page that is not there is
// "File not found".
TEST_F(ToolsAndHelpTest, HelpItemsOpenTheKitsPagesInTheHtmlViewWhenTheDesktopHasNoProgramForThem)
{
    const testsupport::TempDir desktop;
    // Every XDG data and config path points at an empty folder and the current-desktop variable is
    // cleared, so the desktop offers no program for ".htm" pages.
    const testsupport::ScopedEnv dataHome("XDG_DATA_HOME", desktop.str()), dataDirs("XDG_DATA_DIRS", desktop.str()),
        configHome("XDG_CONFIG_HOME", desktop.str()), configDirs("XDG_CONFIG_DIRS", desktop.str()),
        session("XDG_CURRENT_DESKTOP", std::nullopt);
    start();
    const auto item = std::find(app->GetToolsAndHelp().GetHelpMenuCaptions().begin(), app->GetToolsAndHelp().GetHelpMenuCaptions().end(), "Serial Ports and Loaders");
    ASSERT_NE(item, app->GetToolsAndHelp().GetHelpMenuCaptions().end());
    // The help items' ids follow their caption order from HELP_ITEM_FIRST, so the caption's index
    // gives its command id.
    const unsigned id = cmd::HELP_ITEM_FIRST + static_cast<unsigned>(item - app->GetToolsAndHelp().GetHelpMenuCaptions().begin());
    platform::MessageBoxAnswerer answers;
    run(id);
    // No message box at all may appear while the page opens in the built-in view.
    EXPECT_EQ(answers.texts(), std::vector<std::string>{});
    QMdiSubWindow* sub = frame().MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* view = dynamic_cast<CIdeHtmlView*>(sub->widget());
    ASSERT_NE(view, nullptr);
    // "{ROOTDIR}" in the item's command resolves to the RootDir option.
    EXPECT_EQ(view->GetDocument()->GetPathName(), app->GetOptions()->RootDir + "/help/download.htm");

    std::vector<std::string> commands = app->GetToolsAndHelp().GetHelpMenuCommands();
    // Only this item's command is pointed at a page that does not exist, and SetHelpMenuItems
    // gives it to the app with the captions unchanged.
    commands[static_cast<size_t>(id - cmd::HELP_ITEM_FIRST)] = "{ROOTDIR}/help/gone.htm";
    app->GetToolsAndHelp().SetHelpMenuItems(app->GetToolsAndHelp().GetHelpMenuCaptions(), commands);
    run(id);
    // The missing page gives exactly one box, naming the path with "{ROOTDIR}" already resolved.
    EXPECT_EQ(answers.texts(), std::vector<std::string>{"File not found : " + app->GetOptions()->RootDir + "/help/gone.htm"});
}

TEST_F(ToolsAndHelpTest, WithoutTheHelpPageHelpTopicsIsDisabled)
{
    // An empty program folder holds no help page, which is what disables Help Topics.
    fs::create_directories(dir.path() / "bin");
    start(dir.file("bin"));
    // The enabled states are refreshed before the check.
    frame().Router().updateAll();
    EXPECT_FALSE(frame().Router().action(cmd::HELP_TOPICS)->isEnabled());
}

TEST_F(ToolsAndHelpTest, TheAsciiChartAndTheAboutBoxOpenFromTheirMenus)
{
    start();
    bool chartSeen = false;
    whenShown<CAsciiChartDlg>([&](CAsciiChartDlg& d) {
        // The chart must have 256 rows, and row 65 must show "A" in column 2, as ASCII code 65 is
        // A.
        chartSeen = d.Chart()->topLevelItemCount() == 256 && d.Chart()->topLevelItem(65)->text(2) == QStringLiteral("A");
        d.accept();
    });
    run(cmd::ASCII_CHART);
    EXPECT_TRUE(chartSeen);

    QStringList about;
    whenShown<CAboutDlg>([&](CAboutDlg& d) {
        about << d.windowTitle() << control<QLabel>(d, "1000")->text() << control<QLabel>(d, "1164")->text()
              << d.WebLink()->text() << d.MailLink()->text();
        d.accept();
    });
    run(cmd::ABOUT);
    ASSERT_EQ(about.size(), 5);
    EXPECT_EQ(about[0], QStringLiteral("About Tessaly"));
    EXPECT_EQ(about[1], QStringLiteral("Tessaly Version 2.22. Build: 378"));
    EXPECT_EQ(about[2].toStdString(), app->GetBranding().copyright);
    EXPECT_EQ(about[3].toStdString(),
              "<a href=\"" + app->GetBranding().webAddress + "\">Web: " + app->GetBranding().webAddress + "</a>");
    EXPECT_EQ(about[4].toStdString(),
              "<a href=\"mailto:" + app->GetBranding().emailAddress + "\">E-mail: " + app->GetBranding().emailAddress + "</a>");
}

TEST_F(ToolsAndHelpTest, ABrandedProgramShowsItsOwnNameTextsAndHelpItems)
{
    // The hive holds help items under two program keys; the branded program below lists only the
    // item under its own key.
    testsupport::writeFile(hives.machine(), "REGEDIT4\n\n"
                                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme Devices\\Widget\\Help Menu Items\\Guide]\n"
                                            "\"Caption\"=\"Widget Guide\"\n\"Command\"=\"{ROOTDIR}/guide.htm\"\n\n"
                                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quelmar Electronics\\Tessaly\\Help Menu Items\\Kit]\n"
                                            "\"Caption\"=\"Kit Guide\"\n\"Command\"=\"{ROOTDIR}/kit.htm\"\n");
    platform::reloadRegistry();
    // The program folder is a branded one, which changes the name shown in the About item, the
    // About box and the help items.
    start(std::string(TESSALY_BRANDING_DIR) + "/Full");
    EXPECT_EQ(app->GetToolsAndHelp().GetHelpMenuCaptions(), std::vector<std::string>{"Widget Guide"});
    EXPECT_EQ(frame().Router().action(cmd::ABOUT)->text(), QStringLiteral("&About Widget"));
    QStringList about;
    whenShown<CAboutDlg>([&](CAboutDlg& d) {
        about << d.windowTitle() << control<QLabel>(d, "1000")->text() << control<QLabel>(d, "1164")->text()
              << d.MailLink()->text();
        d.accept();
    });
    run(cmd::ABOUT);
    EXPECT_EQ(about, QStringList({"About Widget", "Widget Version 2.22. Build: 378", "Copyright (C) Acme Devices",
                                  "<a href=\"mailto:help@acme.example\">E-mail: help@acme.example</a>"}));
}

struct LinkCase {
    const char* name;
    const char* scheme;
    const char* address;
    const char* target;
};

// Tests AboutLinkTarget on its own, with no frame or app.
class AboutLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AboutLink, OpensTheAddressWithOneScheme)
{
    // The table shows the rule: a bare address gets the given scheme in front, while one that
    // already has a scheme is kept as it is, even https when http is given.
    EXPECT_EQ(AboutLinkTarget(GetParam().scheme, GetParam().address), GetParam().target);
}

const LinkCase kLinks[] = {
    {"bare_web", "http://", "www.quelmar.example", "http://www.quelmar.example"},
    {"web_with_scheme", "http://", "https://www.quelmar.example/tessaly", "https://www.quelmar.example/tessaly"},
    {"bare_mail", "mailto:", "help@acme.example", "mailto:help@acme.example"},
    {"mail_with_scheme", "mailto:", "mailto:help@acme.example", "mailto:help@acme.example"},
};

INSTANTIATE_TEST_SUITE_P(Links, AboutLink, ::testing::ValuesIn(kLinks), testsupport::CaseName{});

} // namespace
