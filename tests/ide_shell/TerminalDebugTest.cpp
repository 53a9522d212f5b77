// The terminal during a debug session: the kit's serial example, built by SDCC and run on the
// kit's simulator, echoes what is typed in the terminal on the real frame, goes on doing so
// after the user breaks into it and lets it go again, and after the session ends typing
// reaches nothing.
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/CreateDebugSession.h"
#include "ide/settings/IdeStrings.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/terminal/CTermEdit.h"
#include "ide/shell/terminal/CTerminalBar.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_shell/FrameDebugFixture.h"
#include "tests/ide_shell/TerminalTestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QTest>

using namespace ide;

namespace {

class TerminalDebugTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so", "libsim51.so"}));
        qt_ = &testsupport::qtApp();
        platform::reloadRegistry();
        testsupport::copyKitExample("serial", dir_.path());
        const std::string commands = "cd '" + dir_.str() + "' && sdcc -mmcs51 --debug -c main.c -o main.rel" +
                                     " && sdcc -mmcs51 --debug -c serial.c -o serial.rel" +
                                     " && sdcc -mmcs51 --debug main.rel serial.rel -o serial.tmp" +
                                     " && sdobjcopy -I ihex -O ihex serial.tmp serial.hex >/dev/null 2>&1";
        ASSERT_EQ(std::system(commands.c_str()), 0);
        project_.settings.projectName = "serial";
        project_.projectFolder = dir_.str() + "/";
        project_.projectFilePath = dir_.file("serial.prj");
        project_.settings.toolkitName = "SDCC 8051";
        project_.settings.debugMapSupport = "SDCC 8051";
        project_.settings.outputExtension = "hex";
        project_.settings.outputFile = "serial.hex";
        project_.settings.debugger = debugtest::kSimulatorName;
        project_.settings.simulateInterrupts = 1;
        project_.settings.simulateTimers = 1;
        project_.settings.simulateComports = 1;
        for (const char* source : {"main.c", "serial.c"})
            project_.AddSource(dir_.file(source), true);
        debugtest::BlinkyProject::UseKitRecords(host_.options);

        app_ = std::make_unique<CIdeApp>((testsupport::binaryDir() / "bin").string());
        ASSERT_TRUE(app_->InitInstance({}));
        window_ = std::make_unique<IdeMainWindow>(*app_);
        ASSERT_TRUE(window_->Create());
        bar_ = window_->Frame().Terminal();
    }
    void TearDown() override
    {
        session_.reset();
        window_.reset();
        if (app_)
            app_->ExitInstance();
        app_.reset();
        platform::reloadRegistry();
    }

    QApplication* qt_ = nullptr;
    testsupport::ScopedHives hives_;
    testsupport::TempDir dir_;
    CProject project_;
    debugtest::FakeHost host_;
    std::unique_ptr<CIdeDebug> session_;
    std::unique_ptr<CIdeApp> app_;
    std::unique_ptr<IdeMainWindow> window_;
    CTerminalBar* bar_ = nullptr;
};

TEST_F(TerminalDebugTest, WhatIsTypedReachesTheProgramAndItsAnswerIsShown)
{
    ASSERT_EQ(CreateDebugSession(host_, project_, session_), 0) << ::testing::PrintToString(host_.Texts());
    app_->SetDebugSerialSession(session_.get());
    window_->Frame().Router().execute(cmd::TERMINAL_CONNECT);
    ASSERT_TRUE(bar_->IsConnected());
    EXPECT_TRUE(bar_->IsDebuggerLink());
    ASSERT_EQ(session_->Start(true), 0);

    testsupport::waitUntilTerminalHolds(*bar_, QStringLiteral("serial example"));
    QTest::keyClicks(bar_->Edit(), QStringLiteral("ping"));
    testsupport::waitUntilTerminalHolds(*bar_, QStringLiteral("ping"));

    // The session goes first: it cuts the link, and the terminal is disconnected.
    session_.reset();
    app_->SetDebugSerialSession(nullptr);
    EXPECT_FALSE(bar_->IsConnected());
}

} // namespace

namespace {

// The whole way a user goes: the serial example opened in `ide`, built (Build), debugged on
// the simulator (Go), which connects the terminal to the simulated port; Stop Debugging ends
// the link.
TEST(TerminalDebugCommands, GoConnectsTheTerminalToTheSimulatedPortAndStopEndsIt)
{
    if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
        GTEST_SKIP() << missing;
    ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so", "libsim51.so"}));
    QApplication& qt = testsupport::qtApp();
    (void)qt;
    const std::filesystem::path startFolder = std::filesystem::current_path();
    testsupport::ScopedHives hives;
    hives.useKitMachineHive();
    platform::reloadRegistry();
    testsupport::TempDir dir;
    testsupport::copyKitExample("serial", dir.path() / "serial");
    // The example names the kit's simulator and simulates its interrupts, timers and port.
    const std::string projectPath = dir.file("serial/serial.prj");
    {
        CIdeApp app((testsupport::binaryDir() / "bin").string());
        ASSERT_TRUE(app.InitInstance({projectPath}));
        debugtest::BlinkyProject::UseKitRecords(*app.GetOptions());
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        CMainFrame& frame = window.Frame();
        CTerminalBar* bar = frame.Terminal();
        frame.Router().updateAll();
        frame.Router().execute(cmd::BUILD);
        ASSERT_TRUE(std::filesystem::exists(dir.file("serial/serial.hex")));
        frame.Router().updateAll();
        frame.Router().execute(cmd::GO);
        ASSERT_NE(app.GetDebugSession(), nullptr);
        EXPECT_TRUE(bar->IsConnected());
        EXPECT_TRUE(bar->IsDebuggerLink());

        testsupport::waitUntilTerminalHolds(*bar, QStringLiteral("serial example"));
        QTest::keyClicks(bar->Edit(), QStringLiteral("echo me"));
        testsupport::waitUntilTerminalHolds(*bar, QStringLiteral("echo me"));

        EXPECT_EQ(frame.StatusPane(cmd::PANE_CONNECTION)->text(), QStringLiteral("Connected"));

        frame.Router().updateAll();
        frame.Router().execute(cmd::STOP_DEBUGGING);
        EXPECT_EQ(app.GetDebugSession(), nullptr);
        EXPECT_FALSE(bar->IsConnected());
        // The session took the link along: the status bar, toolbar and menu say so.
        frame.Router().updateAll();
        EXPECT_EQ(frame.StatusPane(cmd::PANE_CONNECTION)->text(), QStringLiteral("Disconnected"));
        EXPECT_FALSE(frame.StatusPane(cmd::PANE_CONNECTION)->isEnabled());
        EXPECT_TRUE(frame.Router().action(cmd::TERMINAL_CONNECT)->isEnabled());
        EXPECT_FALSE(frame.Router().action(cmd::TERMINAL_DISCONNECT)->isEnabled());
        EXPECT_EQ(frame.Router().action(cmd::TERMINAL_TOGGLE_CONNECT)->text().toStdString(),
                  platform::loadString(IDS_TERMINAL_CONNECT));
        app.ExitInstance();
    }
    std::filesystem::current_path(startFolder);
    platform::reloadRegistry();
}

} // namespace

namespace {

class TerminalBreakTest : public FrameDebugFixture {
protected:
    TerminalBreakTest() { testsupport::copyKitExample("serial", dir.path() / "serial"); }
};

// Break and F5, twice over, on the serial example with the Terminal shown: after each Go the
// program's ticks reach the Terminal again and so does the echo of what is typed, and the
// Terminal's clear button empties it. The keys go one at a time, each once the one before
// came back: the program keeps one received byte, and a second one arriving while it prints
// a tick would take its place.
TEST_F(TerminalBreakTest, TicksAndEchoReachTheTerminalAfterEveryBreakAndGo)
{
    RunningIde ide(dir.file("serial/serial.prj"));
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    // What is typed shows only when the program echoes it.
    ASSERT_EQ(app.GetOptions()->terminal.comm.echo, 0);
    press(frame, Qt::Key_F7);
    ASSERT_TRUE(std::filesystem::exists(dir.file("serial/serial.hex")));
    press(frame, Qt::Key_F5);
    ASSERT_NE(app.GetDebugSession(), nullptr);
    // View > Terminal.
    if (frame.Bar(cmd::BAR_TERMINAL)->isHidden())
        frame.Router().execute(cmd::BAR_TERMINAL);
    ASSERT_FALSE(frame.Bar(cmd::BAR_TERMINAL)->isHidden());
    CTerminalBar* bar = frame.Terminal();
    ASSERT_TRUE(bar->IsDebuggerLink());
    auto shown = [&] { return bar->Edit()->toPlainText(); };
    testsupport::waitUntilTerminalHolds(*bar, QStringLiteral("tick"));

    // Digits: the program prints none of its own.
    for (const QString typed : {QStringLiteral("123"), QStringLiteral("456")}) {
        SCOPED_TRACE(typed.toStdString());
        frame.Router().updateAll();
        ASSERT_TRUE(frame.Router().action(cmd::BREAK)->isEnabled());
        frame.Router().action(cmd::BREAK)->trigger();
        ASSERT_FALSE(app.GetDebugSession()->IsBusy());
        frame.Router().updateAll();
        frame.Router().action(cmd::TERMINAL_CLEAR)->trigger();
        EXPECT_TRUE(shown().isEmpty()) << shown().toStdString();

        press(frame, Qt::Key_F5);
        ASSERT_TRUE(app.GetDebugSession()->IsBusy());
        testsupport::waitUntilTerminalHolds(*bar, QStringLiteral("tick"));
        for (const QChar key : typed) {
            QTest::keyClicks(bar->Edit(), QString(key));
            testsupport::waitUntilTerminalHolds(*bar, QString(key));
        }
    }
}

} // namespace
