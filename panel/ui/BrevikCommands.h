// The command ids of Brevik's menus, toolbar and shortcuts (the class library's standard
// numbers for the file and view commands, the panel's own for the looks).
#pragma once

inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;
inline constexpr unsigned ID_FILE_MRU_FILE1 = 57616; // the recent files, 57616-57619
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// The application looks, 210-218; the stored look is one of these ids.
inline constexpr unsigned ID_VIEW_APPLOOK_FIRST = 210;
inline constexpr unsigned ID_VIEW_APPLOOK_LAST = 218;
inline constexpr unsigned ID_VIEW_APPLOOK_VS_2005 = 214; // the look of a first start
