// Tool windows stand over their main window: a dock restored floating before its window is
// shown, and a dock floating or a plug-in's tool window while the window gets a new native
// window, are shown again after the window, transient for it, where they were; a hidden one
// stays hidden until it is shown, and then comes over the window too.
#include "platform/ui/DockLayout.h"
#include "platform/ui/ToolWindows.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/NativeWindows.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QWindow>

#include <memory>

using namespace platform;

namespace {

// RestoredBeforeShow loads a layout saved from another window into a fresh one before it is shown;
// NativeWindowRemade floats the dock on a shown window and then makes that window's native window
// again.
enum class Trigger { RestoredBeforeShow, NativeWindowRemade };

struct Case {
    const char* what;
    Trigger trigger;
    bool hidden;
};

const Case kCases[] = {
    {"restored floating and shown, before its window is shown", Trigger::RestoredBeforeShow, false},
    {"restored floating and hidden", Trigger::RestoredBeforeShow, true},
    {"floating and shown when the window's native window is made anew", Trigger::NativeWindowRemade, false},
    {"floating and hidden when the window's native window is made anew", Trigger::NativeWindowRemade, true},
};

// Place given to the floating dock or tool window; each check expects exactly this geometry back
// after the trigger.
const QRect kPlace(120, 90, 240, 160);

// Both docks get object names because the tests find "Bar103" by name with findChild.
std::unique_ptr<QMainWindow> makeWindow()
{
    auto w = std::make_unique<QMainWindow>();
    for (const char* name : {"Bar102", "Bar103"}) {
        auto* d = new QDockWidget(name, w.get());
        d->setObjectName(name);
        w->addDockWidget(Qt::LeftDockWidgetArea, d);
    }
    return w;
}

QDockWidget* floated(QMainWindow& window, bool hidden)
{
    // Floats "Bar103" first, then sets its geometry and visibility, so kPlace and the hidden state
    // belong to the floating window.
    auto* dock = window.findChild<QDockWidget*>("Bar103");
    dock->setFloating(true);
    dock->setGeometry(kPlace);
    dock->setVisible(!hidden);
    return dock;
}

TEST(ToolWindowsTest, AFloatingDockIsShownOverItsWindowWhereItWas)
{
    testsupport::qtApp();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        testsupport::ScopedHives hives;
        Profile profile("Quelmar", "Tessaly");
        testsupport::NativeShowOrder order;
        std::unique_ptr<QMainWindow> window;
        if (c.trigger == Trigger::RestoredBeforeShow) {
            // The first window is shown and its dock floated before saving, so the saved layout
            // holds a floating dock at kPlace, hidden or shown as the case says.
            auto first = makeWindow();
            first->show();
            floated(*first, c.hidden);
            ASSERT_EQ(saveDockLayout(*first, profile, "Bar State"), 0);
            window = makeWindow();
            // The window is set up to keep its tool windows over it before the saved layout is
            // loaded and before it is shown, so the dock comes back floating while its own window
            // is not yet on screen.
            keepToolWindowsOverWindow(*window);
            ASSERT_TRUE(loadDockLayout(*window, profile, "Bar State"));
            window->show();
        } else {
            window = makeWindow();
            keepToolWindowsOverWindow(*window);
            window->show();
            floated(*window, c.hidden);
            // Events are processed so the dock is floating on screen before the native window is
            // made anew.
            QCoreApplication::processEvents();
            testsupport::remakeNativeWindow(*window);
        }
        QCoreApplication::processEvents();

        auto* dock = window->findChild<QDockWidget*>("Bar103");
        EXPECT_EQ(dock->isHidden(), c.hidden);
        // A hidden dock must still be hidden after the trigger; showing it then puts it through
        // the same place, transient-parent and order checks as a shown one.
        if (c.hidden) {
            dock->show();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(dock->isWindow());
        EXPECT_EQ(dock->geometry(), kPlace);
        ASSERT_TRUE(dock->windowHandle());
        EXPECT_EQ(dock->windowHandle()->transientParent(), window->windowHandle());
        EXPECT_TRUE(order.shownAfter(dock->windowHandle(), window->windowHandle()));
    }
}

TEST(ToolWindowsTest, APluginsToolWindowComesBackOverItsWindowWhenTheNativeWindowIsMadeAnew)
{
    testsupport::qtApp();
    testsupport::NativeShowOrder order;
    auto window = makeWindow();
    keepToolWindowsOverWindow(*window);
    window->show();
    // A plain widget with the Qt::Tool flag and the main window as parent stands for a plug-in's
    // tool window, which is not a dock.
    auto* tool = new QWidget(window.get(), Qt::Tool);
    tool->setGeometry(kPlace);
    tool->show();
    QCoreApplication::processEvents();

    testsupport::remakeNativeWindow(*window);
    QCoreApplication::processEvents();

    ASSERT_TRUE(tool->windowHandle());
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->geometry(), kPlace);
    EXPECT_EQ(tool->windowHandle()->transientParent(), window->windowHandle());
    EXPECT_TRUE(order.shownAfter(tool->windowHandle(), window->windowHandle()));
}

} // namespace
