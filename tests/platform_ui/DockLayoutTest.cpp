// The docking layout kept in the profile as a binary value: a closed docking window stays
// closed and a moved one stays moved after a restart.
#include "platform/ui/DockLayout.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMainWindow>

#include <memory>

using namespace platform;

namespace {

// Each call builds a new window with the same two dock widgets on the left; setObjectName gives
// each the name that findChild uses below, so both windows name their docks alike.
std::unique_ptr<QMainWindow> makeWindow()
{
    auto w = std::make_unique<QMainWindow>();
    const char* names[] = {"Bar102", "Bar103"};
    for (const char* name : names) {
        auto* d = new QDockWidget(name, w.get());
        d->setObjectName(name);
        w->addDockWidget(Qt::LeftDockWidgetArea, d);
    }
    return w;
}

TEST(DockLayoutTest, ALayoutSurvivesARestartAndAMissingOneChangesNothing)
{
    testsupport::qtApp();
    testsupport::ScopedHives hives;
    Profile profile("Quelmar", "Tessaly");

    auto first = makeWindow();
    // Under the fresh hives nothing is saved in "Bar State" yet, so loading reports false.
    EXPECT_FALSE(loadDockLayout(*first, profile, "Bar State"));
    first->show();
    first->findChild<QDockWidget*>("Bar102")->hide();
    first->addDockWidget(Qt::BottomDockWidgetArea, first->findChild<QDockWidget*>("Bar103"));
    // The test expects 0 from saving, and then a binary "Layout" value in the "Bar State" section.
    ASSERT_EQ(saveDockLayout(*first, profile, "Bar State"), 0);
    EXPECT_TRUE(profile.getBinary("Bar State", "Layout").has_value());

    auto second = makeWindow();
    // The second window starts with both docks shown on the left, so a hidden Bar102 and a bottom
    // Bar103 can only come from the saved layout.
    ASSERT_TRUE(loadDockLayout(*second, profile, "Bar State"));
    second->show();
    EXPECT_TRUE(second->findChild<QDockWidget*>("Bar102")->isHidden());
    EXPECT_EQ(second->dockWidgetArea(second->findChild<QDockWidget*>("Bar103")), Qt::BottomDockWidgetArea);
}

} // namespace
