// The kit's visual plug-in in a real debug session on the real frame: a program built by the
// real SDCC toolkit walks a lit LED over P1 and reads switch 0 on P3.0; the plug-in's window
// shows P1 change while the program runs, a click on its switch makes the program take its
// other branch, and the window goes with the session. A picture of the window during the run
// is left in the build folder (port-leds-run.png).
#include "ide/debugger/CIdeDebug.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/LongWaitNotice.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <bit>
#include <filesystem>
#include <set>

using namespace ide;

namespace fs = std::filesystem;

namespace {

// Lit LEDs of a P1 value: an LED lights on a low pin.
int litLeds(int pins) { return 8 - std::popcount(static_cast<unsigned>(pins) & 0xFFu); }

class PortLedsSessionTest : public ::testing::Test {
protected:
    PortLedsSessionTest()
    {
        hives.useKitMachineHive();
        // The kit's own registration, with the plug-in library of this build tree.
        std::string classes = testsupport::readFile((testsupport::sourceDir() / "kit/registry/classes.reg").string());
        const std::string server = "@=\"ledplugin\"";
        const size_t at = classes.find(server);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            classes.replace(at, server.size(), "@=\"" + (testsupport::binaryDir() / "bin/libledplugin.so").string() + "\"");
        testsupport::writeFile(hives.machineClasses(), classes);
        platform::reloadRegistry();
        testsupport::copyKitExample("ports", dir.path() / "ledwalk");
        fs::copy_file(testsupport::sourceDir() / "tests/outside/ledplugin/ledwalk/ledwalk.c", dir.path() / "ledwalk/main.c",
                      fs::copy_options::overwrite_existing);
        project = dir.file("ledwalk/ports.prj");
    }
    ~PortLedsSessionTest() override
    {
        fs::current_path(startFolder);
        platform::reloadRegistry();
    }
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so", "libsim51.so", "libledplugin.so"}));
    }

    // Lets both threads work until the condition holds, however long that takes (QTest's
    // wait also runs the deferred deletions that take a window away); a long wait says where.
    static void waitFor(const std::function<bool()>& condition,
                        platform::WaitPlace where = {})
    {
        platform::LongWaitNotice notice(where);
        while (!condition()) {
            notice.stillWaiting();
            QTest::qWait(10);
        }
    }
    static QWidget* ledWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("LedPluginWindow") && w->isVisible())
                return w;
        return nullptr;
    }
    static void press(CMainFrame& frame, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        frame.Router().updateAll();
        QTest::keyClick(&frame, key, modifiers);
    }

    QApplication& qt = testsupport::qtApp();
    fs::path startFolder = fs::current_path();
    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
    std::string project;
};

TEST_F(PortLedsSessionTest, TheLedsFollowTheRunningProgramAndASwitchChangesItsWay)
{
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({project}));
    debugtest::BlinkyProject::UseKitRecords(*app.GetOptions());
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        ASSERT_NE(app.GetCurrentProject(), nullptr);
        app.GetCurrentProject()->settings.debugger = debugtest::kSimulatorName;
        app.GetCurrentProject()->settings.visualPlugins = {"Tessaly.PortLeds"};
        CMainFrame& frame = window.Frame();
        frame.showNormal();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        press(frame, Qt::Key_F7);
        ASSERT_TRUE(fs::exists(dir.file("ledwalk/ports.hex")));

        press(frame, Qt::Key_F5);
        ASSERT_NE(app.GetDebugSession(), nullptr);
        waitFor([] { return ledWindow() != nullptr; });
        QPointer<QWidget> leds = ledWindow();

        // The walk: one LED at a time, a different one from report to report.
        std::set<int> seen;
        auto p1 = [&] { return leds->property("ledPortValue").toInt(); };
        waitFor([&] {
            if (p1() >= 0) {
                EXPECT_EQ(litLeds(p1()), 1) << p1();
                seen.insert(p1());
            }
            return seen.size() >= 3;
        });
        EXPECT_TRUE(app.GetDebugSession()->IsBusy());
        EXPECT_TRUE(leds->findChild<QWidget*>(QStringLiteral("led0")) != nullptr);
        const fs::path picture = testsupport::binaryDir() / "port-leds-run.png";
        EXPECT_TRUE(leds->grab().save(QString::fromStdString(picture.string())));

        // Switch 0 pulls P3.0 low: the program lights all LEDs but the walking one.
        auto* switch0 = leds->findChild<QPushButton*>(QStringLiteral("switch0"));
        ASSERT_NE(switch0, nullptr);
        QTest::mouseClick(switch0, Qt::LeftButton);
        EXPECT_TRUE(switch0->isChecked());
        waitFor([&] { return litLeds(p1()) == 7; });
        QTest::mouseClick(switch0, Qt::LeftButton); // released again
        waitFor([&] { return litLeds(p1()) == 1; });

        // The session ends: the plug-in goes, and its window with it.
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        press(frame, Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(app.GetDebugSession(), nullptr);
        waitFor([&] { return leds.isNull(); });
        frame.close();
    }
    app.ExitInstance();
}

// The plug-in's window is a tool window of the main window: it opens beside it, stays above
// it, and the next session opens it where the user left it. Exit ends the program while the
// plug-in runs, and no window keeps it alive: neither the plug-in's nor one a plug-in of
// another kind might leave standing on its own.
TEST_F(PortLedsSessionTest, ThePluginsWindowBelongsToTheFrameAndExitEndsEverything)
{
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({project}));
    debugtest::BlinkyProject::UseKitRecords(*app.GetOptions());
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        app.GetCurrentProject()->settings.debugger = debugtest::kSimulatorName;
        app.GetCurrentProject()->settings.visualPlugins = {"Tessaly.PortLeds"};
        CMainFrame& frame = window.Frame();
        frame.showNormal();
        frame.setGeometry(0, 0, 300, 300);
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        press(frame, Qt::Key_F7);
        press(frame, Qt::Key_F5);
        waitFor([] { return ledWindow() != nullptr; });
        QPointer<QWidget> leds = ledWindow();
        EXPECT_EQ(leds->windowType(), Qt::Tool);
        EXPECT_EQ(leds->parentWidget(), &frame);
        const QRect room = frame.screen()->availableGeometry();
        if (room.right() - frame.frameGeometry().right() >= leds->frameGeometry().width()) {
            EXPECT_EQ(leds->frameGeometry().left(), frame.frameGeometry().right() + 1);
            EXPECT_EQ(leds->frameGeometry().top(), frame.frameGeometry().top());
        }
        EXPECT_TRUE(room.contains(leds->frameGeometry()));

        // Moved by the user, it comes back there in the next session.
        leds->move(leds->pos() + QPoint(30, 40));
        const QRect place = leds->geometry();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        press(frame, Qt::Key_F5, Qt::ShiftModifier);
        waitFor([&] { return leds.isNull(); });
        press(frame, Qt::Key_F5);
        waitFor([] { return ledWindow() != nullptr; });
        EXPECT_EQ(ledWindow()->geometry(), place);
        waitFor([&] { return app.GetDebugSession() && app.GetDebugSession()->IsBusy(); });

        QWidget stray; // a window of its own, as another plug-in might make one
        stray.setAttribute(Qt::WA_ShowWithoutActivating);
        stray.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        // Exit from inside the message loop, as a user does: the loop ends, or the test hangs.
        // (File > Exit: its keys, Ctrl+Q on a desktop, are the platform's and none offscreen.)
        QTimer::singleShot(0, &frame, [&] {
            frame.Router().updateAll();
            frame.Router().execute(cmd::APP_EXIT);
        });
        window.Run();
        EXPECT_FALSE(frame.isVisible());
        EXPECT_TRUE(stray.isVisible());
    }
    app.ExitInstance();
    EXPECT_EQ(app.GetDebugSession(), nullptr);
}

} // namespace
