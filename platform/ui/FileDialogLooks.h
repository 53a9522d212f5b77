// How the program's file dialogs look: Qt's own file dialog (no desktop dialog stands in for
// it here) opens its detail list with columns that its width cuts. Installed once on the
// application, this widens each column of a file dialog's list to its header when the dialog
// shows, and the dialog until the list holds them all.
#pragma once

class QApplication;

namespace platform {

void installFileDialogLooks(QApplication& app);

} // namespace platform
