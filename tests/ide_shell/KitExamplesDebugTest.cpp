// F5 on every 8051 example the kit ships, as a new user meets it: the kit's machine hive and
// an empty user hive (no debugger chosen), the example copied to a folder of its own, F7 and
// F5 on the real frame. The session starts at once on the kit's simulator, simulating what
// the example uses, and the ports example brings its Port LEDs window.
#include "ide/debugger/CIdeDebug.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/ui/CommandIds.h"
#include "tests/ide_shell/FrameDebugFixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>

using namespace ide;

namespace fs = std::filesystem;

namespace {

struct ExampleCase {
    const char* name;
    bool interrupts, timers, serial; // what the example uses
    const char* plugin;              // the visual plug-in it comes with, or ""
};

class KitExampleDebug : public FrameDebugFixture, public ::testing::WithParamInterface<ExampleCase> {
protected:
    // The kit's records name their libraries as the programs' folder holds them; this test
    // runs from another folder, so each name becomes the path of the build tree's library.
    static void findLibrariesBesideThePrograms(COptions& options)
    {
        const fs::path programs = testsupport::binaryDir() / "bin";
        auto resolve = [&](std::string& library) {
            ASSERT_FALSE(library.empty());
            library = (programs / ("lib" + library + ".so")).string();
        };
        for (DebuggerOptions& debugger : options.debuggers)
            resolve(debugger.debuggerLib);
        for (DebugMapOptions& map : options.debugMaps)
            resolve(map.debugMapLib);
    }
};

TEST_P(KitExampleDebug, F5DebugsAtOnceWithTheKitsSimulator)
{
    const ExampleCase& c = GetParam();
    testsupport::copyKitExample(c.name, dir.path() / c.name);
    const std::string project = dir.file(std::string(c.name) + "/" + c.name + ".prj");
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({project}));
    findLibrariesBesideThePrograms(*app.GetOptions());
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        CMainFrame& frame = window.Frame();
        ASSERT_TRUE(showActive(frame));
        ASSERT_NE(app.GetCurrentProject(), nullptr);
        const CProjectSettings& settings = app.GetCurrentProject()->settings;
        EXPECT_EQ(settings.debugger, "Tessaly 8051 Simulator");
        EXPECT_EQ(settings.simulateInterrupts != 0, c.interrupts);
        EXPECT_EQ(settings.simulateTimers != 0, c.timers);
        EXPECT_EQ(settings.simulateComports != 0, c.serial);
        EXPECT_EQ(settings.visualPlugins, *c.plugin ? std::vector<std::string>{c.plugin} : std::vector<std::string>{});

        press(frame, Qt::Key_F7);
        ASSERT_TRUE(fs::exists(dir.file(std::string(c.name) + "/" + c.name + ".hex")));
        platform::MessageBoxAnswerer answers;
        press(frame, Qt::Key_F5);
        ASSERT_NE(app.GetDebugSession(), nullptr) << ::testing::PrintToString(answers.texts());
        EXPECT_TRUE(answers.texts().empty()) << ::testing::PrintToString(answers.texts());
        // F5 is Go: the program runs (a user who starts from main stops there instead).
        frame.Router().updateAll();
        EXPECT_TRUE(frame.Router().action(cmd::STOP_DEBUGGING)->isEnabled());
        press(frame, Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(app.GetDebugSession(), nullptr);
        frame.close();
    }
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Kit, KitExampleDebug,
                         ::testing::Values(ExampleCase{"blinky", false, false, false, ""},
                                           ExampleCase{"ports", false, false, false, "Tessaly.PortLeds"},
                                           ExampleCase{"serial", true, true, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
