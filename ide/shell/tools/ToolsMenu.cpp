/*
 * Rebuilds the user-tool items of the bar's Tools menu in place: the old items are taken out by
 * their command ids, the current list is inserted just above the separator over Add Tool, and
 * doubled separators are pruned.
 */
#include "ide/shell/tools/ToolsMenu.h"

#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/MenuTexts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ide {

namespace {

QMenu* findToolsMenu(QMenuBar& bar)
{
    // Only a top-level menu whose text is exactly "Tools" or "&Tools" is found.
    for (QAction* a : bar.actions())
        if (a->menu() && (a->text() == QLatin1String("Tools") || a->text() == QLatin1String("&Tools")))
            return a->menu();
    return nullptr;
}

} // namespace

void RebuildToolsMenu(QMenuBar& bar, platform::CommandRouter& router, const std::vector<UserTool>& tools)
{
    QMenu* menu = findToolsMenu(bar);
    if (!menu)
        return;
    for (unsigned id = cmd::USER_TOOL_FIRST; id <= cmd::USER_TOOL_LAST; ++id)
        if (QAction* a = router.action(id))
            menu->removeAction(a);

    QAction* addTool = router.action(cmd::ADD_TOOL);
    const QList<QAction*> items = menu->actions();
    const qsizetype at = addTool ? items.indexOf(addTool) : -1;
    if (at < 0)
        return;
    // The tools go between two separators directly above "Add Tool".
    QAction* before = nullptr;
    // Two separators right above Add Tool are reused with the tools between them; otherwise one
    // separator is inserted above Add Tool and the tools go above it.
    if (at >= 2 && items[at - 1]->isSeparator() && items[at - 2]->isSeparator()) {
        before = items[at - 1];
    } else {
        before = new QAction(menu);
        before->setSeparator(true);
        menu->insertAction(addTool, before);
    }

    // A tool's name is shown as the user wrote it, with a letter the menu's other items leave.
    std::string letters = platform::menuLetters(*menu);
    // With more tools than ids from USER_TOOL_FIRST to USER_TOOL_LAST, the extra tools get no
    // item.
    const size_t count = std::min<size_t>(tools.size(), cmd::USER_TOOL_LAST - cmd::USER_TOOL_FIRST + 1);
    for (size_t i = 0; i < count; ++i) {
        const unsigned id = cmd::USER_TOOL_FIRST + static_cast<unsigned>(i);
        const QString name = QString::fromStdString(platform::labelWithFreeLetter(tools[i].name, letters));
        QAction* a = router.add({id, name, {}, {}, {}, {}});
        a->setText(name);
        a->setStatusTip(QString::fromStdString(UserToolCommandLine(tools[i])));
        a->setToolTip(a->statusTip());
        menu->insertAction(before, a);
    }

    // No separator directly after another.
    bool lastWasSeparator = false;
    // actions() returns a copy, so removing inside the loop does not disturb it; only separators
    // the menu owns are deleted, and with no tools this drops the second of two adjacent
    // separators.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() && lastWasSeparator) {
            menu->removeAction(a);
            if (a->parent() == menu)
                delete a;
            continue;
        }
        lastWasSeparator = a->isSeparator();
    }
}

} // namespace ide
