// Keeps a main window's floating docking windows drawn over it: each shown floating dock is
// mapped again, transient for the main window's native window, once the main window is shown
// and whenever its native window is made anew.
#pragma once

class QMainWindow;

namespace platform {

// Installs the keeper on the window; it lives as long as the window.
void keepFloatingDocksOverWindow(QMainWindow& window);

} // namespace platform
