// The docking layout of a main window (toolbars and docking windows: where they dock, their
// sizes, which are shown) kept in the application's profile as one binary value, so it
// survives a restart. Docking windows and toolbars need stable object names for it.
#pragma once

#include "platform/Profile.h"

#include <string_view>

class QMainWindow;

namespace platform {

// Stores the layout under the section; 0 or the registry's result code.
int saveDockLayout(const QMainWindow& window, const Profile& profile, std::string_view section);
// Applies a stored layout; false when there is none or it does not fit this window.
bool loadDockLayout(QMainWindow& window, const Profile& profile, std::string_view section);

} // namespace platform
