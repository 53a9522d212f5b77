// Answering the modal dialogs that a command opens, as a user does while it waits for them.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Runs the handler on the first modal dialog of type T once it shows; the handler ends it.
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
