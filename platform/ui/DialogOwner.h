// Every dialog and message box of a program is drawn over its owner: the modal dialog on top
// when one is shown, else the main window. A window manager keeps a window over another only
// when it was mapped transient for it; a box with no parent, or with a parent that is not a
// shown window (asked from a folder watcher, a timer or a worker's message while another
// program had the focus, or just after another box was answered), is stacked anywhere, maybe
// under the main window it blocks.
#pragma once

class QMainWindow;
class QWidget;

namespace platform {

// Installs the keeper for the window's program; it lives as long as the window. As each
// dialog shows, one that is not transient for a shown window is made transient for its owner;
// as it closes with the focus, the window it was opened from is made active again.
void keepDialogsOverWindow(QMainWindow& window);

// The window a dialog about to show belongs over: the modal dialog on top, else the shown
// main window that keepDialogsOverWindow was given, else the active window; none when none
// is shown. The dialog itself is passed so that it is never its own owner.
QWidget* dialogOwner(const QWidget* dialog = nullptr);

} // namespace platform
