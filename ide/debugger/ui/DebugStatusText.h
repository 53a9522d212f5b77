// Tells the user in the main window's status bar why a debugger window refused a change;
// the windows live in docking bars of that window, floating or not.
#pragma once

#include <QString>

class QWidget;

namespace ide {

// The texts of a change refused while the simulated program runs.
inline const QString kMemoryWhileRunningText = QStringLiteral("The program is running: memory can be changed once it stops.");
inline const QString kRegisterWhileRunningText = QStringLiteral("The program is running: registers can be changed once it stops.");
inline const QString kDebugRunningText = QStringLiteral("The program is running: stop it to change a value.");

void ShowDebugStatusText(QWidget* from, const QString& text);

} // namespace ide
