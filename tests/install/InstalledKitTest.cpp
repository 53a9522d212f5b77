// `ide` on an installed kit, as a new user meets it: the kit's tree that the install test
// script installed (TESSALY_INSTALLED_ROOT, read-only), the user's home fresh. Open Example
// Project opens the user's own copy of the kit's blinky, F7 builds it there, and F10 starts it
// on the installed simulator library with the installed debug-map library, stopping at main.
// The installed loader program downloads a HEX file to a board behind a pseudo-terminal that
// the user's hive maps as COM5.
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/settings/ui/CStartupDialog.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "outside/loader/BoardEmulator.h"
#include "platform/FileHelpers.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/comms/PortMapping.h"
#include "platform/ui/CommandIds.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/DialogDriving.h"
#include "tests/ide_shell/FrameDebugFixture.h"
#include "tests/platform/SerialPortMap.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <pty.h>
#include <unistd.h>

using namespace ide;

namespace fs = std::filesystem;

namespace {

std::string installedRoot()
{
    const char* root = std::getenv("TESSALY_INSTALLED_ROOT");
    return root ? root : "";
}

// The installed machine hive and the user's hives where a user's program finds them (under
// the fresh home), in place of the test hives of the fixture.
class InstalledKitTest : public FrameDebugFixture {
protected:
    void SetUp() override
    {
        FrameDebugFixture::SetUp();
        if (IsSkipped())
            return;
        if (root.empty())
            GTEST_SKIP() << "TESSALY_INSTALLED_ROOT names no installed kit (tests/install/installed-kit.sh sets it)";
        platform::reloadRegistry();
    }
    // A library the hive names without a folder is found beside the program; this test
    // program is not beside the installed ones, so the installed bin folder is named for it.
    void useInstalledLibraries(COptions& options) const
    {
        for (DebuggerOptions& d : options.debuggers)
            d.debuggerLib = bin + "/lib" + d.debuggerLib + ".so";
        for (DebugMapOptions& m : options.debugMaps)
            m.debugMapLib = bin + "/lib" + m.debugMapLib + ".so";
    }

    const std::string root = installedRoot();
    const std::string bin = root + "/bin";
    const std::string home = platform::homeFolder();
    testsupport::ScopedEnv machine{"TESSALY_MACHINE_HIVE", root + "/registry/machine.reg"};
    testsupport::ScopedEnv machineClasses{"TESSALY_MACHINE_CLASSES_HIVE", root + "/registry/classes.reg"};
    testsupport::ScopedEnv user{"TESSALY_USER_HIVE", std::nullopt};
    testsupport::ScopedEnv classes{"TESSALY_CLASSES_HIVE", std::nullopt};
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(InstalledKitTest, OpenExampleOpensTheUsersCopyWhichBuildsAndDebugsToMain)
{
    ASSERT_FALSE(fs::exists(home + "/Tessaly")) << "the home is not fresh";
    CIdeApp app(bin);
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.GetOptions()->RootDir, root);
    useInstalledLibraries(*app.GetOptions());
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        CMainFrame& frame = window.Frame();
        ASSERT_TRUE(showActive(frame));

        whenShown<CStartupDialog>([](CStartupDialog& d) {
            d.ToolkitList()->setCurrentIndex(d.ToolkitList()->findText(QStringLiteral("SDCC 8051")));
            QTreeWidget* list = d.ExampleList();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(0) == QStringLiteral("blinky"))
                    list->setCurrentItem(list->topLevelItem(i));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->currentItem()).center());
            d.accept();
        });
        frame.Router().updateAll();
        frame.Router().action(cmd::OPEN_EXAMPLE_PROJECT)->trigger();
        KitHivesTest::settle();
        const std::string copy = home + "/Tessaly/examples/blinky";
        ASSERT_TRUE(app.GetCurrentProject()->IsNamed());
        EXPECT_EQ(app.GetCurrentProject()->GetProjectFilePath(), copy + "/blinky.prj");
        EXPECT_NE(testsupport::readFile(home + "/.config/tessaly/user.reg").find(home + "/Tessaly/examples"), std::string::npos);

        ASSERT_TRUE(showActive(frame));
        press(frame, Qt::Key_F7);
        KitHivesTest::settle();
        EXPECT_FALSE(frame.GetBuildOutput()->HasErrors());
        ASSERT_TRUE(fs::exists(copy + "/blinky.hex"));
        EXPECT_FALSE(fs::exists(root + "/examples/blinky/blinky.hex"));

        // With the source open, a step starts the session, which runs the program to main.
        ASSERT_NE(app.GetDocManager()->OpenDocumentFile(copy + "/blinky.c"), nullptr);
        press(frame, Qt::Key_F10);
        ASSERT_NE(app.GetDebugSession(), nullptr);
        ASSERT_TRUE(settle(app));
        CSourceDoc* main = app.FindSourceDoc(copy + "/blinky.c");
        std::string open;
        for (platform::Document* doc : app.GetDocManager()->GetDocuments())
            open += doc->GetPathName() + "\n";
        ASSERT_NE(main, nullptr) << open;
        EXPECT_TRUE(main->GetTextBuffer().GetLineFlags(8) & LINEFLAG_EXECUTION) << "stops at main's first line";
        press(frame, Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_TRUE(settle(app));
        EXPECT_EQ(app.GetDebugSession(), nullptr);
        frame.close();
    }
    app.ExitInstance();
}

TEST_F(InstalledKitTest, TheInstalledLoaderProgramDownloadsToTheBoard)
{
    int master = -1, slave = -1;
    char device[128];
    ASSERT_EQ(openpty(&master, &slave, device, nullptr, nullptr), 0);
    ASSERT_TRUE(testsupport::mapSerialPort(4, device));
    const std::string hex = dir.write("p.hex", ":0300000002003FBC\r\n:00000001FF\r\n");
    {
        loader::BoardEmulator board(master);
        platform::Process loader;
        ASSERT_TRUE(loader.start(platform::quoteCommandArgument(bin + "/hexload") + " 5 19200 " + platform::quoteCommandArgument(hex),
                                 dir.str()))
            << loader.error();
        std::string output;
        char buffer[512];
        for (long n; (n = loader.readOutput(buffer, sizeof buffer, 60000)) != 0 && n != -1;)
            if (n > 0)
                output.append(buffer, static_cast<std::size_t>(n));
        EXPECT_EQ(loader.waitForExit(60000), std::optional<int>(0)) << output;
        EXPECT_EQ(board.CompletedDownloads(), 1) << output;
        EXPECT_EQ(board.Memory().at(0), 0x02);
    }
    ::close(master);
    ::close(slave);
}

} // namespace
