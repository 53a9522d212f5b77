/*
 * Keeps a tab bar in step with the sub-windows of an MDI area. Each tab stores its window's
 * pointer as tab data, Update rebuilds titles, icons and the current tab from the area's list, and
 * choosing a tab activates its window. Install must come first, since it sets the area and flags
 * and ties Update to window activation; until then Update does nothing. The updating_ flag keeps
 * the tab changes Update makes itself from turning into activations.
 */
#include "ide/shell/c_MDITabs.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace ide {

namespace {
// Titles longer than this are cut before they reach a tab.
constexpr int kMaxTitle = 255;
}

c_MDITabs::c_MDITabs(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("MDITabs"));
    setFocusPolicy(Qt::NoFocus);
    setDocumentMode(true);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setDrawBase(true);
    connect(this, &QTabBar::currentChanged, this, [this] {
        if (!updating_)
            ActivateTab();
    });
}

void c_MDITabs::Install(CMainFrame*, QMdiArea* mdiClient, int flags)
{
    mdi_ = mdiClient;
    // With kMinimumTwo the bar stays hidden while only one window is open.
    minimum_ = (flags & kMinimumTwo) ? 2 : 1;
    icons_ = (flags & kIcons) != 0;
    setShape((flags & kTop) ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &c_MDITabs::Update);
    Update();
}

QMdiSubWindow* c_MDITabs::WindowOfTab(int index) const
{
    // An index with no tab (currentIndex() is -1 on an empty bar) gives an empty variant, and so a
    // null window.
    return reinterpret_cast<QMdiSubWindow*>(tabData(index).value<quintptr>());
}

void c_MDITabs::Update()
{
    if (!mdi_)
        return;
    // Guards against currentChanged re-entering through ActivateTab while this method adds,
    // removes or selects tabs; repaints are held back until the rebuild is done.
    updating_ = true;
    setUpdatesEnabled(false);
    QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::StackingOrder);
    QMdiSubWindow* active = mdi_->activeSubWindow();
    // Walks backwards so that removeTab does not shift the tabs still to be visited. Each window
    // that keeps its tab is dropped from the list, so only the new ones remain.
    for (int i = count() - 1; i >= 0; --i) {
        QMdiSubWindow* w = WindowOfTab(i);
        if (!windows.contains(w)) {
            removeTab(i);
            continue;
        }
        setTabText(i, w->windowTitle().left(kMaxTitle));
        if (icons_)
            setTabIcon(i, w->windowIcon());
        if (w == active)
            setCurrentIndex(i);
        windows.removeOne(w);
    }
    // Windows without a tab yet, in stacking order.
    for (QMdiSubWindow* w : windows) {
        const int i = addTab(w->windowTitle().left(kMaxTitle));
        setTabData(i, QVariant::fromValue(reinterpret_cast<quintptr>(w)));
        if (icons_)
            setTabIcon(i, w->windowIcon());
        if (w == active)
            setCurrentIndex(i);
        // UniqueConnection keeps a window from calling Update more than once per title change. The
        // destroyed link is queued, so Update runs after the signal rather than inside the
        // window's destruction.
        connect(w, &QWidget::windowTitleChanged, this, &c_MDITabs::Update, Qt::UniqueConnection);
        connect(w, &QObject::destroyed, this, &c_MDITabs::Update, Qt::QueuedConnection);
    }
    // Example: with kMinimumTwo and one window, count() is 1, so the bar hides.
    setVisible(count() >= minimum_);
    setUpdatesEnabled(true);
    updating_ = false;
}

void c_MDITabs::ActivateTab()
{
    if (QMdiSubWindow* w = WindowOfTab(currentIndex()))
        mdi_->setActiveSubWindow(w);
}

// The press that started the double-click has already made the clicked tab current, so its window
// is the one maximised.
void c_MDITabs::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (QMdiSubWindow* w = WindowOfTab(currentIndex()))
        w->showMaximized();
    QTabBar::mouseDoubleClickEvent(event);
}

void c_MDITabs::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = tabAt(event->pos());
    if (index < 0)
        return; // beside the tabs: no menu
    // The tab under the pointer becomes current and its window active before that window's own
    // system menu is shown at the click.
    setCurrentIndex(index);
    QMdiSubWindow* w = WindowOfTab(index);
    if (!w)
        return;
    mdi_->setActiveSubWindow(w);
    if (QMenu* menu = w->systemMenu())
        menu->exec(event->globalPos());
}

} // namespace ide
