// The start of a program with windows: its QApplication, made only when the window system can
// be reached. Without a display to open, Qt ends a program with an abort (SIGABRT) and a text
// about reinstalling it; a program started here says in one line that there is no display and
// ends with status 1.
#pragma once

#include <QApplication>

#include <memory>
#include <string>

namespace platform {

// The line that says why `program` cannot open its windows, from the display variables of its
// environment (DISPLAY for X11, WAYLAND_DISPLAY for Wayland; empty when unset).
std::string noDisplayText(const std::string& program, const std::string& display, const std::string& waylandDisplay);

// Makes the program's QApplication. When Qt finds no window system to open (no display
// named, or the one named cannot be reached), writes noDisplayText to standard error and ends
// the process with status 1. Qt's own messages while it starts are held back until it has
// started, so that the line stands alone.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const std::string& program);

} // namespace platform
