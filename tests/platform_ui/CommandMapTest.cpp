// Command routing along a chain of targets and the state update handlers give, through the
// QActions menus and toolbars share.
#include "platform/ui/CommandMap.h"
#include "platform/ui/CommandRouter.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace platform;

namespace {

struct Chain {
    CommandMap view, document, frame, app;
    CommandChain chain() const { return {&view, &document, &frame, &app}; }
};

TEST(CommandMapTest, TheFirstTargetWithAHandlerTakesTheCommand)
{
    Chain c;
    std::string took;
    c.frame.on(100, [&] { took = "frame"; });
    c.app.on(100, [&] { took = "app"; });
    c.app.onRange(1500, 1550, [&](unsigned id) { took = "app " + std::to_string(id); });
    c.view.on(200, [&] { took = "view"; });

    struct Case { unsigned id; bool routed; const char* took; };
    const Case cases[] = {{100, true, "frame"}, {1501, true, "app 1501"}, {200, true, "view"}, {300, false, ""}};
    for (const auto& k : cases) {
        took.clear();
        EXPECT_EQ(routeCommand(c.chain(), k.id), k.routed) << k.id;
        EXPECT_EQ(took, k.took) << k.id;
    }
}

TEST(CommandMapTest, UpdateHandlersDecideElseAHandlerEnablesAndNothingDisables)
{
    Chain c;
    c.app.on(1, [] {});
    c.frame.onUpdate(2, [](CommandUpdate& u) { u.enable(false); });
    c.app.on(2, [] {});
    c.document.onUpdate(3, [](CommandUpdate& u) { u.setCheck(true); u.setText("Third"); });
    c.view.onUpdate(4, [](CommandUpdate& u) { u.enable(false); });
    c.frame.onUpdate(4, [](CommandUpdate& u) { u.enable(true); });

    EXPECT_EQ(routeUpdate(c.chain(), 1).enabled, true);  // handler, no update handler
    EXPECT_EQ(routeUpdate(c.chain(), 2).enabled, false); // update handler wins
    const CommandUpdate third = routeUpdate(c.chain(), 3);
    EXPECT_EQ(third.enabled, true); // an update handler that says nothing leaves it usable
    EXPECT_EQ(third.checked, true);
    EXPECT_EQ(third.text, "Third");
    EXPECT_EQ(routeUpdate(c.chain(), 4).enabled, false); // the view comes first
    EXPECT_EQ(routeUpdate(c.chain(), 5).enabled, false); // nobody handles it
}

TEST(CommandRouterTest, ActionsFollowTheirUpdateHandlersAndDisabledCommandsDoNotRun)
{
    testsupport::qtApp();
    Chain c;
    bool allowed = false;
    int runs = 0;
    c.app.on(7, [&] { ++runs; });
    c.app.onUpdate(7, [&](CommandUpdate& u) { u.enable(allowed); u.setCheck(allowed); });

    CommandRouter router;
    router.setChain([&] { return c.chain(); });
    QAction* a = router.add({7, "&Seven\tF7", "Does the seventh thing", {QKeySequence(Qt::Key_F7)}, {}, {}});
    EXPECT_EQ(a->toolTip(), "Seven (F7)");
    EXPECT_EQ(a->statusTip(), "Does the seventh thing");
    EXPECT_EQ(router.add({7, "other", "", {}, {}, {}}), a); // one action per id

    QMenu menu;
    menu.addAction(a);
    router.updateMenu(&menu);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(router.execute(7)); // a shortcut that beats the idle update is refused
    EXPECT_EQ(runs, 0);

    allowed = true;
    router.updateAll();
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(a->isChecked());
    a->trigger();
    EXPECT_EQ(runs, 1);
}

} // namespace
