// How the program's file dialogs look: Qt's own file dialog (no desktop dialog stands in for
// it here) opens its detail list with columns narrower than their headers. Installed once on
// the application, this widens each column of a file dialog's list to its header when the
// dialog shows, and the dialog to hold them.
#pragma once

class QApplication;

namespace platform {

void installFileDialogLooks(QApplication& app);

} // namespace platform
