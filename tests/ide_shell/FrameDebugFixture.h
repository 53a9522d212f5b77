// The set-up of a test that debugs on `ide`'s real frame a program built by the real SDCC
// toolkit: the kit's machine hive, a temporary folder for the project, the start folder
// given back at the end, and the steps of a user: a key pressed with the commands' states
// brought up to date, and the wait until the worker came back.
#pragma once

#include "ide/debugger/CIdeDebug.h"
#include "ide/shell/CIdeApp.h"
#include "ide/shell/CMainFrame.h"
#include "platform/Registry.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

class FrameDebugFixture : public ::testing::Test {
protected:
    FrameDebugFixture() : startFolder(std::filesystem::current_path())
    {
        hives.useKitMachineHive();
        platform::reloadRegistry();
    }
    ~FrameDebugFixture() override
    {
        std::filesystem::current_path(startFolder);
        platform::reloadRegistry();
    }
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccParts(); !missing.empty())
            GTEST_SKIP() << missing;
    }
    // The worker is idle and its done message handled.
    static bool settle(CIdeApp& app)
    {
        auto idle = [&] { return !app.GetDebugSession() || !app.GetDebugSession()->IsBusy(); };
        platform::UiMessagePump::pumpUntil(idle, 60000);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            platform::MessageQueue::current().processPending();
        }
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
    std::filesystem::path startFolder;
    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
};
