/*
 * Runs CIdeApp from construction to exit against temporary registry hives. It checks the built-in
 * defaults, the settings that InitInstance reads and ExitInstance writes back, branding taken only
 * from a library in the program's folder, the profile key taken from the machine key, the version
 * check that drops old layout sections, and how output reaches the main window or is freed without
 * one. Each fixture test reloads the registry before and after, so it reads only what ScopedHives
 * and the test itself wrote. The tests without the fixture cover command-line parsing and the
 * kit's toolkit, whose keyword table appears only once a project using it is current.
 */
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/CommandLineOptions.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileHelpers.h"
#include "platform/RegFileFormat.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace ide;

namespace fs = std::filesystem;
using testsupport::ScopedHives;
using testsupport::TempDir;

namespace {

// The branding variants are folders under TESSALY_BRANDING_DIR. Full holds a libideext.so, and
// UserRoot is used as a program folder.
std::string brandingFolder(const char* variant)
{
    return std::string(TESSALY_BRANDING_DIR) + "/" + variant;
}

using testsupport::ScopedCurrentFolder;

} // namespace

class CIdeAppTest : public ::testing::Test {
protected:
    void SetUp() override { platform::reloadRegistry(); }
    void TearDown() override { platform::reloadRegistry(); }

    ScopedHives hives;
    TempDir program; // a program folder without a branding library
};

// Before InitInstance there are no options and no board port, the run flag is set, and the
// branding is the built-in one with no icon.
TEST_F(CIdeAppTest, ConstructionSetsTheDefaults)
{
    CIdeApp app(program.str());
    EXPECT_EQ(CIdeApp::Current(), &app);
    EXPECT_FALSE(app.GetBuildEngine().IsBatchMode());
    EXPECT_TRUE(app.GetDownloads().GetRunMode());
    EXPECT_TRUE(app.GetFindHost().ProjectOpenedSinceSearch());
    EXPECT_FALSE(app.IsTerminalShown());
    EXPECT_EQ(app.GetDownloads().GetBoardPort(), nullptr);
    EXPECT_EQ(app.GetOptions(), nullptr);
    EXPECT_EQ(app.GetBranding().machineRegistryKey, "SOFTWARE\\Quelmar Electronics\\Tessaly");
    EXPECT_EQ(app.GetBranding().applicationName, "Tessaly");
    EXPECT_EQ(app.GetBranding().icon, "");
    EXPECT_EQ(app.GetProgramFolder(), program.str());
}

TEST_F(CIdeAppTest, StartUpLoadsTheSettingsAndExitSavesThem)
{
    CIdeApp app(program.str());
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.GetOptions(), nullptr);
    EXPECT_EQ(app.GetOptions()->machineRoot, "SOFTWARE\\Quelmar Electronics\\Tessaly");
    EXPECT_EQ(app.GetProfile()->applicationKeyPath(), "Software\\Quelmar\\Tessaly");
    // A changed tab width must come back from the user hive's Edit key after the registry is
    // reloaded.
    app.GetOptions()->TabWidth = 7;
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.GetOptions(), nullptr);

    platform::reloadRegistry();
    auto edit = platform::RegKey::open(platform::Hive::CurrentUser, "SOFTWARE\\Quelmar\\Tessaly\\Edit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->readDword("TabWidth"), 7u);
}

TEST_F(CIdeAppTest, BrandingIsTakenFromTheProgramsFolderOnly)
{
    // A branding library in the current folder must not be used.
    TempDir current;
    // A full branding library copied into the current folder and put on the library search path
    // must still be ignored: both the options and the branding keep the built-in roots.
    fs::copy_file(brandingFolder("Full") + "/libideext.so", current.file("libideext.so"));
    ScopedCurrentFolder inCurrent(current.path());
    testsupport::ScopedEnv libraryPath("LD_LIBRARY_PATH", current.str());

    COptions options(program.str());
    EXPECT_EQ(options.machineRoot, "SOFTWARE\\Quelmar Electronics\\Tessaly");
    EXPECT_EQ(options.userRoot, "SOFTWARE\\Quelmar\\Tessaly");

    CIdeApp app(program.str());
    app.LoadBrandingLibrary();
    EXPECT_EQ(app.GetBranding().machineRegistryKey, "SOFTWARE\\Quelmar Electronics\\Tessaly");
    EXPECT_EQ(app.GetBranding().applicationName, "Tessaly");
}

TEST_F(CIdeAppTest, ALibraryWithOnlyTheUserRootChangesOnlyTheUserRoot)
{
    COptions options(brandingFolder("UserRoot"));
    // The library is unloaded again at once; the roots are copies.
    EXPECT_EQ(options.userRoot, "SOFTWARE\\Branded\\Kit");
    EXPECT_EQ(options.machineRoot, "SOFTWARE\\Quelmar Electronics\\Tessaly");

    CIdeApp app(brandingFolder("UserRoot"));
    app.LoadBrandingLibrary();
    EXPECT_EQ(app.GetBranding().machineRegistryKey, "SOFTWARE\\Quelmar Electronics\\Tessaly");
    EXPECT_EQ(app.GetBranding().applicationName, "Tessaly");
    EXPECT_EQ(app.GetBranding().copyright, CIdeApp(program.str()).GetBranding().copyright);
}

TEST_F(CIdeAppTest, AFullBrandingLibraryGivesRootsNameTextsAndIcon)
{
    const std::string folder = brandingFolder("Full");
    {
        COptions options(folder);
        EXPECT_EQ(options.machineRoot, "SOFTWARE\\Acme Devices\\Widget");
        EXPECT_EQ(options.userRoot, "SOFTWARE\\Acme\\Widget");
    }
    CIdeApp app(folder);
    // Read before InitInstance: the full library gives no web address, so the built-in one stays.
    const std::string builtInWeb = app.GetBranding().webAddress;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.GetBranding().machineRegistryKey, "SOFTWARE\\Acme Devices\\Widget");
    EXPECT_EQ(app.GetBranding().applicationName, "Widget");
    EXPECT_EQ(app.GetBranding().copyright, "Copyright (C) Acme Devices");
    EXPECT_EQ(app.GetBranding().emailAddress, "help@acme.example");
    EXPECT_EQ(app.GetBranding().webAddress, builtInWeb);
    EXPECT_EQ(app.GetBranding().icon, folder + "/widget.png");
    // The profile path takes the company and name from the library's machine key.
    EXPECT_EQ(app.GetProfile()->applicationKeyPath(), "Software\\Acme Devices\\Widget");
    EXPECT_EQ(app.GetOptions()->userRoot, "SOFTWARE\\Acme\\Widget");

    auto library = platform::DynamicLibrary::load(folder + "/libideext.so");
    ASSERT_TRUE(library);
    // The library counts the splash screens it showed, and one InitInstance shows one.
    EXPECT_EQ(library->function<int()>("SplashShownCount")(), 1);
    app.ExitInstance();
}

TEST_F(CIdeAppTest, BatchModeLoadsNoBrandingAndEndsStartUp)
{
    CIdeApp app(brandingFolder("Full"));
    // A /cmd=BUILD argument means batch mode: InitInstance returns false to end start-up and loads
    // no branding, yet still makes the options.
    EXPECT_FALSE(app.InitInstance({"/work/x.prj", "/cmd=BUILD"}));
    EXPECT_EQ(app.GetBranding().machineRegistryKey, "SOFTWARE\\Quelmar Electronics\\Tessaly");
    EXPECT_EQ(app.GetBranding().applicationName, "Tessaly");
    EXPECT_NE(app.GetOptions(), nullptr);
    app.ExitInstance();
}

// The built-in machine key gives the built-in company, SOFTWARE\Acme\Tools\Widget keeps both
// middle parts as Acme\Tools, and a key with nothing between SOFTWARE and its last part falls back
// to the built-in company.
TEST(CIdeAppProfileKey, IsTheCompanyPartOfTheMachineKey)
{
    EXPECT_EQ(CIdeApp::ChooseProfileKey("SOFTWARE\\Quelmar Electronics\\Tessaly"), "Quelmar");
    EXPECT_EQ(CIdeApp::ChooseProfileKey("SOFTWARE\\Acme\\Widget"), "Acme");
    EXPECT_EQ(CIdeApp::ChooseProfileKey("SOFTWARE\\Acme\\Tools\\Widget"), "Acme\\Tools");
    EXPECT_EQ(CIdeApp::ChooseProfileKey("SOFTWARE\\Widget"), "Quelmar"); // no company part
    EXPECT_EQ(CIdeApp::ChooseProfileKey("Widget"), "Quelmar");
}

TEST_F(CIdeAppTest, CheckVersionRemovesOldLayoutsOnce)
{
    platform::Profile profile("Quelmar", "Tessaly");
    // An older version is stored with old-layout sections, named Bar State or IDE followed by a
    // dash, beside a Bar State section and window settings that must survive.
    profile.writeString("", "Version", "2.21");
    profile.writeInt("Bar State-Bar0", "Visible", 1);
    profile.writeInt("Bar State-Bar0\\CodeJock", "Docked", 1);
    profile.writeInt("IDE-Summary", "Bars", 3);
    profile.writeInt("Bar State", "Layout", 1); // the docking layout itself has no dash
    profile.writeInt("Settings", "wp.showCmd", 1);

    CIdeApp app(program.str());
    ASSERT_TRUE(app.InitInstance({}));
    // InitInstance stores the current version and removes only the old-layout sections.
    EXPECT_EQ(profile.getString("", "Version"), "2.22");
    EXPECT_FALSE(profile.openSection("Bar State-Bar0"));
    EXPECT_FALSE(profile.openSection("IDE-Summary"));
    EXPECT_TRUE(profile.openSection("Bar State"));
    EXPECT_EQ(profile.getInt("Settings", "wp.showCmd", 0), 1);

    // The next start finds the current version and keeps what this version saved.
    profile.writeInt("Bar State-Bar0", "Visible", 1);
    // With the version already current, CheckVersion removes nothing, so what this version saved
    // stays.
    app.CheckVersion();
    EXPECT_TRUE(profile.openSection("Bar State-Bar0"));
    app.ExitInstance();
}

TEST_F(CIdeAppTest, OutputReachesTheMainWindowWhileItExists)
{
    std::vector<std::string> received;
    intptr_t receivedWParam = 0;
    platform::MessageTarget frame([&](const platform::Message& m) {
        receivedWParam = m.wParam;
        if (OutputOperation(m.wParam) == IDE_OUTPUT_TEXT)
            received.push_back(*TakeOutputText(m.lParam));
        else if (OutputOperation(m.wParam) == IDE_OUTPUT_LOCATED)
            received.push_back(TakeOutputLocatedText(m.lParam)->file);
        return intptr_t(0);
    });
    CIdeApp app(program.str());
    ASSERT_TRUE(app.InitInstance({}));
    app.SetMainWindow(frame.handle());

    // Text for the main window is handled before OnIdeOutput returns, and the pane comes through
    // in wParam.
    EXPECT_EQ(app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_DEBUG), NewOutputText("hello")), 0);
    EXPECT_EQ(received, std::vector<std::string>{"hello"}); // handled before the call returned
    EXPECT_EQ(OutputPane(receivedWParam), IDE_PANE_DEBUG);

    // As a thread message posted to the user-interface thread.
    ASSERT_TRUE(platform::postThreadMessage(platform::currentThreadId(), WM_IDE_OUTPUT,
                                            MakeOutputWParam(IDE_OUTPUT_LOCATED, IDE_PANE_FIND1),
                                            NewOutputLocatedText({"main.c", "x", 3})));
    // A WM_IDE_OUTPUT posted to this thread reaches the main window once pending messages are
    // processed, and a located text carries its file.
    platform::MessageQueue::current().processPending();
    EXPECT_EQ(received, (std::vector<std::string>{"hello", "main.c"}));
    app.ExitInstance();
}

TEST_F(CIdeAppTest, OutputWithoutAMainWindowIsFreed)
{
    // Leak checkers (the sanitizer build) see any payload that is not freed here.
    CIdeApp app(program.str());
    // With no main window each call still returns 0 and frees its payload; a clear has no payload,
    // so its lParam is 0.
    EXPECT_EQ(app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_BUILD), NewOutputText("lost")), 0);
    EXPECT_EQ(app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_LOCATED, IDE_PANE_BUILD),
                              NewOutputLocatedText({"a.c", "error", 1})),
              0);
    EXPECT_EQ(app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_CLEAR, IDE_PANE_BUILD), 0), 0);

    platform::WindowHandle gone;
    {
        platform::MessageTarget frame([](const platform::Message&) { return intptr_t(0); });
        gone = frame.handle();
    }
    // A handle whose window has been destroyed does not count as a main window.
    app.SetMainWindow(gone); // the window is gone: the payload is freed here too
    EXPECT_FALSE(app.HasMainWindow());
    EXPECT_EQ(app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_BUILD), NewOutputText("late")), 0);
}

TEST_F(CIdeAppTest, ProgramSubfolderIsBesideTheProgramsFolder)
{
    // Subfolders sit beside the program's folder, in its parent, and an empty name gives the
    // parent itself; the default constructor uses the test program's folder.
    CIdeApp app("/opt/tessaly/bin");
    EXPECT_EQ(app.GetProgramSubfolder("help"), "/opt/tessaly/help");
    EXPECT_EQ(app.GetProgramSubfolder(""), "/opt/tessaly");
    EXPECT_EQ(CIdeApp().GetProgramFolder(), fs::path(testsupport::binaryDir() / "tests").string());
}

TEST(CommandLineOptions, OptionsAreWholeArgumentsAndTheRestIsTheFile)
{
    // Options are whole arguments of the form name=value with the value trimmed, so /cmd= BUILD
    // gives BUILD; the remaining arguments make up the file.
    std::vector<std::string> args = {"/home/me/My Projects/blink.prj", "/cmd= BUILD ", "/out=/tmp/report one.txt"};
    EXPECT_TRUE(HasCommandLineOption(args, "/cmd"));
    EXPECT_EQ(GetCommandLineOption(args, "/cmd"), "BUILD");
    EXPECT_EQ(GetCommandLineOption(args, "/out"), "/tmp/report one.txt");
    EXPECT_EQ(GetCommandLineFile(args), "/home/me/My Projects/blink.prj");

    // A path split at its blank is joined back with a blank. /cmdline is not the /cmd option, so
    // it joins the file too, and no arguments give an empty file.
    std::vector<std::string> split = {"/home/me/My", "Projects/a.c", "/cmdline"};
    EXPECT_FALSE(HasCommandLineOption(split, "/cmd"));
    EXPECT_EQ(GetCommandLineOption(split, "/cmd"), "");
    EXPECT_EQ(GetCommandLineFile(split), "/home/me/My Projects/a.c /cmdline");
    EXPECT_EQ(GetCommandLineFile({}), "");
}

// The kit as the build tree lays it out: the machine hive of kit/registry, the keyword tables
// beside the program's folder.
TEST_F(CIdeAppTest, TheKitsSdccToolkitAndItsKeywordTableComeWithTheCurrentProject)
{
    // The kit's machine hive must parse without problems before it replaces the test's machine
    // hive.
    const std::string kitHive = testsupport::readFile((testsupport::sourceDir() / "kit/registry/machine.reg").string());
    EXPECT_TRUE(platform::parseRegFile(kitHive, "HKEY_LOCAL_MACHINE").problems.empty());
    testsupport::writeFile(hives.machine(), kitHive);
    platform::reloadRegistry();

    // The program folder is the build's bin, beside which the keyword tables lie.
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({}));
    COptions& options = *app.GetOptions();
    CBuildToolkitOptions sdcc;
    options.GetToolkit("SDCC 8051", sdcc);
    ASSERT_EQ(sdcc.name, "SDCC 8051");
    EXPECT_NE(sdcc.compileCommand.find("{SOURCEFILE}"), std::string::npos);
    EXPECT_NE(sdcc.compileCommand.find("{OBJFILE}"), std::string::npos);
    EXPECT_NE(sdcc.asmCommand.find("{OBJFILE}"), std::string::npos);
    EXPECT_NE(sdcc.linkCommand.find("{OBJFILES}"), std::string::npos);
    EXPECT_NE(sdcc.outputCommand.find("{OUTFILE}"), std::string::npos);
    EXPECT_EQ(sdcc.toolkit83Path, 0);
    for (const char* tool : {"sdcc", "sdas8051", "sdobjcopy"})
        EXPECT_TRUE(platform::isFile(sdcc.toolkitDir + "/" + tool)) << tool << " (Debian package sdcc)";
    // There is no keyword table until a project using this toolkit is current.
    EXPECT_EQ(options.GetKeywordTable(), nullptr);

    auto project = std::make_unique<CProject>();
    project->ApplyToolkitDefaults(&options, "SDCC 8051");
    // Making the project current, after the toolkit's defaults are applied, loads that toolkit's
    // keyword table and default output extension.
    app.SetCurrentProject(std::move(project));
    EXPECT_EQ(GetCurrentProject(), app.GetCurrentProject());
    ASSERT_NE(options.GetKeywordTable(), nullptr);
    EXPECT_TRUE(options.GetKeywordTable()->IsKeyword("DJNZ"));
    EXPECT_EQ(options.GetDefaultOutputExtension(), "hex");
    app.ExitInstance();
    // ExitInstance leaves no current project.
    EXPECT_EQ(app.GetCurrentProject(), nullptr);
}
