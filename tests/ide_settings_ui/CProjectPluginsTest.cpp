// The Visual Plugins page and the Add Visual Plugin dialog, driven as a user drives them,
// over the test plug-in library registered in a classes hive of their own.
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/CProjectSettings.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/ui/CProjectPages.h"
#include "ide/settings/ui/CAddVisualPluginDlg.h"
#include "ide/settings/ui/CProjectPlugins.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "tests/common/TestPlugins.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_settings/ProjectTestSupport.h"
#include "tests/ide_settings_ui/KitOptions.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <functional>

using namespace ide;

using Lines = std::vector<std::string>;

namespace {

// Runs act on the Add Visual Plugin dialog as soon as it shows (its exec() runs meanwhile).
void whenDialogShows(std::function<void(CAddVisualPluginDlg&)> act)
{
    // The zero-delay timer fires inside the nested event loop that the dialog's exec() runs during
    // the click. If the active modal widget is not yet an Add Visual Plugin dialog, the handler
    // posts itself again, so it polls once per pass of the event loop until the dialog is up.
    QTimer::singleShot(0, [act] {
        if (auto* dialog = qobject_cast<CAddVisualPluginDlg*>(QApplication::activeModalWidget())) {
            act(*dialog);
            return;
        }
        // The lambda holds act by value, so each new timer gets its own copy of the action.
        whenDialogShows(act); // not shown yet
    });
}

// Selects the item of that text and presses OK.
void pick(CAddVisualPluginDlg& dialog, const std::string& name)
{
    // The name must match exactly one row; an absent or repeated name fails here. ASSERT_EQ
    // returns from pick only, not from the test, and the dialog is then neither given a selection
    // nor accepted.
    const auto found = dialog.List()->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    dialog.List()->setCurrentItem(found.front());
    // accept() goes through the dialog's own OK handling. That handling can raise a message box
    // and keep the dialog open instead of closing it, as TheDialogListsClassNamesAndWantsOneChosen
    // shows.
    dialog.accept();
}

// Collects the item texts from the top row to the bottom, so a comparison also checks the list's
// order.
Lines shown(const QListWidget* list)
{
    Lines out;
    for (int row = 0; row < list->count(); ++row)
        out.push_back(list->item(row)->text().toStdString());
    return out;
}

// The members are built in the order they are declared: the Qt application exists before any
// widget, and the hives exist before the constructor body calls hives.dir(). Besides the test
// plug-ins, two more classes are registered. One names a program under LocalServer32, and the
// other names a library file that was never created. The destructor reloads the registry so that
// the next test starts without these keys.
class CProjectPluginsTest : public ::testing::Test {
protected:
    CProjectPluginsTest()
    {
        platform::reloadRegistry();
        testsupport::registerTestPlugins();
        testsupport::registerPluginClass("Other.Program", "{11111111-2222-3333-4444-555555555555}",
                                         "/usr/bin/true -s", "LocalServer32");
        testsupport::registerPluginClass("Broken.Library", "{11111111-2222-3333-4444-555555555556}",
                                         hives.dir().file("missing.so"));
        page.show();
    }
    ~CProjectPluginsTest() override { platform::reloadRegistry(); }

    // Clicks Add Plugin and picks the name in the dialog.
    void add(const std::string& name)
    {
        // The handler must be armed before the click, because mouseClick does not return until the
        // modal dialog's exec() has ended.
        whenDialogShows([name](CAddVisualPluginDlg& dialog) { pick(dialog, name); });
        QTest::mouseClick(page.AddButton(), Qt::LeftButton);
    }

    QApplication& qt = testsupport::qtApp();
    testsupport::ScopedHives hives;
    platform::MessageBoxAnswerer boxes;
    CProjectSettings settings;
    CProjectPlugins page;
};

// All the cases run in order on one page, so each case sees what the earlier ones added. The last
// Recorder is refused only because the first one was accepted. Dual is refused because the
// settings already hold it in other letters, so the duplicate check ignores case.
TEST_F(CProjectPluginsTest, APluginIsAddedOnlyWhenItsClassOffersTheThreeMethods)
{
    struct Case {
        const char* name;
        const char* message; // "" when the plug-in is added
    };
    const Case cases[] = {
        {"TestPlugins.Recorder", ""},
        {"TestPlugins.Dual", "You can not add plugin twice!"}, // listed in other letter case
        {"TestPlugins.LacksEnd", "This plugin does not support necessary functions."},
        {"TestPlugins.ZeroId", "This plugin does not support necessary functions."},
        {"Broken.Library", "This plugin does not support necessary functions."},
        {"Other.Program", "Invalid plugin name!"},
        {"TestPlugins.Recorder", "You can not add plugin twice!"},
    };
    // Both names are already in the settings when the page loads, which is what the Dual case runs
    // into.
    settings.visualPlugins = {"Kept.Before", "testplugins.DUAL"};
    page.SetSettings(&settings);
    Lines expected{"Kept.Before", "testplugins.DUAL"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes raised so far are counted so that the slice taken below holds only the boxes
        // raised by this one add.
        const size_t before = boxes.texts().size();
        add(c.name);
        const Lines texts = boxes.texts();
        const Lines added(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
        // An empty message string has a null first character, which marks a case where the plug-in
        // is accepted.
        if (*c.message) {
            EXPECT_EQ(added, Lines{c.message});
        } else {
            EXPECT_EQ(added, Lines{});
            expected.push_back(c.name);
        }
        // An accepted name is appended at the end of Plugins(), after the two that were loaded. A
        // refused name leaves both the list and the row count as they were.
        EXPECT_EQ(page.Plugins(), expected);
        EXPECT_EQ(page.List()->count(), static_cast<int>(expected.size()));
    }
    EXPECT_TRUE(page.IsModified());
    // The page keeps its own copy of the list: settings are written only by ApplySettings, which
    // also clears the modified flag.
    EXPECT_EQ(settings.visualPlugins, (Lines{"Kept.Before", "testplugins.DUAL"})); // nothing before Apply
    page.ApplySettings();
    EXPECT_EQ(settings.visualPlugins, (Lines{"Kept.Before", "testplugins.DUAL", "TestPlugins.Recorder"}));
    EXPECT_FALSE(page.IsModified());
}

// Of the six extra class keys, only Kit.Leds.1 is listed. The keys starting with ".", "*", "{" or
// a digit, and the one without a dot, are left out. The fixture's classes appear with it, sorted.
TEST_F(CProjectPluginsTest, TheDialogListsClassNamesAndWantsOneChosen)
{
    for (const char* key : {".prj", "*", "{6B1D0C4E}.x", "1Two.Three", "NoPoint", "Kit.Leds.1"})
        ASSERT_TRUE(platform::RegKey::create(platform::Hive::ClassesRoot, key));
    CAddVisualPluginDlg dialog;
    EXPECT_EQ(shown(dialog.List()),
              (Lines{"Broken.Library", "Kit.Leds.1", "Other.Program", "TestPlugins.Dual", "TestPlugins.LacksEnd",
                     "TestPlugins.Recorder", "TestPlugins.ZeroId"}));

    dialog.show();
    // OK with no row selected raises the box and leaves the dialog open. The result keeps its
    // default, Rejected, until reject() closes the dialog.
    dialog.accept();
    EXPECT_EQ(boxes.texts(), Lines{"Please select a class."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.reject();

    // Cancel in the dialog changes nothing on the page.
    page.SetSettings(&settings);
    // The settings start with no plug-ins, so after Cancel the page is still empty and unmodified.
    whenDialogShows([](CAddVisualPluginDlg& d) { d.reject(); });
    QTest::mouseClick(page.AddButton(), Qt::LeftButton);
    EXPECT_EQ(page.Plugins(), Lines{});
    EXPECT_FALSE(page.IsModified());
}

TEST_F(CProjectPluginsTest, DeletingAPluginRemovesEveryEntryOfItsNameFromListAndPage)
{
    // Two of the entries differ only in case, so the page sorts them without regard to case. The
    // order between B.One and b.one is not fixed, which is why the texts are folded to lower case
    // before they are compared.
    settings.visualPlugins = {"B.One", "A.Two", "b.one", "C.Three"};
    page.SetSettings(&settings);
    Lines folded = shown(page.List()); // sorted without regard to case
    for (std::string& name : folded)
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(folded, (Lines{"a.two", "b.one", "b.one", "c.three"}));

    // Delete with no current item does nothing and does not mark the page modified.
    QTest::mouseClick(page.DeleteButton(), Qt::LeftButton); // nothing selected
    EXPECT_EQ(page.Plugins().size(), 4u);
    EXPECT_FALSE(page.IsModified());

    // Only the lower-case entry is selected, yet the checks below expect both spellings to be gone
    // from the list and from Plugins(). The remaining entries keep their original case.
    page.List()->setCurrentItem(page.List()->findItems(QStringLiteral("b.one"), Qt::MatchExactly).front());
    QTest::mouseClick(page.DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(shown(page.List()), (Lines{"A.Two", "C.Three"}));
    EXPECT_EQ(page.Plugins(), (Lines{"A.Two", "C.Three"}));
    EXPECT_TRUE(page.IsModified());
    page.ApplySettings();
    EXPECT_EQ(settings.visualPlugins, (Lines{"A.Two", "C.Three"}));
}

TEST_F(CProjectPluginsTest, OkOnTheSheetWritesThePluginsLinesIntoTheProjectFile)
{
    RegisterIdeStrings();
    // The hive is switched to the kit's machine hive and the registry reloaded, so LoadKitOptions
    // reads the kit's records.
    hives.useKitMachineHive();
    platform::reloadRegistry();
    std::unique_ptr<COptions> options = LoadKitOptions();
    FakeProjectHost host;
    host.options = options.get();
    // The example project is copied into the temporary directory so that Apply rewrites a copy,
    // not the kit's own file.
    testsupport::copyKitExample("blinky", hives.dir().path() / "blinky");
    const std::string path = hives.dir().file("blinky/blinky.prj");
    CProject project;
    // Open returns 0 when it succeeds, which is what this assertion expects.
    ASSERT_EQ(project.Open(path), 0);

    CProjectPages sheet(project, *options, KitSimDevices());
    ASSERT_EQ(sheet.Tabs()->tabText(CProjectPages::kPluginsPage), QStringLiteral("Visual Plugins"));
    sheet.show();
    sheet.Tabs()->setCurrentIndex(CProjectPages::kPluginsPage);
    auto* plugins = static_cast<CProjectPlugins*>(sheet.Page(CProjectPages::kPluginsPage));
    // Apply stays disabled until a page reports a change. The add turns it on, and a successful
    // Apply turns it off again.
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    whenDialogShows([](CAddVisualPluginDlg& dialog) { pick(dialog, "TestPlugins.Recorder"); });
    QTest::mouseClick(plugins->AddButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    const std::string text = testsupport::readFile(path);
    // The plug-in block is expected as the file's last lines, with CRLF line ends and no trailing
    // line break after the entry.
    const std::string last = "\r\n# Project plugins\r\n#\r\nVISUAL_PLUGIN=TestPlugins.Recorder";
    EXPECT_TRUE(text.ends_with(last)) << text;
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    // The file was already written by Apply; reject() only closes the sheet.
    sheet.reject();
}

} // namespace
