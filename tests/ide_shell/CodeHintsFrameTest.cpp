// Code hints in the real frame: a project of the C toolkit the hints know, its source opened
// through the document manager, and a library function typed in the document window.
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/editor/ui/CTooltipWnd.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>

using namespace ide;

namespace {

TEST(CodeHintsFrameTest, TypingAFunctionInTheProjectsSourceShowsItsPrototype)
{
    // The Qt application has to exist before any frame or widget is built.
    testsupport::qtApp();
    // The hives are scoped to the test: the kit's machine hive is put in use, then the registry is
    // reloaded so the application reads it.
    testsupport::ScopedHives hives;
    hives.useKitMachineHive();
    platform::reloadRegistry();
    testsupport::TempDir dir;
    // The application moves into the project's folder; the test's own folder comes back.
    testsupport::ScopedCurrentFolder keepFolder(std::filesystem::current_path());
    testsupport::copyKitExample("blinky", dir.path() / "blinky");
    const std::string project = dir.file("blinky/blinky.prj");
    std::string text = testsupport::readFile(project);
    // If the key were absent, find would give npos and replace would throw std::out_of_range,
    // ending the test there.
    const std::string key = "TOOLKIT NAME=SDCC 8051";
    // The project's toolkit line is rewritten from SDCC to the toolkit the hints know, before the
    // application loads the project.
    text.replace(text.find(key), key.size(), "TOOLKIT NAME=Dalvin C 8051-8052");
    testsupport::writeFile(project, text);

    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({project}));
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        CMainFrame& frame = window.Frame();
        frame.showNormal();
        frame.resize(1000, 700);
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        ASSERT_NE(app.GetDocManager()->OpenDocumentFile(dir.file("blinky/blinky.c")), nullptr);
        // Events are processed so the new subwindow is active before it is looked up.
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = frame.MdiArea()->activeSubWindow();
        // The cast gives nullptr when the active window is not a source view, and the assertion
        // then stops the test.
        auto* view = sub ? dynamic_cast<CSourceView*>(sub->widget()) : nullptr;
        ASSERT_NE(view, nullptr);

        // The caret goes to the last line so the typed statement starts there.
        view->GoToLine(view->GetLineCount() - 1);
        QTest::keyClicks(view, "n = strlen");
        EXPECT_TRUE(view->GetTooltipWnd()->isVisible());
        EXPECT_EQ(view->GetTooltipWnd()->GetText(), "int strlen(char *string)");
        EXPECT_TRUE(frame.grab().save(
            QString::fromStdString((testsupport::binaryDir() / "ide-code-hint-typed.png").string()), "PNG"));
        // Typing the argument and the closing parenthesis must hide the tooltip again.
        QTest::keyClicks(view, "(s)");
        EXPECT_FALSE(view->GetTooltipWnd()->isVisible());
        // The document is marked unmodified before the frame closes.
        view->GetSourceDoc()->SetModifiedFlag(false);
        frame.close();
    }
    app.ExitInstance();
    // The registry is reloaded again once the application has exited.
    platform::reloadRegistry();
}

} // namespace
