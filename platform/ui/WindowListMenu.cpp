/*
 * Keeps the tail of a Window menu in step with an MDI area. rebuild runs on each aboutToShow,
 * removes the actions it added last time and adds fresh ones. When there are more windows than
 * kListed, a last action opens the full list dialog through chooseFromAll.
 */
#include "platform/ui/WindowListMenu.h"

#include "platform/StringHelpers.h"
#include "platform/ui/WindowListDialog.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace platform {

WindowListMenu::WindowListMenu(QMenu* menu, QMdiArea* area) : QObject(menu), menu_(menu), area_(area)
{
    connect(menu_, &QMenu::aboutToShow, this, &WindowListMenu::rebuild);
}

void WindowListMenu::rebuild()
{
    // Only the actions this object added are removed; the menu's own items stay in place.
    for (QAction* a : items_) {
        menu_->removeAction(a);
        a->deleteLater();
    }
    items_.clear();
    const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    items_ << menu_->addSeparator();
    std::vector<std::string> names;
    for (int i = 0; i < windows.size() && i < kListed; ++i)
        names.push_back(windows[i]->windowTitle().toStdString());
    const std::vector<std::string> texts = numberedMenuTexts(names);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text is paired with the window at the same index, since names were taken in that
        // order; with 12 windows only the first 9 get actions here.
        QMdiSubWindow* window = windows[static_cast<int>(i)];
        QAction* a = menu_->addAction(QString::fromStdString(texts[i]));
        a->setCheckable(true);
        a->setChecked(window == area_->activeSubWindow());
        a->setStatusTip(tr("Activates this window"));
        connect(a, &QAction::triggered, area_, [area = area_, window] { area->setActiveSubWindow(window); });
        items_ << a;
    }
    // A separate item appears only when some windows went unnamed, such as the last 3 of 12.
    if (windows.size() > kListed) {
        QAction* all = menu_->addAction(tr("&Windows..."));
        all->setStatusTip(tr("Lists all open windows"));
        connect(all, &QAction::triggered, this, &WindowListMenu::chooseFromAll);
        items_ << all;
    }
}

void WindowListMenu::chooseFromAll()
{
    WindowListDialog dialog(area_, area_->window());
    if (dialog.exec() == QDialog::Accepted)
        if (QMdiSubWindow* chosen = dialog.Chosen())
            area_->setActiveSubWindow(chosen);
}

} // namespace platform
