// The Qt face of command routing: one QAction per command id (shared by menus, toolbars and
// shortcuts), whose trigger is routed along the chain of command maps, and whose text,
// enabled and checked state the update handlers set when a menu opens and on idle.
#pragma once

#include "platform/ui/CommandMap.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <map>

class QAction;
class QMenu;

namespace platform {

struct CommandInfo {
    unsigned id = 0;
    QString text;                 // menu text with its "&" mnemonic
    QString statusTip;            // the status-bar text; also the tool-tip's source
    QList<QKeySequence> shortcuts;
    QIcon icon;
    QString toolTip;              // when empty: the menu text without "&" and the shortcut
};

class CommandRouter : public QObject {
    Q_OBJECT
public:
    using ChainSource = std::function<CommandChain()>;

    explicit CommandRouter(QObject* parent = nullptr);

    // Where commands go: called at every command and update, so the chain follows the
    // active view and document.
    void setChain(ChainSource source) { chain_ = std::move(source); }

    // The command's action, made (and parented to this router) on first use; add it to a
    // window (QWidget::addAction) for its shortcut to work there.
    QAction* add(const CommandInfo& info);
    QAction* action(unsigned id) const;

    // Routes the command; false when nothing took it.
    bool execute(unsigned id);
    // Runs the update handlers of every action / of the actions of one menu.
    void updateAll();
    void updateMenu(QMenu* menu);
    // Keeps a menu's actions up to date whenever it opens.
    void watch(QMenu* menu);
    // Starts the idle updates (toolbars and shortcuts follow the state without a menu).
    void startIdleUpdates(int intervalMs = 250);

signals:
    // After every run of the update handlers (for what follows the commands' state without
    // being an action, such as status-bar panes).
    void updated();

private:
    void updateAction(QAction* action);

    ChainSource chain_;
    std::map<unsigned, QAction*> actions_;
    QTimer idle_;
};

} // namespace platform
