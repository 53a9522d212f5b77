// The Project Settings sheet over the kit's blinky example in a temporary folder, driven as a
// user drives it: every page changed and OK writes exactly the new lines into the project
// file; a loader name is kept as typed; Cancel writes nothing; Apply writes at once and a
// later Cancel keeps it; an OK after an unrelated change keeps what this machine's lists
// cannot show.
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/ui/CAddVisualPluginDlg.h"
#include "ide/settings/ui/CProjectEnv.h"
#include "ide/settings/ui/CProjectGeneral.h"
#include "ide/settings/ui/CProjectOutput.h"
#include "ide/settings/ui/CProjectPages.h"
#include "ide/settings/ui/CProjectPlugins.h"
#include "ide/settings/ui/CProjectPropertyPage.h"
#include "ide/settings/ui/CToolkitEnvDlg.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "tests/common/TestPlugins.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_settings/ProjectTestSupport.h"
#include "tests/ide_settings_ui/KitOptions.h"
#include "tests/platform_ui/PasteText.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <map>

using namespace ide;

namespace {

// Splits at each CRLF and always appends the rest after the last one, so text ending in CRLF gives
// a final empty line: a CRLF b CRLF becomes a, b and an empty string. Before and after are split
// the same way, so comparing them lines up.
std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(bytes.substr(start));
    return lines;
}

using testsupport::whenShown;

using testsupport::longValue;

// Adds to the kit's options a debugger whose library path lies under a gone folder in the fresh
// temporary folder, and a loader named Tessaly HEX Loader, then copies blinky into the temporary
// folder; every test opens that copy.
class ProjectPagesTest : public ::testing::Test {
protected:
    ProjectPagesTest()
    {
        // The test plug-ins are registered before the options load; changeEveryPage later adds
        // TestPlugins.Recorder from the plug-in list.
        RegisterIdeStrings();
        hives.useKitMachineHive();
        platform::reloadRegistry();
        testsupport::registerTestPlugins();
        options = LoadKitOptions();
        // A second debugger whose library is not there.
        DebuggerOptions broken;
        broken.name = "Broken Simulator";
        broken.debuggerLib = dir.file("gone/libbroken.so");
        options->debuggers.push_back(broken);
        options->debuggerNames.push_back(broken.name);
        LoaderOptions loader;
        loader.name = "Tessaly HEX Loader";
        // A loader goes into both the name list and the loader list, which are kept side by side.
        options->userLoaderNames.push_back(loader.name);
        options->userLoaders.push_back(loader);
        host.options = options.get();
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        path = dir.file("blinky/blinky.prj");
    }
    ~ProjectPagesTest() override { platform::reloadRegistry(); }

    // Opens the project after the given lines were replaced (by key) in its file, and saves it
    // once, so that the file stands as the program writes it.
    void open(const std::map<std::string, std::string>& lines = {})
    {
        std::string text = testsupport::readFile(path);
        for (const auto& [key, value] : lines) {
            // A key is found only right after a newline, so the first line of the file cannot be
            // replaced.
            const std::size_t at = text.find("\n" + key);
            ASSERT_NE(at, std::string::npos) << key;
            // The replaced range runs from after the newline up to the next LF and a CR is written
            // back, so CRLF endings stay: for key CHIP_ID= and value 8052, whatever the line held
            // becomes CHIP_ID=8052 followed by CR LF.
            text.replace(at + 1, text.find('\n', at + 1) - at - 1, key + value + "\r");
        }
        testsupport::writeFile(path, text);
        // Opening and saving once makes before hold the program's own output, so later comparisons
        // show only what a test changed.
        ASSERT_EQ(project.Open(path), 0);
        ASSERT_EQ(project.Save(), 0);
        before = linesOf(testsupport::readFile(path));
    }
    // The lines the file had, with the lines of the given keys replaced, in their place.
    std::vector<std::string> beforeWith(const std::map<std::string, std::vector<std::string>>& changed) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : before) {
            // The key is the text up to and including the first equals sign; a line without one
            // gets an empty key, since npos plus one wraps to zero.
            const std::string key = line.substr(0, line.find('=') + 1);
            auto it = changed.find(key);
            // Comment lines stay even when their start matches a key; any other line whose key is
            // listed is replaced by the whole list, so LINK EXTENSION= mapped to two lines puts
            // both where the old one stood, and an empty list would drop the line.
            if (line.starts_with("#") || it == changed.end()) {
                lines.push_back(line);
                continue;
            }
            lines.insert(lines.end(), it->second.begin(), it->second.end());
        }
        return lines;
    }
    std::vector<std::string> after() const { return linesOf(testsupport::readFile(path)); }

    template <class T>
    static T* control(CProjectPages& sheet, int page, const char* id)
    {
        // Looked up on the given page by object name, because names such as 1126 and 1015 are used
        // on more than one page.
        T* c = sheet.Page(page)->findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    static void type(QLineEdit* edit, const std::string& text)
    {
        // Focus first, so a test can check which edit holds the focus, as the loader test does
        // before pressing Return.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    // Text put in the way a long value comes: over the whole edit, from the clipboard.
    static void paste(QLineEdit* edit, const std::string& text) { testsupport::pasteInto(edit, text); }
    // A click on the box's mark, where a click always lands on it.
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    static void choose(QComboBox* list, const char* text)
    {
        const int index = list->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << text;
        list->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so it is emitted by hand to reach the handlers connected to it.
        emit list->activated(index);
    }
    static void open(CProjectPages& sheet, int page)
    {
        // Switching the tab and processing events lets the newly shown page finish reacting before
        // the next step.
        sheet.Tabs()->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }
    // Adds an entry in the Toolkit Environment dialog of the Environment page and ends it
    // with OK.
    static void addEnvironmentEntry(CProjectPages& sheet, const std::string& name, const std::string& value)
    {
        open(sheet, CProjectPages::kEnvironmentPage);
        // The handler is registered before the action that opens the dialog; name and value are
        // captured by copy.
        whenShown<CToolkitEnvDlg>([=](CToolkitEnvDlg& d) {
            type(d.VariableEdit(), name);
            type(d.ValueEdit(), value);
            QTest::mouseClick(d.SetButton(), Qt::LeftButton);
            d.accept();
        });
        static_cast<CProjectEnv*>(sheet.Page(CProjectPages::kEnvironmentPage))->PropertiesAction()->trigger();
    }

    // Changes a field on every page, as the user would.
    static void changeEveryPage(CProjectPages& sheet)
    {
        using P = CProjectPages;
        auto* general = static_cast<CProjectGeneral*>(sheet.Page(P::kGeneralPage));
        open(sheet, P::kGeneralPage);
        for (const char* id : {"1085", "1086", "1088", "1126"})
            tick(control<QCheckBox>(sheet, P::kGeneralPage, id));
        // Typed into the loader combo's edit, not picked from its items, so the typed text is what
        // the sheet must keep.
        type(general->LoaderList()->lineEdit(), "Tessaly HEX Loader");
        choose(general->ChipList(), "8052");

        open(sheet, P::kDebuggerPage);
        for (const char* id : {"1126", "1159", "1160", "1161"})
            tick(control<QCheckBox>(sheet, P::kDebuggerPage, id));

        // Typed on the Environment page before it is opened; addEnvironmentEntry opens it next.
        type(control<QLineEdit>(sheet, P::kEnvironmentPage, "1015"), "/opt/sdcc/bin");
        addEnvironmentEntry(sheet, "SDCC_HOME", "{TOOLKITDIR}/..");

        open(sheet, P::kCompilerPage);
        type(control<QLineEdit>(sheet, P::kCompilerPage, "1071"), "sdcc -c {SOURCEFILE} ");
        type(control<QLineEdit>(sheet, P::kCompilerPage, "1072"), "sdas8051 -plosgff {SOURCEFILE}");
        type(control<QLineEdit>(sheet, P::kCompilerPage, "1073"), "a51");
        type(control<QLineEdit>(sheet, P::kCompilerPage, "1016"), "o");

        open(sheet, P::kLinkerPage);
        // Spaces around commands and list entries show what OK trims; the expected lines in the
        // first test say which are kept.
        type(control<QLineEdit>(sheet, P::kLinkerPage, "1077"), "  sdcc {OBJFILES}  ");
        type(control<QLineEdit>(sheet, P::kLinkerPage, "1108"), " lib, ,obj ,");

        open(sheet, P::kOutputPage);
        type(control<QLineEdit>(sheet, P::kOutputPage, "1015"), "out/blinky.ihx");
        type(control<QLineEdit>(sheet, P::kOutputPage, "1016"), "ihx");
        type(control<QLineEdit>(sheet, P::kOutputPage, "1074"), "packihx {TMPFILE}");

        open(sheet, P::kPreBuildPage);
        type(control<QLineEdit>(sheet, P::kPreBuildPage, "1075"), "  printenv SDCC_HOME  ");

        open(sheet, P::kPostBuildPage);
        type(control<QLineEdit>(sheet, P::kPostBuildPage, "1076"), " ls ");
        choose(control<QComboBox>(sheet, P::kPostBuildPage, "1165"), "ON SUCCESS");

        open(sheet, P::kPluginsPage);
        // Picks the recorder plug-in by exact name in the add dialog that the Add button click
        // below opens.
        whenShown<CAddVisualPluginDlg>([](CAddVisualPluginDlg& d) {
            const auto found = d.List()->findItems(QStringLiteral("TestPlugins.Recorder"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            d.List()->setCurrentItem(found.front());
            d.accept();
        });
        QTest::mouseClick(static_cast<CProjectPlugins*>(sheet.Page(P::kPluginsPage))->AddButton(), Qt::LeftButton);
    }

    QApplication& qt = testsupport::qtApp();
    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
    std::unique_ptr<COptions> options;
    FakeProjectHost host;
    platform::MessageBoxAnswerer unattended;
    CProject project;
    std::string path;
    std::vector<std::string> before;
};

TEST_F(ProjectPagesTest, EveryPageChangedAndOkWritesJustTheNewLines)
{
    open();
    CProjectPages sheet(project, *options, KitSimDevices());
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Project Settings"));
    // Nine tabs in a fixed order, whose titles are checked one by one.
    ASSERT_EQ(sheet.Tabs()->count(), 9);
    const char* titles[] = {"General", "Debugger", "Environment", "Compiler", "Linker",
                            "Output",  "Pre-Build", "Post-Build", "Visual Plugins"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(sheet.Tabs()->tabText(i), QString::fromLatin1(titles[i]));
    sheet.show();
    // Apply stays off until something changes and is on after the changes.
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    changeEveryPage(sheet);
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    // Return triggers the sheet's OK.
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(sheet.isVisible());

    // Traced from the changes: the linker and pre-build commands lose their outer spaces while the
    // compile and post-build commands keep them; the list of link extensions splits into lib and
    // obj, the empty part dropped, each on its own line; the new environment entry follows TOOLKIT
    // NAME; the eight ticks turn build off and the other seven flags on.
    std::vector<std::string> expected = beforeWith({
                           {"TOOLKIT DIR=", {"TOOLKIT DIR=/opt/sdcc/bin"}},
                           {"TOOLKIT NAME=", {"TOOLKIT NAME=SDCC 8051", "TOOLKIT ENV=SDCC_HOME={TOOLKITDIR}/.."}},
                           {"LOADER NAME=", {"LOADER NAME=Tessaly HEX Loader"}},
                           {"BUILD ENABLED=", {"BUILD ENABLED=NO"}},
                           {"DOWNLOAD ENABLED=", {"DOWNLOAD ENABLED=YES"}},
                           {"RUN MODE ENABLED=", {"RUN MODE ENABLED=YES"}},
                           {"PREBUILD COMMAND=", {"PREBUILD COMMAND=printenv SDCC_HOME"}},
                           {"POSTBUILD COMMAND=", {"POSTBUILD COMMAND= ls "}},
                           {"POSTBUILD ALWAYS EXECUTE=", {"POSTBUILD ALWAYS EXECUTE=ON SUCCESS"}},
                           {"COMPILE COMMAND=", {"COMPILE COMMAND=sdcc -c {SOURCEFILE} "}},
                           {"ASM COMMAND=", {"ASM COMMAND=sdas8051 -plosgff {SOURCEFILE}"}},
                           {"LINK COMMAND=", {"LINK COMMAND=sdcc {OBJFILES}"}},
                           {"LINK EXTENSION=", {"LINK EXTENSION=lib", "LINK EXTENSION=obj"}},
                           {"OUTPUT COMMAND=", {"OUTPUT COMMAND=packihx {TMPFILE}"}},
                           {"ASM EXTENSION=", {"ASM EXTENSION=a51"}},
                           {"OBJ EXTENSION=", {"OBJ EXTENSION=o"}},
                           {"OUTPUT FILE=", {"OUTPUT FILE=out/blinky.ihx"}},
                           {"OUTPUT EXTENSION=", {"OUTPUT EXTENSION=ihx"}},
                           {"CHIP_ID=", {"CHIP_ID=8052"}},
                           {"OPEN_LISTING=", {"OPEN_LISTING=YES"}},
                           {"SIMULATE_INTERRUPTS=", {"SIMULATE_INTERRUPTS=YES"}},
                           {"SIMULATE_TIMERS=", {"SIMULATE_TIMERS=YES"}},
                           {"SIMULATE_COMPORTS=", {"SIMULATE_COMPORTS=YES"}},
                           {"SIMULATE_PORTS_HW=", {"SIMULATE_PORTS_HW=YES"}},
                       });
    // The plug-ins come last.
    expected.push_back("VISUAL_PLUGIN=TestPlugins.Recorder");
    // The whole file is compared line by line, so any other line that changed would fail here.
    EXPECT_EQ(after(), expected);
    // The project in memory is what the file says.
    CProject reread;
    ASSERT_EQ(reread.Open(path), 0);
    // Reading the saved file gives the same environment the project held in memory after OK.
    EXPECT_EQ(reread.settings.toolkitEnv, project.settings.toolkitEnv);
    EXPECT_EQ(reread.chipId, "8052");
    EXPECT_EQ(project.chipId, "8052");
    // No message box came up during the whole session.
    EXPECT_TRUE(unattended.texts().empty()) << ::testing::PrintToString(unattended.texts());
}

// A loader name typed on the General page is the project's loader as typed, also when this
// machine lists only a longer name that begins with it.
TEST_F(ProjectPagesTest, ALoaderNameTypedIsStoredAsTyped)
{
    LoaderOptions longer;
    longer.name = "Tessaly HEX Loader Program";
    // Only the longer name is listed here, so the typed text is a prefix of the one item an
    // editable combo box could complete it to.
    options->userLoaderNames = {longer.name};
    options->userLoaders = {longer};
    // The project starts on the longer name, so keeping the typed one is a real change.
    open({{"LOADER NAME=", "Tessaly HEX Loader Program"}});
    CProjectPages sheet(project, *options, KitSimDevices());
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    open(sheet, CProjectPages::kGeneralPage);
    QComboBox* loaders = static_cast<CProjectGeneral*>(sheet.Page(CProjectPages::kGeneralPage))->LoaderList();
    type(loaders->lineEdit(), "Tessaly HEX Loader");
    // Return then reaches the sheet from inside the loader's edit.
    ASSERT_TRUE(loaders->lineEdit()->hasFocus());
    QTest::keyClick(&sheet, Qt::Key_Return);
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(project.GetLoaderName(), "Tessaly HEX Loader");
    // Only the loader line changes.
    EXPECT_EQ(after(), beforeWith({{"LOADER NAME=", {"LOADER NAME=Tessaly HEX Loader"}}}));
}

TEST_F(ProjectPagesTest, CancelChangesNothing)
{
    open();
    // The bytes and settings as they stood after the initial save.
    const std::string bytes = testsupport::readFile(path);
    const CProjectSettings settings = project.settings;
    {
        CProjectPages sheet(project, *options, KitSimDevices());
        sheet.show();
        changeEveryPage(sheet);
        // Escape rejects the sheet after every page was changed.
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
    }
    EXPECT_EQ(testsupport::readFile(path), bytes);
    EXPECT_TRUE(project.settings == settings);
    // The kit's chip and manufacturer stay, although changeEveryPage chose 8052.
    EXPECT_EQ(project.chipId, "8051");
    EXPECT_EQ(project.manufacturerId, "Generic");
}

TEST_F(ProjectPagesTest, ApplyWritesAtOnceAndALaterCancelKeepsIt)
{
    open();
    // The sheet opens on the page given as the last argument.
    CProjectPages sheet(project, *options, KitSimDevices(), nullptr, CProjectPages::kPreBuildPage);
    sheet.show();
    EXPECT_EQ(sheet.Tabs()->currentIndex(), CProjectPages::kPreBuildPage);
    type(control<QLineEdit>(sheet, CProjectPages::kPreBuildPage, "1075"), "echo one");
    // A page the user never opened writes its values too; the General page's chip as well.
    choose(static_cast<CProjectGeneral*>(sheet.Page(CProjectPages::kGeneralPage))->ChipList(), "8052");
    ASSERT_TRUE(sheet.ApplyButton()->isEnabled());
    QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    // Apply writes the file, turns itself off and leaves the sheet open.
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    EXPECT_TRUE(sheet.isVisible());
    const auto applied = beforeWith({{"PREBUILD COMMAND=", {"PREBUILD COMMAND=echo one"}}, {"CHIP_ID=", {"CHIP_ID=8052"}}});
    EXPECT_EQ(after(), applied);

    type(control<QLineEdit>(sheet, CProjectPages::kPreBuildPage, "1075"), "echo two");
    // A new change turns Apply back on; reject then must not undo what Apply wrote, and the
    // project keeps echo one.
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    sheet.reject();
    EXPECT_EQ(after(), applied);
    EXPECT_EQ(project.GetPreBuildCommand(), "echo one");
}

// What a user's lists here cannot show stays as the project has it through an OK that
// changes something else.
struct KeptCase {
    const char* name;
    std::map<std::string, std::string> lines; // replaced in the project file before it opens
    const char* debuggerShown;                // the General page's debugger list
    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
};

class KeptThroughAnUnrelatedOk : public ProjectPagesTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptThroughAnUnrelatedOk, OnlyTheChangedLineDiffers)
{
    const KeptCase& c = GetParam();
    open(c.lines);
    CProjectPages sheet(project, *options, KitSimDevices());
    sheet.show();
    auto* general = static_cast<CProjectGeneral*>(sheet.Page(CProjectPages::kGeneralPage));
    // An empty text means the debugger named in the file matches no listed debugger.
    EXPECT_EQ(general->DebuggerList()->currentText(), QString::fromLatin1(c.debuggerShown));
    open(sheet, CProjectPages::kPreBuildPage);
    type(control<QLineEdit>(sheet, CProjectPages::kPreBuildPage, "1075"), "echo changed");
    QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // Only the pre-build line differs, so each case's unusual lines came through the sheet
    // untouched.
    EXPECT_EQ(after(), beforeWith({{"PREBUILD COMMAND=", {"PREBUILD COMMAND=echo changed"}}}));
}

TEST_F(ProjectPagesTest, AValueOf100000CharactersPastedIsWrittenWholeAndShownWholeAgain)
{
    open();
    const std::string value = "echo " + longValue('p');
    {
        CProjectPages sheet(project, *options, KitSimDevices(), nullptr, CProjectPages::kPreBuildPage);
        sheet.show();
        paste(control<QLineEdit>(sheet, CProjectPages::kPreBuildPage, "1075"), value);
        // OK closes the sheet and saves; the block ends the sheet before the file is read again.
        QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    EXPECT_EQ(after(), beforeWith({{"PREBUILD COMMAND=", {"PREBUILD COMMAND=" + value}}}));

    // Read back and through the pages once more, unchanged.
    CProject reread;
    ASSERT_EQ(reread.Open(path), 0);
    CProjectPages sheet(reread, *options, KitSimDevices(), nullptr, CProjectPages::kPreBuildPage);
    sheet.show();
    // The edit shows the whole value, and a second OK writes the same line again.
    EXPECT_EQ(control<QLineEdit>(sheet, CProjectPages::kPreBuildPage, "1075")->text().toStdString(), value);
    QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(after(), beforeWith({{"PREBUILD COMMAND=", {"PREBUILD COMMAND=" + value}}}));
}

TEST_F(ProjectPagesTest, AnEnvironmentValueOf100000CharactersIsKeptWhole)
{
    open();
    const std::string value = longValue('e');
    CProjectPages sheet(project, *options, KitSimDevices());
    sheet.show();
    open(sheet, CProjectPages::kEnvironmentPage);
    // Set up before the Properties action opens the environment dialog; the long value is pasted
    // into its value edit.
    whenShown<CToolkitEnvDlg>([=](CToolkitEnvDlg& d) {
        type(d.VariableEdit(), "LONG");
        paste(d.ValueEdit(), value);
        QTest::mouseClick(d.SetButton(), Qt::LeftButton);
        d.accept();
    });
    static_cast<CProjectEnv*>(sheet.Page(CProjectPages::kEnvironmentPage))->PropertiesAction()->trigger();
    QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // The entry is written as TOOLKIT ENV=LONG= followed by the whole value, right after the
    // toolkit name.
    EXPECT_EQ(after(), beforeWith({{"TOOLKIT NAME=", {"TOOLKIT NAME=SDCC 8051", "TOOLKIT ENV=LONG=" + value}}}));
}

// Each case replaces lines before the project opens: a debugger or toolkit missing here, a missing
// library, and post-build conditions that match no item of the list. Yet after OK only the
// pre-build line changes. A debugger not configured here shows as empty; one whose library is
// missing still shows by name.
INSTANTIATE_TEST_SUITE_P(
    Project, KeptThroughAnUnrelatedOk,
    ::testing::Values(
        KeptCase{"blinky as the kit has it", {}, "Tessaly 8051 Simulator"},
        KeptCase{"a debugger not configured here", {{"DEBUGGER=", "Old Simulator"}, {"CHIP_ID=", "8052"}}, ""},
        KeptCase{"a toolkit not configured here", {{"TOOLKIT NAME=", "Dalvin C 8051-52"}}, "Tessaly 8051 Simulator"},
        KeptCase{"a debugger whose library is missing",
                 {{"DEBUGGER=", "Broken Simulator"}, {"CHIP_ID=", "80C320"}, {"MANUFACTURER_ID=", "Dallas"}},
                 "Broken Simulator"},
        KeptCase{"a condition that names no item", {{"POSTBUILD ALWAYS EXECUTE=", "ALWAYS"}}, "Tessaly 8051 Simulator"},
        KeptCase{"an empty condition", {{"POSTBUILD ALWAYS EXECUTE=", ""}}, "Tessaly 8051 Simulator"},
        KeptCase{"a condition in small letters", {{"POSTBUILD ALWAYS EXECUTE=", "on error"}}, "Tessaly 8051 Simulator"},
        // Longer than a line edit holds unless it is told to hold more.
        KeptCase{"values of 100,000 characters",
                 {{"COMPILE COMMAND=", longValue('c')},
                  {"OUTPUT FILE=", longValue('o')},
                  {"TOOLKIT DIR=", longValue('d')},
                  {"LOADER NAME=", longValue('l')}},
                 "Tessaly 8051 Simulator"}),
    testsupport::CaseName{});

TEST_F(ProjectPagesTest, TheDeviceListsFollowTheDebuggerAndServeOnlyADebuggableToolkit)
{
    // The project starts on 8052, so the chip list must show the project's chip.
    open({{"CHIP_ID=", "8052"}});
    {
        CProjectPages sheet(project, *options, KitSimDevices());
        auto* general = static_cast<CProjectGeneral*>(sheet.Page(CProjectPages::kGeneralPage));
        // The toolkit cannot be changed on this page, while the debugger can.
        EXPECT_FALSE(general->ToolkitList()->isEnabled());
        EXPECT_EQ(general->ToolkitList()->currentText(), QStringLiteral("SDCC 8051"));
        EXPECT_TRUE(general->DebuggerList()->isEnabled());
        EXPECT_EQ(general->ManufacturerList()->currentText(), QStringLiteral("Generic"));
        EXPECT_EQ(general->ChipList()->currentText(), QStringLiteral("8052"));
        ASSERT_GE(general->ChipList()->count(), 2);

        // Another debugger, then back: its family and first device, not the project's.
        choose(general->DebuggerList(), "Broken Simulator");
        // The broken debugger's missing library gives no manufacturers, and both device lists are
        // disabled.
        EXPECT_EQ(general->ManufacturerList()->count(), 0);
        EXPECT_FALSE(general->ManufacturerList()->isEnabled());
        EXPECT_FALSE(general->ChipList()->isEnabled());
        choose(general->DebuggerList(), "Tessaly 8051 Simulator");
        EXPECT_EQ(general->ManufacturerList()->currentText(), QStringLiteral("Generic"));
        // Coming back selects the first chip, not the project's 8052, and the change turns Apply
        // on.
        EXPECT_EQ(general->ChipList()->currentText(), general->ChipList()->itemText(0));
        EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    }

    // The ARM toolkit has no debug map: nothing to debug with.
    open({{"TOOLKIT NAME=", "GNUARM Cortex-M"}});
    CProjectPages sheet(project, *options, KitSimDevices());
    auto* general = static_cast<CProjectGeneral*>(sheet.Page(CProjectPages::kGeneralPage));
    EXPECT_FALSE(general->DebuggerList()->isEnabled());
    EXPECT_FALSE(general->ManufacturerList()->isEnabled());
    EXPECT_FALSE(general->ChipList()->isEnabled());
}

// What the Browse buttons of the Output and Environment pages take from their dialogs.
TEST_F(ProjectPagesTest, BrowseTakesTheChosenPathOnlyAfterOk)
{
    open();
    // The page, whether the dialog ended with OK, the path it gave, the text the edit must then
    // show and whether the page counts as modified.
    struct Case {
        int page;
        bool ok;
        const char* chosen;
        const char* shown;
        bool modified;
    } cases[] = {
        {CProjectPages::kOutputPage, false, "", "blinky.hex", false},
        {CProjectPages::kOutputPage, true, "/tmp/image.bin", "/tmp/image.bin", true},
        {CProjectPages::kEnvironmentPage, false, "/opt", "/usr/bin", false},
        {CProjectPages::kEnvironmentPage, true, "/opt", "/opt", true},
        {CProjectPages::kEnvironmentPage, true, "", "/usr/bin", true},
    };
    // A cancelled dialog leaves the field and the page unchanged; OK with a path puts it in the
    // field; on the Environment page, OK with an empty folder keeps /usr/bin yet marks the page
    // modified.
    for (const Case& c : cases) {
        // Each case gets a fresh sheet over the same project, and no case presses OK, so one
        // case's field never carries into the next.
        CProjectPages sheet(project, *options, KitSimDevices(), nullptr, c.page);
        QWidget* page = sheet.Page(c.page);
        // The file dialog is skipped and the Browse result goes straight to the page; a page that
        // is not the Output page is taken as the Environment page.
        if (auto* output = qobject_cast<CProjectOutput*>(page))
            output->TakeBrowsedFile(c.ok, QString::fromLatin1(c.chosen));
        else
            static_cast<CProjectEnv*>(page)->TakeBrowsedFolder(c.ok, QString::fromLatin1(c.chosen));
        EXPECT_EQ(control<QLineEdit>(sheet, c.page, "1015")->text().toStdString(), c.shown) << c.chosen;
        EXPECT_EQ(static_cast<CProjectPropertyPage*>(page)->IsModified(), c.modified) << c.chosen;
    }
}

} // namespace
