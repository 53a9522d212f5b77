/*
 * Keeps a QTabBar in step with a QMdiArea. Each tab's data holds its sub-window's pointer as an
 * integer. Update reconciles the tabs with the area's window list, and choosing a tab activates
 * that window. Until Install sets the area, Update does nothing. The updating_ flag stops Update's
 * own index changes from being taken as user clicks.
 */
#include "ide/shell/frame/c_MDITabs.h"

#include "platform/StringHelpers.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace ide {

namespace {

constexpr int kMaxTitle = 255;

// A window's title as its tab shows it: the name as it stands, "&" and all.
QString titleAsShown(const QMdiSubWindow* w)
{
    // The title is cut to kMaxTitle characters before literalLabel, so the cap counts the title's
    // own characters.
    return QString::fromStdString(platform::literalLabel(w->windowTitle().left(kMaxTitle).toStdString()));
}

} // namespace

c_MDITabs::c_MDITabs(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("MDITabs"));
    setFocusPolicy(Qt::NoFocus);
    setDocumentMode(true);
    setExpanding(false);
    // Names stay whole, so that one among many can be found: the bar scrolls when they do not
    // fit.
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    setDrawBase(true);
    // currentChanged also fires when Update removes tabs or sets the index. The flag keeps those
    // from activating windows.
    connect(this, &QTabBar::currentChanged, this, [this] {
        if (!updating_)
            ActivateTab();
    });
}

void c_MDITabs::Install(CMainFrame*, QMdiArea* mdiClient, int flags)
{
    mdi_ = mdiClient;
    // For example, flags kTop | kMinimumTwo (5) give tabs on top, no icons, and a bar hidden until
    // two windows are open.
    minimum_ = (flags & kMinimumTwo) ? 2 : 1;
    icons_ = (flags & kIcons) != 0;
    setShape((flags & kTop) ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    // Every activation rebuilds the tabs, which is also how a newly opened window gets its tab.
    connect(mdi_, &QMdiArea::subWindowActivated, this, &c_MDITabs::Update);
    Update();
}

QMdiSubWindow* c_MDITabs::WindowOfTab(int index) const
{
    // A tab without data gives 0, so an index of -1 or an unset tab yields a null window.
    return reinterpret_cast<QMdiSubWindow*>(tabData(index).value<quintptr>());
}

void c_MDITabs::Update()
{
    if (!mdi_)
        return;
    updating_ = true;
    // Painting is held off while many tabs change at once, so the bar is drawn once at the end.
    setUpdatesEnabled(false);
    QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::StackingOrder);
    QMdiSubWindow* active = mdi_->activeSubWindow();
    // The loop walks backwards, so removeTab(i) shifts only tabs that have already been visited.
    for (int i = count() - 1; i >= 0; --i) {
        QMdiSubWindow* w = WindowOfTab(i);
        if (!windows.contains(w)) {
            removeTab(i);
            continue;
        }
        setTabText(i, titleAsShown(w));
        if (icons_)
            setTabIcon(i, w->windowIcon());
        if (w == active)
            setCurrentIndex(i);
        // After this loop, windows holds only the windows that have no tab yet.
        windows.removeOne(w);
    }
    // Windows without a tab yet, in stacking order.
    for (QMdiSubWindow* w : windows) {
        const int i = addTab(titleAsShown(w));
        setTabData(i, QVariant::fromValue(reinterpret_cast<quintptr>(w)));
        if (icons_)
            setTabIcon(i, w->windowIcon());
        if (w == active)
            setCurrentIndex(i);
        // UniqueConnection keeps a window that gets a tab a second time from being connected
        // twice.
        connect(w, &QWidget::windowTitleChanged, this, &c_MDITabs::Update, Qt::UniqueConnection);
        // Queued, so Update runs after the destruction has finished rather than while the window
        // is being torn down.
        connect(w, &QObject::destroyed, this, &c_MDITabs::Update, Qt::QueuedConnection);
    }
    // With a minimum of 2 and one window open, the bar hides and the document area takes its
    // height.
    setVisible(count() >= minimum_);
    setUpdatesEnabled(true);
    updating_ = false;
}

void c_MDITabs::ActivateTab()
{
    if (QMdiSubWindow* w = WindowOfTab(currentIndex()))
        mdi_->setActiveSubWindow(w);
}

void c_MDITabs::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair has already made this tab current, so its window is the one
    // maximised.
    if (QMdiSubWindow* w = WindowOfTab(currentIndex()))
        w->showMaximized();
    QTabBar::mouseDoubleClickEvent(event);
}

void c_MDITabs::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = tabAt(event->pos());
    if (index < 0)
        return; // beside the tabs: no menu
    setCurrentIndex(index);
    QMdiSubWindow* w = WindowOfTab(index);
    if (!w)
        return;
    mdi_->setActiveSubWindow(w);
    // A window without a system menu shows no menu; its tab is still selected and its window
    // activated.
    if (QMenu* menu = w->systemMenu())
        menu->exec(event->globalPos());
}

} // namespace ide
