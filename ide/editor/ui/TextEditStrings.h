// The texts of the editing view's Undo and Redo menu items, in the program's string table
// by their resource numbers.
#pragma once

namespace ide {

inline constexpr unsigned IDS_MENU_UNDO_FORMAT = 8615; // "&Undo %s\tCtrl+Z"
inline constexpr unsigned IDS_MENU_REDO_FORMAT = 8616; // "&Redo %s\tCtrl+Y"
inline constexpr unsigned IDS_MENU_UNDO_DEFAULT = 8617;
inline constexpr unsigned IDS_MENU_REDO_DEFAULT = 8618;

void RegisterTextEditStrings();

} // namespace ide
