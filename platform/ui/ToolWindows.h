// Keeps a main window's tool windows drawn over it: its floating docking windows and the
// other tool windows it owns (a plug-in's window). Each shown one is mapped again, transient
// for the main window's native window, once the main window is shown and whenever its
// native window is made anew.
#pragma once

class QMainWindow;

namespace platform {

// Installs the keeper on the window; it lives as long as the window.
void keepToolWindowsOverWindow(QMainWindow& window);

} // namespace platform
