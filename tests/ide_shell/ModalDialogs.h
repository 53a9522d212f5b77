// Working a modal dialog from a test: the dialog's exec() blocks the test, so the handler is
// run from the event loop once the dialog shows, and the handler ends the dialog.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace testsupport {

// Runs the handler on the first modal dialog of type T once it shows.
template <class T>
void whenShown(std::function<void(T&)> handler)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        handler(*dialog);
    });
    timer->start();
}

} // namespace testsupport
