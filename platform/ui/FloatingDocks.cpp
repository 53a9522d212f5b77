#include "platform/ui/FloatingDocks.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>

namespace platform {

namespace {

// A window manager stacks a floating dock over its main window only when the dock was mapped
// as a transient of the main window's native window as the manager knows it. A dock restored
// floating is mapped before its main window is; and when Qt makes a main window's native
// window anew (it does so when the first browser or OpenGL view enters it), the docks lose
// their link to it. Either way the dock still counts as shown but stands behind the main
// window. Mapping it again, after the main window, mends both.
class FloatingDockKeeper : public QObject {
public:
    explicit FloatingDockKeeper(QMainWindow& window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A show the window system reports (the window coming back from an icon) makes no
        // native window: the docks come back with it.
        const bool shown = event->type() == QEvent::Show && !event->spontaneous();
        if (watched == &window_ && (shown || event->type() == QEvent::WinIdChange))
            schedule();
        return false;
    }

private:
    // Later, so that the main window's own map request has gone out first: the window manager
    // then takes the docks' requests when it already knows the main window.
    void schedule()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, [this] { remapDocks(); }, Qt::QueuedConnection);
    }

    void remapDocks()
    {
        pending_ = false;
        QWindow* native = window_.windowHandle();
        if (!window_.isVisible() || !native || !native->handle())
            return; // the next show or native window brings the docks
        for (QDockWidget* dock : window_.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!dock->isFloating() || !dock->windowHandle())
                continue;
            dock->windowHandle()->setTransientParent(native);
            if (!dock->isHidden()) {
                dock->hide();
                dock->show();
            }
        }
    }

    QMainWindow& window_;
    bool pending_ = false;
};

} // namespace

void keepFloatingDocksOverWindow(QMainWindow& window)
{
    new FloatingDockKeeper(window);
}

} // namespace platform
