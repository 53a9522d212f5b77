// Driving dialogs from a test as a person would: a handler that runs on a modal dialog once
// it shows, and typing a field's text anew.
#pragma once

#include "tests/platform_ui/WhenShown.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

using testsupport::whenShown;

// Selects the field's text, deletes it and types the new one key by key.
inline void retype(QLineEdit* edit, const std::string& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
}
