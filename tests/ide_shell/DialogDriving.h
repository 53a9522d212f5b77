// Driving dialogs from a test as a person would: a handler that runs on a modal dialog once
// it shows, and typing a field's text anew.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

// The handler runs on the first modal dialog of type T once it shows, and ends it.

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

// Selects the field's text, deletes it and types the new one key by key.
inline void retype(QLineEdit* edit, const std::string& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
}
