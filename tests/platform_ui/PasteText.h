// Pasting a text into a line edit as a user does (Ctrl+A, Ctrl+V through the clipboard), the
// way a value too long to type reaches a dialog.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <string>

namespace testsupport {

inline void pasteInto(QLineEdit* edit, const std::string& text)
{
    QApplication::clipboard()->setText(QString::fromStdString(text));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// A value of 100,000 characters, its start and end marked: longer than a line edit holds
// unless it is told to hold more.
inline std::string longValue(char fill)
{
    return "<" + std::string(100000 - 2, fill) + ">";
}

} // namespace testsupport
