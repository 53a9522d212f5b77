// Document windows in the frame: the tab bar mirrors them (shown from one window, hidden
// with none, following titles and the active window) with each name whole and as it stands,
// the Window menu lists them, and a window left maximised makes the next one open maximised
// until the user restores one.
#include "ide/shell/frame/CChildFrame.h"
#include "ide/shell/frame/CMainFrame.h"
#include "ide/shell/frame/c_MDITabs.h"
#include "platform/Registry.h"
#include "platform/ui/WindowListDialog.h"
#include "tests/common/MenuLetters.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/FrameTestHost.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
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

// A name is shown as it stands, "&" and all, and gives its tab no letter.
TEST_F(DocumentWindowsTest, TabsShowNamesAsTheyAre)
{
    const QStringList names = {"a&b.c", "R&&D.h", "&x", "100% & more.asm"};
    for (const QString& name : names)
        open(name.toUtf8().constData());
    ASSERT_EQ(frame.Tabs().count(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(testsupport::shownText(frame.Tabs().tabText(i)), names[i]);
        EXPECT_EQ(testsupport::menuLetter(frame.Tabs().tabText(i)), 0) << names[i].toStdString();
    }
}

// Among many windows each tab still shows its whole name (the bar scrolls), so that one can
// be found by its name.
TEST_F(DocumentWindowsTest, ManyTabsKeepTheirNamesWholeAndTheBarScrolls)
{
    frame.showNormal();
    frame.resize(640, 480);
    for (int i = 0; i < 40; ++i)
        open(("module_with_a_long_name_" + std::to_string(i) + ".c").c_str());
    QCoreApplication::processEvents();
    c_MDITabs& tabs = frame.Tabs();
    ASSERT_EQ(tabs.count(), 40);
    int total = 0;
    for (int i = 0; i < tabs.count(); ++i) {
        const QString shown = testsupport::shownText(tabs.tabText(i));
        EXPECT_GE(tabs.tabRect(i).width(), tabs.fontMetrics().horizontalAdvance(shown)) << shown.toStdString();
        total += tabs.tabRect(i).width();
    }
    EXPECT_GT(total, tabs.width()); // they do not all fit: the bar scrolls
    // The active window's tab is brought into sight.
    EXPECT_TRUE(tabs.rect().intersects(tabs.tabRect(tabs.currentIndex())));
}

// The Window menu lists the windows below its own items: the first nine by their digits, the
// active one checked, and all of them in "Windows..." once there are more.
TEST_F(DocumentWindowsTest, TheWindowMenuListsTheWindowsAndAllOfThemBeyondNine)
{
    host.openMaximized = 0;
    QMenu* menu = frame.WindowMenu();
    ASSERT_NE(menu, nullptr);
    const auto listed = [&] {
        emit menu->aboutToShow();
        QStringList out;
        bool below = false;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                below = true;
            else if (below)
                out << a->text() + (a->isChecked() ? QStringLiteral(" [x]") : QString());
        }
        emit menu->aboutToHide();
        return out;
    };
    EXPECT_TRUE(listed().isEmpty());
    std::vector<CChildFrame*> windows;
    for (int i = 0; i < 12; ++i)
        windows.push_back(open(i == 1 ? "R&D.c" : ("w" + std::to_string(i) + ".c").c_str()));
    ASSERT_EQ(listed(), (QStringList{"&1 w0.c", "&2 R&&D.c", "&3 w2.c", "&4 w3.c", "&5 w4.c", "&6 w5.c", "&7 w6.c", "&8 w7.c",
                                     "&9 w8.c", "&Windows..."}));

    // A listed window is chosen by its item.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("&3 w2.c"))
            a->trigger();
    emit menu->aboutToHide();
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), windows[2]);
    EXPECT_EQ(listed().value(2), QStringLiteral("&3 w2.c [x]"));

    // One beyond the ninth, from the list of all of them.
    QStringList all;
    testsupport::whenShown<platform::WindowListDialog>([&](platform::WindowListDialog& d) {
        for (int i = 0; i < d.List()->count(); ++i)
            all << d.List()->item(i)->text();
        EXPECT_EQ(d.List()->currentRow(), 2); // the active one
        d.List()->setCurrentRow(11);
        d.accept();
    });
    emit menu->aboutToShow();
    menu->actions().back()->trigger();
    emit menu->aboutToHide();
    EXPECT_EQ(all.size(), 12);
    EXPECT_EQ(all.at(1), QStringLiteral("R&D.c"));
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), windows[11]);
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
