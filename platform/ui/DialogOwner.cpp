#include "platform/ui/DialogOwner.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QWindow>

namespace platform {

namespace {

// A dialog's own window: a dialog, a message box or a file dialog, not a tool window, menu
// or tool-tip.
bool isDialogWindow(const QWidget& widget)
{
    return widget.isWindow() && (widget.windowType() == Qt::Dialog || widget.windowType() == Qt::Sheet);
}

bool isShown(const QWidget* widget, const QWidget* except)
{
    return widget && widget != except && widget->isVisible();
}

QPointer<QMainWindow>& keptMainWindow()
{
    static QPointer<QMainWindow> window;
    return window;
}

// Qt makes a dialog transient for its parent's window as it makes its native window: a dialog
// without a parent is transient for nothing, and one whose parent is hidden for a window the
// window manager does not show. The show event comes before the window is mapped, so the link
// set here is the one the window manager is told.
class DialogKeeper : public QObject {
public:
    explicit DialogKeeper(QMainWindow& window) : QObject(&window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        QWindow* native = dialog->windowHandle();
        if (!isDialogWindow(*dialog) || !native)
            return false;
        if (const QWindow* current = native->transientParent(); current && current->isVisible())
            return false;
        if (QWidget* owner = dialogOwner(dialog))
            if (QWindow* ownerNative = owner->window()->windowHandle(); ownerNative && ownerNative != native)
                native->setTransientParent(ownerNative);
        return false;
    }
};

} // namespace

void keepDialogsOverWindow(QMainWindow& window)
{
    keptMainWindow() = &window;
    new DialogKeeper(window);
}

QWidget* dialogOwner(const QWidget* dialog)
{
    if (QWidget* modal = QApplication::activeModalWidget(); isShown(modal, dialog))
        return modal;
    if (QMainWindow* main = keptMainWindow(); isShown(main, dialog))
        return main;
    if (QWidget* active = QApplication::activeWindow(); isShown(active, dialog))
        return active;
    return nullptr;
}

} // namespace platform
