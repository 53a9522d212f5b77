// Document windows in the frame: the tab bar mirrors them (shown from one window, hidden
// with none, following titles and the active window), and a window left maximised makes
// the next one open maximised until the user restores one.
#include "ide/shell/CChildFrame.h"
#include "ide/shell/CMainFrame.h"
#include "ide/shell/c_MDITabs.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/FrameTestHost.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTest>

using namespace ide;

namespace {

class DocumentWindowsTest : public ::testing::Test {
protected:
    DocumentWindowsTest()
    {
        platform::reloadRegistry();
        EXPECT_EQ(frame.OnCreate(), 0);
        frame.show();
    }
    ~DocumentWindowsTest() override { platform::reloadRegistry(); }

    CChildFrame* open(const char* title) { return CChildFrame::Open(frame, new QPlainTextEdit, title); }
    // Lets closed windows go (as the event loop does) and their tabs follow.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QStringList tabTexts()
    {
        QStringList t;
        for (int i = 0; i < frame.Tabs().count(); ++i)
            t << frame.Tabs().tabText(i);
        return t;
    }

    QApplication& app = testsupport::qtApp();
    testsupport::ScopedHives hives;
    FrameTestHost host;
    CMainFrame frame{host};
};

TEST_F(DocumentWindowsTest, TabsFollowTheWindowsTheirTitlesAndTheActiveOne)
{
    host.openMaximized = 0;
    EXPECT_TRUE(frame.Tabs().isHidden());
    CChildFrame* a = open("main.c");
    EXPECT_FALSE(frame.Tabs().isHidden()); // shown from one window
    CChildFrame* b = open("util.h");
    EXPECT_EQ(tabTexts(), (QStringList{"main.c", "util.h"}));
    EXPECT_EQ(frame.Tabs().currentIndex(), 1);

    b->setWindowTitle("util2.h"); // a Save As
    EXPECT_EQ(tabTexts(), (QStringList{"main.c", "util2.h"}));

    frame.Tabs().setCurrentIndex(0); // a click on a tab
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), a);

    b->close();
    settle();
    EXPECT_EQ(tabTexts(), (QStringList{"main.c"}));
    EXPECT_EQ(frame.Tabs().currentIndex(), 0);
    a->close();
    settle();
    EXPECT_TRUE(frame.Tabs().isHidden());
    EXPECT_EQ(frame.windowTitle(), QApplication::applicationName());
}

TEST_F(DocumentWindowsTest, AWindowLeftMaximisedMakesTheNextOpenMaximisedUntilOneIsRestored)
{
    host.openMaximized = 0;
    CChildFrame* a = open("a.c");
    EXPECT_FALSE(a->isMaximized());
    a->showMaximized();
    EXPECT_EQ(host.openMaximized, 1);
    a->close();
    settle();

    CChildFrame* b = open("b.c");
    EXPECT_TRUE(b->isMaximized());
    CChildFrame* c = open("c.c"); // follows the active maximised window
    EXPECT_TRUE(c->isMaximized());
    c->showNormal();
    EXPECT_EQ(host.openMaximized, 0);
}

TEST_F(DocumentWindowsTest, DoubleClickOnTheBarMaximisesTheSelectedWindow)
{
    host.openMaximized = 0;
    CChildFrame* a = open("a.c");
    QTest::mouseDClick(&frame.Tabs(), Qt::LeftButton, {}, frame.Tabs().tabRect(0).center());
    EXPECT_TRUE(a->isMaximized());
}

} // namespace
