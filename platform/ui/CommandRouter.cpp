/*
 * Keeps one QAction per command id, marked with its id in a dynamic property. Triggering an action
 * routes its command along the chain that the setChain source returns, then reruns every update
 * handler. Update handlers set an action's enabled, checked and text state when a watched menu
 * opens, after each command, and on each tick of the idle timer once startIdleUpdates has started
 * it. With no chain source set, execute returns false and updates change nothing.
 */
#include "platform/ui/CommandRouter.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

namespace platform {

namespace {

// Dynamic property key that marks an action as one of this router's; updateMenu uses it to skip
// other actions and updateAction uses it to read the id back.
constexpr const char* kIdProperty = "tessalyCommandId";

// Turns menu text into tool-tip text: it drops everything from the first tab, then every "&" not
// followed by another "&". For example, "Save && E&xit\tCtrl+Q" becomes "Save & Exit".
QString plainText(const QString& menuText)
{
    QString text = menuText;
    const int tab = text.indexOf('\t');
    if (tab >= 0)
        text.truncate(tab);
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

} // namespace

CommandRouter::CommandRouter(QObject* parent) : QObject(parent)
{
    // The timer only runs once startIdleUpdates starts it; each timeout reruns every update
    // handler.
    connect(&idle_, &QTimer::timeout, this, &CommandRouter::updateAll);
}

QAction* CommandRouter::add(const CommandInfo& info)
{
    // Adding an id a second time returns the first action unchanged and ignores the new info.
    if (QAction* existing = action(info.id))
        return existing;
    auto* a = new QAction(info.icon, info.text, this);
    a->setProperty(kIdProperty, info.id);
    a->setShortcuts(info.shortcuts);
    a->setStatusTip(info.statusTip);
    // The first shortcut is appended even to an explicit tool-tip. For example, "&Open" with
    // Ctrl+O becomes "Open (Ctrl+O)", in the platform's native key text.
    QString tip = info.toolTip.isEmpty() ? plainText(info.text) : info.toolTip;
    if (!info.shortcuts.isEmpty())
        tip += QStringLiteral(" (%1)").arg(info.shortcuts.first().toString(QKeySequence::NativeText));
    a->setToolTip(tip);
    const unsigned id = info.id;
    // The id is captured by value so the lambda does not refer to the caller's info.
    connect(a, &QAction::triggered, this, [this, id] {
        execute(id);
        updateAll();
    });
    actions_[id] = a;
    return a;
}

QAction* CommandRouter::action(unsigned id) const
{
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

bool CommandRouter::execute(unsigned id)
{
    if (!chain_)
        return false;
    // A shortcut may fire while the idle update has not caught up yet: ask first.
    const CommandUpdate state = routeUpdate(chain_(), id);
    // An unset enabled means no handler decided, so the command still runs; only an explicit false
    // blocks it.
    if (state.enabled && !*state.enabled)
        return false;
    return routeCommand(chain_(), id);
}

void CommandRouter::updateAction(QAction* a)
{
    if (!chain_)
        return;
    const CommandUpdate state = routeUpdate(chain_(), a->property(kIdProperty).toUInt());
    if (state.enabled)
        a->setEnabled(*state.enabled);
    // A checked state makes the action checkable from then on, even if later updates leave checked
    // unset.
    if (state.checked) {
        a->setCheckable(true);
        a->setChecked(*state.checked);
    }
    if (state.text)
        a->setText(QString::fromStdString(*state.text));
}

void CommandRouter::updateAll()
{
    for (auto& [id, a] : actions_)
        updateAction(a);
    emit updated();
}

void CommandRouter::updateMenu(QMenu* menu)
{
    // Only actions carrying the id property are updated; other items in the menu are left alone.
    for (QAction* a : menu->actions())
        if (a->property(kIdProperty).isValid())
            updateAction(a);
}

void CommandRouter::watch(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
}

void CommandRouter::startIdleUpdates(int intervalMs)
{
    idle_.start(intervalMs);
}

} // namespace platform
