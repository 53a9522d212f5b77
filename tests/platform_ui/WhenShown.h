// Driving a modal dialog from a test: the handler runs on the first modal dialog of the wanted
// type once the code under test has opened it and the window system has made it the active
// window (only then has the widget it gave the focus the focus); the handler ends the dialog.
// With an owner, the wait ends with the owner too: for a dialog that may not come while the
// owner (say the dialog that would ask it) is open.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

template <class T>
void whenShown(std::function<void(T&)> handler, QObject* owner = nullptr)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow())
            return;
        timer->stop();
        timer->deleteLater();
        handler(*dialog);
    });
    timer->start();
}

} // namespace testsupport
