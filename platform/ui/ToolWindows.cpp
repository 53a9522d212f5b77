#include "platform/ui/ToolWindows.h"

#include <QEvent>
#include <QMainWindow>
#include <QWindow>

namespace platform {

namespace {

// A window manager stacks a tool window (a floating dock, a plug-in's window) over its main
// window only when it was mapped as a transient of the main window's native window as the
// manager knows it. A dock restored floating is mapped before its main window is; and when
// Qt makes a main window's native window anew (it does so when the first browser or OpenGL
// view enters it), the tool windows lose their link to it. Either way the tool window still
// counts as shown but stands behind the main window. Mapping it again, after the main
// window, mends both. Dialogs are left alone: hiding one would end it.
class ToolWindowKeeper : public QObject {
public:
    explicit ToolWindowKeeper(QMainWindow& window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A show the window system reports (the window coming back from an icon) makes no
        // native window: the tool windows come back with it.
        const bool shown = event->type() == QEvent::Show && !event->spontaneous();
        if (watched == &window_ && (shown || event->type() == QEvent::WinIdChange))
            schedule();
        return false;
    }

private:
    // Later, so that the main window's own map request has gone out first: the window manager
    // then takes the tool windows' requests when it already knows the main window.
    void schedule()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, [this] { remapToolWindows(); }, Qt::QueuedConnection);
    }

    void remapToolWindows()
    {
        pending_ = false;
        QWindow* native = window_.windowHandle();
        if (!window_.isVisible() || !native || !native->handle())
            return; // the next show or native window brings the tool windows
        // A docked dock is no window; a floating one is a tool window like the others.
        for (QWidget* tool : window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!tool->isWindow() || tool->windowType() != Qt::Tool || !tool->windowHandle())
                continue;
            tool->windowHandle()->setTransientParent(native);
            if (!tool->isHidden()) {
                tool->hide();
                tool->show();
            }
        }
    }

    QMainWindow& window_;
    bool pending_ = false;
};

} // namespace

void keepToolWindowsOverWindow(QMainWindow& window)
{
    new ToolWindowKeeper(window);
}

} // namespace platform
