#include "platform/ui/DialogOwner.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <vector>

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
//
// As a dialog closes, Qt leaves it to the window manager to choose the window that gets the
// focus next; one whose dialog went with it (a file dialog right after its replace question)
// may choose none, or another program's window, and keys then reach nothing. So the keeper
// remembers which window each dialog was opened from and makes that one active again, which
// gives its focus back to the widget that had it.
class DialogKeeper : public QObject {
public:
    explicit DialogKeeper(QMainWindow& window) : QObject(&window)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
            if (now)
                handingTo_ = nullptr;
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        QWindow* native = dialog->windowHandle();
        if (!isDialogWindow(*dialog) || !native)
            return false;
        // Those the window system sends (a dialog minimised and restored) neither open nor
        // close it.
        if (event->type() == QEvent::Show) {
            keepOverOwner(*dialog, *native);
            if (!event->spontaneous())
                rememberOpener(*dialog);
        } else if (!event->spontaneous()) {
            giveBackFocus(*dialog, *native);
        }
        return false;
    }

private:
    static void keepOverOwner(QWidget& dialog, QWindow& native)
    {
        if (const QWindow* current = native.transientParent(); current && current->isVisible())
            return;
        if (QWidget* owner = dialogOwner(&dialog))
            if (QWindow* ownerNative = owner->window()->windowHandle(); ownerNative && ownerNative != &native)
                native.setTransientParent(ownerNative);
    }

    // The window active as the dialog shows opened it (it is not active itself yet); with
    // none active, its owner stands for it.
    void rememberOpener(QWidget& dialog)
    {
        QWidget* opener = QApplication::activeWindow();
        if (!isShown(opener, &dialog))
            opener = dialogOwner(&dialog);
        std::erase_if(openers_, [&](const Opened& o) { return !o.dialog || o.dialog == &dialog; });
        openers_.push_back({&dialog, opener});
    }

    void giveBackFocus(QWidget& dialog, const QWindow& native)
    {
        QPointer<QWidget> opener;
        const auto found = std::find_if(openers_.begin(), openers_.end(), [&](const Opened& o) { return o.dialog == &dialog; });
        if (found != openers_.end()) {
            opener = found->opener;
            openers_.erase(found);
        }
        // A dialog closed while the user works in another window leaves the focus there: only
        // one that had it gives it back, or one that its closed question was handing it to
        // (the window system may not have made it active yet, and the question's window, gone
        // now, took the application's focus window with it).
        const QWindow* focus = QGuiApplication::focusWindow();
        const bool hadFocus = focus == &native || (focus && !focus->isVisible()) || handingTo_ == &dialog;
        if (!hadFocus)
            return;
        // An opener that went first (a dialog closed with its question) gives way to the owner.
        if (!isShown(opener, &dialog))
            opener = dialogOwner(&dialog);
        handingTo_ = opener;
        if (opener)
            opener->activateWindow();
    }

    struct Opened {
        QPointer<QWidget> dialog;
        QPointer<QWidget> opener;
    };
    std::vector<Opened> openers_;
    // The window just asked to become active, until the window system makes one active.
    QPointer<QWidget> handingTo_;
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
