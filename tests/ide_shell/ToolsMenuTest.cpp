// The user tools' part of the Tools menu, rebuilt on a menu bar: the tools stand between two
// separators above "Add Tool" whatever the menu held before, removing them leaves one
// separator, and only the first sixteen get items (the ids after them belong to nothing).
// Each shows its name as it stands, with a letter no other item of the menu has.
#include "ide/shell/tools/ToolsMenu.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandRouter.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace ide;

namespace {

// A menu described as texts: "-" a separator, "+" Add Tool, anything else an item of its own.
// "again" is the menu after a second rebuild with the same tools.
struct MenuCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> withTools;
    std::vector<std::string> again;
    std::vector<std::string> withoutTools;
};

class ToolsMenuTest : public ::testing::Test {
protected:
    ToolsMenuTest()
    {
        menu = bar.addMenu(QStringLiteral("&Tools"));
        router.add({cmd::ADD_TOOL, QStringLiteral("Add Tool..."), {}, {}, {}, {}});
    }
    void fill(const std::vector<std::string>& items)
    {
        for (const std::string& item : items) {
            if (item == "-")
                menu->addSeparator();
            else if (item == "+")
                menu->addAction(router.action(cmd::ADD_TOOL));
            else
                menu->addAction(QString::fromStdString(item));
        }
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (QAction* a : menu->actions())
            out.push_back(a->isSeparator() ? "-" : a == router.action(cmd::ADD_TOOL) ? "+" : a->text().toStdString());
        return out;
    }
    static std::vector<UserTool> tools(int count)
    {
        std::vector<UserTool> out;
        for (int i = 0; i < count; ++i)
            out.push_back({"tool" + std::to_string(i), "/bin/tool" + std::to_string(i), "-x", ""});
        return out;
    }

    // The application comes before the first widget.
    QApplication& app = testsupport::qtApp();
    QMenuBar bar;
    QMenu* menu;
    platform::CommandRouter router;
};

class ToolsMenu : public ToolsMenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ToolsMenu, ToolsStandBetweenTwoSeparatorsAboveAddTool)
{
    const MenuCase& c = GetParam();
    fill(c.before);
    RebuildToolsMenu(bar, router, tools(3));
    EXPECT_EQ(shown(), c.withTools);
    RebuildToolsMenu(bar, router, tools(3)); // nothing doubles
    EXPECT_EQ(shown(), c.again);
    RebuildToolsMenu(bar, router, {});
    EXPECT_EQ(shown(), c.withoutTools);
}

const MenuCase kMenus[] = {
    {"frame_menu", {"Options", "Chart", "-", "+"},
     {"Options", "Chart", "-", "&tool0", "t&ool1", "too&l2", "-", "+"},
     {"Options", "Chart", "-", "&tool0", "t&ool1", "too&l2", "-", "+"}, {"Options", "Chart", "-", "+"}},
    {"add_tool_first", {"+", "Options"}, {"&tool0", "t&ool1", "too&l2", "-", "+", "Options"},
     {"-", "&tool0", "t&ool1", "too&l2", "-", "+", "Options"}, {"-", "+", "Options"}},
    // Without a separator the tools follow the items at once; the next rebuild then finds
    // the one separator and puts a second above the tools.
    {"no_separator", {"Options", "+"}, {"Options", "&tool0", "t&ool1", "too&l2", "-", "+"},
     {"Options", "-", "&tool0", "t&ool1", "too&l2", "-", "+"}, {"Options", "-", "+"}},
    {"two_separators", {"Options", "-", "-", "+"}, {"Options", "-", "&tool0", "t&ool1", "too&l2", "-", "+"},
     {"Options", "-", "&tool0", "t&ool1", "too&l2", "-", "+"}, {"Options", "-", "+"}},
    // The letters of the menu's own items stay theirs; a name's "&" is shown.
    {"lettered_menu", {"&Options", "&Terminal", "-", "+"},
     {"&Options", "&Terminal", "-", "too&l0", "tool&1", "tool&2", "-", "+"},
     {"&Options", "&Terminal", "-", "too&l0", "tool&1", "tool&2", "-", "+"}, {"&Options", "&Terminal", "-", "+"}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, ToolsMenu, ::testing::ValuesIn(kMenus), testsupport::CaseName{});

TEST_F(ToolsMenuTest, OnlyTheFirstSixteenToolsGetItemsWithTheirIdsAndCommandLines)
{
    fill({"Options", "-", "+"});
    RebuildToolsMenu(bar, router, tools(20));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3 + 16 + 1);
    // The names share their letters: the later ones take their digits while they last.
    const char* texts[] = {"&tool0", "t&ool1", "too&l2", "tool&3", "tool&4", "tool&5", "tool&6", "tool&7",
                           "tool&8", "tool&9", "tool&10", "tool11", "tool1&2", "tool13", "tool14", "tool15"};
    for (unsigned i = 0; i < 16; ++i) {
        QAction* a = items[2 + i];
        EXPECT_EQ(a, router.action(cmd::USER_TOOL_FIRST + i));
        EXPECT_EQ(a->text().toStdString(), texts[i]);
        EXPECT_EQ(a->statusTip().toStdString(), "/bin/tool" + std::to_string(i) + " -x");
    }
    EXPECT_EQ(router.action(cmd::USER_TOOL_LAST + 1), nullptr);
    // A shorter list afterwards takes the items of the tools that are gone away.
    RebuildToolsMenu(bar, router, tools(2));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Options", "-", "&tool0", "t&ool1", "-", "+"}));
}

TEST_F(ToolsMenuTest, AToolsNameIsShownAsItStands)
{
    fill({"&Options", "-", "+"});
    RebuildToolsMenu(bar, router, {{"Grep & Sed", "/bin/grep", "", ""}, {"&Make", "/bin/make", "", ""}});
    EXPECT_EQ(shown(), (std::vector<std::string>{"&Options", "-", "&Grep && Sed", "&&&Make", "-", "+"}));
}

TEST_F(ToolsMenuTest, WithoutTheToolsMenuOrAddToolNothingChanges)
{
    fill({"Options", "-"});
    RebuildToolsMenu(bar, router, tools(2));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Options", "-"}));
    menu->setTitle(QStringLiteral("&Extras"));
    menu->addAction(router.action(cmd::ADD_TOOL));
    RebuildToolsMenu(bar, router, tools(2));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Options", "-", "+"}));
}

} // namespace
