// The set-up of a test that debugs on `ide`'s real frame a program built by the real SDCC
// toolkit (skipped when that toolkit is missing), and the steps of a user: a key pressed with
// the commands' states brought up to date, and the wait until the worker came back.
#pragma once

#include "ide/debugger/CIdeDebug.h"
#include "ide/shell/CIdeApp.h"
#include "ide/shell/CMainFrame.h"
#include "platform/Registry.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"
#include "tests/ide_shell/KitHivesTest.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

class FrameDebugFixture : public KitHivesTest {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so", "libsim51.so"}));
    }
    // The worker is idle and its done message handled.
    static bool settle(CIdeApp& app)
    {
        auto idle = [&] { return !app.GetDebugSession() || !app.GetDebugSession()->IsBusy(); };
        platform::UiMessagePump::pumpUntil(idle, 60000);
        KitHivesTest::settle();
        return idle();
    }
    // The frame shown and active, as a user finds it after the program started.
    static bool showActive(CMainFrame& frame)
    {
        frame.showNormal();
        frame.activateWindow();
        return QTest::qWaitForWindowActive(&frame);
    }
    // A key as the user presses it, the commands' states brought up to date first (the idle
    // updates do that between two presses of a person).
    static void press(CMainFrame& frame, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        frame.Router().updateAll();
        QTest::keyClick(&frame, key, modifiers);
    }

    QApplication& qt = testsupport::qtApp();
};
