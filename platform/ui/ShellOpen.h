// "Open" a file or a link the way the desktop does (the stand-in for the shell's open verb):
// a web or mail link goes to the desktop's handler, anything else must name an existing file
// or folder, which opens in the program the desktop associates with it.
#pragma once

#include <string>

namespace platform {

// False when the target does not exist or the desktop could not start its handler.
bool shellOpen(const std::string& target);
// The local file a target names ("file:" links too); "" for a web or mail link.
std::string shellOpenFile(const std::string& target);
// Whether the desktop names a program for files of this one's type (xdg-mime's default
// application): without one, opening it shows the user nothing.
bool hasDesktopHandler(const std::string& path);

} // namespace platform
