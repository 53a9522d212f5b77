// `ide` started interactively with the example project: the frame comes up maximised on a
// first run, F7 builds with the real SDCC toolkit into the Build pane, and a syntax error
// becomes a located row that F4 marks; a screenshot of that window goes to the build folder.
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/KitHivesTest.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>

using namespace ide;

namespace fs = std::filesystem;

namespace {

class IdeMainWindowTest : public KitHivesTest {
protected:
    IdeMainWindowTest()
    {
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        project = dir.file("blinky/blinky.prj");
    }
    static std::vector<std::string> rows(const COutputListView& v)
    {
        std::vector<std::string> out;
        for (int i = 0; i < v.RowCount(); ++i)
            out.push_back(v.RowText(i));
        return out;
    }
    static bool anyRowHas(const COutputListView& v, const std::string& part)
    {
        for (const auto& r : rows(v))
            if (r.find(part) != std::string::npos)
                return true;
        return false;
    }

    QApplication& qt = testsupport::qtApp();
    std::string project;
};

TEST_F(IdeMainWindowTest, F7BuildsTheExampleProjectIntoTheBuildPane)
{
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({project}));
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        CMainFrame& frame = window.Frame();
        EXPECT_TRUE(frame.windowState() & Qt::WindowMaximized);
        EXPECT_FALSE(frame.Bar(103)->isHidden());
        EXPECT_FALSE(frame.Bar(102)->isHidden());
        ASSERT_NE(app.GetCurrentProject(), nullptr);
        EXPECT_TRUE(app.GetCurrentProject()->IsNamed());

        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame, Qt::Key_F7);
        settle();
        EXPECT_TRUE(anyRowHas(*frame.GetBuildOutput(), "blinky.hex")) << ::testing::PrintToString(rows(*frame.GetBuildOutput()));
        EXPECT_FALSE(frame.GetBuildOutput()->HasErrors());
        EXPECT_TRUE(fs::exists(dir.path() / "blinky/blinky.hex"));
        // Download and Set Mode have their handlers: Download names the program file; the
        // example has no loader, so the board's mode cannot be set.
        frame.Router().updateAll();
        QAction* download = frame.Router().action(cmd::DOWNLOAD);
        ASSERT_NE(download, nullptr);
        EXPECT_TRUE(download->isEnabled());
        EXPECT_EQ(download->text(), QStringLiteral("Do&wnload blinky.hex"));
        EXPECT_FALSE(frame.Router().action(cmd::SET_MODE)->isEnabled());
        frame.close();
    }
    app.ExitInstance();
}

TEST_F(IdeMainWindowTest, ASyntaxErrorIsLocatedAndMarkedByF4AndTheWindowIsPhotographed)
{
    testsupport::writeFile(dir.file("blinky/delay.c"), "void delay_ms(unsigned int ms)\n{\n    ms--\n}\n");
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({project}));
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        CMainFrame& frame = window.Frame();
        frame.showNormal();
        frame.resize(1280, 800);
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame, Qt::Key_F7);
        settle();
        CBuildOutput* build = frame.GetBuildOutput();
        ASSERT_TRUE(build->HasErrors()) << ::testing::PrintToString(rows(*build));
        int located = -1;
        for (int i = 0; i < build->RowCount() && located < 0; ++i)
            if (build->RowRecord(i))
                located = i;
        ASSERT_GE(located, 0);
        EXPECT_EQ(build->RowRecord(located)->file.find("delay.c") != std::string::npos, true);
        EXPECT_GT(build->RowRecord(located)->line, 0);

        QTest::keyClick(&frame, Qt::Key_F4);
        settle();
        EXPECT_TRUE(build->HasCurrentError());
        EXPECT_TRUE(build->RowRecord(build->CurrentIndex())->marked);
        // The file opens in its window at the line, with the error mark there alone.
        auto* sub = frame.MdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* view = dynamic_cast<CSourceView*>(sub->widget());
        ASSERT_NE(view, nullptr);
        CSourceDoc* doc = view->GetSourceDoc();
        EXPECT_EQ(doc->GetFileName(), "delay.c");
        const int line = build->RowRecord(build->CurrentIndex())->line;
        EXPECT_EQ(doc->GetTextBuffer().FindLineWithFlag(LINEFLAG_ERROR), line - 1);
        EXPECT_EQ(view->GetCursorPos().y, line - 1);

        const QString shot = QString::fromStdString((testsupport::binaryDir() / "ide-build-error.png").string());
        EXPECT_TRUE(frame.grab().save(shot, "PNG"));
        frame.close();
    }
    app.ExitInstance();
}

// The kit's own icon, not Qt's, stands on the program's windows, a maximised document
// window's at the left of the menu bar too; the desktop knows the window as its entry's.
TEST_F(IdeMainWindowTest, TheKitsIconIsTheWindowsIcon)
{
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({project}));
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        const QImage own = QIcon(QStringLiteral(":/tessaly/tessaly.svg")).pixmap(32, 32).toImage();
        ASSERT_FALSE(own.isNull()) << "the kit's icon is in the program";
        EXPECT_EQ(window.Frame().windowIcon().pixmap(32, 32).toImage(), own);
        EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).toImage(), own);
        // The desktop finds the program's entry (and on Wayland the window's icon) by this name.
        const std::string entry = QGuiApplication::desktopFileName().toStdString() + ".desktop.in";
        EXPECT_TRUE(fs::exists(testsupport::sourceDir() / "ide/desktop" / entry)) << entry;
        window.Frame().close();
    }
    app.ExitInstance();
}

// A project on the command line that cannot be opened is said so over the shown window,
// not over an empty screen before the window comes.
TEST_F(IdeMainWindowTest, ABadProjectOnTheCommandLineIsReportedOverTheShownWindow)
{
    const std::string bad = dir.write("bad/bad.prj", "this is no project\r\n");
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({bad}));
    std::vector<std::string> texts;
    std::vector<bool> overShownFrame;
    platform::MessagePresenter before = platform::setMessagePresenter([&](const platform::MessageBoxRequest& r) {
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown = shown || (qobject_cast<CMainFrame*>(w) && w->isVisible());
        texts.push_back(r.text);
        overShownFrame.push_back(shown);
        return platform::unattendedAnswer(r.style);
    });
    {
        IdeMainWindow window(app);
        const bool created = window.Create();
        platform::setMessagePresenter(std::move(before));
        ASSERT_TRUE(created);
        ASSERT_FALSE(texts.empty()) << "the bad project is not reported";
        EXPECT_EQ(overShownFrame, std::vector<bool>(texts.size(), true)) << ::testing::PrintToString(texts);
        ASSERT_NE(app.GetCurrentProject(), nullptr);
        EXPECT_FALSE(app.GetCurrentProject()->IsNamed());
        window.Frame().close();
    }
    app.ExitInstance();
}

} // namespace
