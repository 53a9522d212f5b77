// The status-bar texts of the debugger windows for a change they refuse, shown on the frame
// that holds the window.
#pragma once

#include <QString>

class QWidget;

inline const QString kDebugRunningText = QStringLiteral("The program is running: stop it to change a value.");

// Shows the text on the status bar of the main window that holds the widget, if any.
void ShowDebugStatus(QWidget* widget, const QString& text);
