// The fixture of the tests that drive `ide` on its real frame, offscreen, as a user does: the
// kit's machine hive in hives of the test's own, the application of the build tree started
// with the test's arguments, its main window shown and active, no message box waiting for a
// person; the application, the current folder and the registry put back afterwards.
#pragma once

#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/frame/CMainFrame.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/KitHivesTest.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QSize>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ide {

class IdeFrameTest : public KitHivesTest {
protected:
    // Starts the application with the arguments and shows its frame; prepare sees the
    // application before its window is made.
    void StartFrame(const std::vector<std::string>& arguments, QSize size,
                    const std::function<void(CIdeApp&)>& prepare = {})
    {
        app = std::make_unique<CIdeApp>((testsupport::binaryDir() / "bin").string());
        ASSERT_TRUE(app->InitInstance(arguments));
        if (prepare)
            prepare(*app);
        window = std::make_unique<IdeMainWindow>(*app);
        ASSERT_TRUE(window->Create());
        frame().showNormal();
        frame().resize(size);
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }
    void TearDown() override
    {
        if (window) {
            frame().close();
            window.reset();
        }
        if (app)
            app->ExitInstance();
    }
    CMainFrame& frame() { return window->Frame(); }
    // Lets the window and the application handle what is pending.
    // A key as the user presses it on the frame, the commands' states brought up to date
    // first (the idle updates do that between two presses of a person).
    void press(Qt::Key key)
    {
        frame().Router().updateAll();
        QTest::keyClick(&frame(), key);
        settle();
    }
    // A command as its menu item runs it, the commands' states brought up to date first.
    void run(unsigned id)
    {
        frame().Router().updateAll();
        frame().Router().action(id)->trigger();
        settle();
    }

    QApplication& qt = testsupport::qtApp();
    // No box ever waits for a person; a test that expects one installs its own answers.
    platform::MessageBoxAnswerer unattended;
    std::unique_ptr<CIdeApp> app;
    std::unique_ptr<IdeMainWindow> window;
};

} // namespace ide
