// The command ids of the programs' menus, toolbars, keys and status-bar panes, with the system's
// numbers: the class library's standard file, edit, print and view commands, ide's own and
// Brevik's. One list for the documents of this layer, the views and the frames above it; the
// handlers live with whatever takes each command.
#pragma once

namespace cmd {
// Toolbars (View > Toolbars) and docking windows (View).
inline constexpr unsigned TOOLBAR_STANDARD = 143, TOOLBAR_FIND = 181, TOOLBAR_VIEWS = 165,
                          TOOLBAR_DEBUG = 150, TOOLBAR_TERMINAL = 193;
inline constexpr unsigned BAR_OUTPUT = 102, BAR_WORKSPACE = 103, BAR_TERMINAL = 104, BAR_MEMORY = 105,
                          BAR_VARIABLES = 106, BAR_REGISTERS = 107, BAR_CALLSTACK = 108,
                          BAR_SPECIAL_FEATURES = 128;
inline constexpr unsigned DEFAULT_BAR_POSITIONS = 32941;
inline constexpr unsigned PREV_WINDOW = 32922, NEXT_WINDOW = 32923;
inline constexpr unsigned CALCULATOR = 32788;
inline constexpr unsigned HELP_ITEM_FIRST = 1500, HELP_ITEM_LAST = 1550;
inline constexpr unsigned TOGGLE_INSERT = 32793;
inline constexpr unsigned GOTO_NEXT_ERROR = 32850, GOTO_PREV_ERROR = 32851;
// Status-bar panes.
inline constexpr unsigned PANE_LINE_COLUMN = 109, PANE_CONNECTION = 111, SOURCE_PROPERTIES = 112;
inline constexpr unsigned INDICATOR_CAPS = 59137, INDICATOR_NUM = 59138, INDICATOR_SCRL = 59139,
                          INDICATOR_OVR = 59140;
// File and edit.
inline constexpr unsigned FILE_NEW = 57600, FILE_OPEN = 57601, FILE_CLOSE = 57602, FILE_SAVE = 57603,
                          FILE_SAVE_AS = 57604, FILE_PAGE_SETUP = 57605, FILE_PRINT = 57607, FILE_PRINT_DIRECT = 57608,
                          FILE_PRINT_PREVIEW = 57609, APP_EXIT = 57665, CLOSE_ALL = 32864, SAVE_ALL = 32927;
inline constexpr unsigned RECENT_FILE_FIRST = 57616, RECENT_FILE_LAST = 57631;
inline constexpr unsigned EDIT_CUT = 57635, EDIT_COPY = 57634, EDIT_PASTE = 57637, EDIT_UNDO = 57643,
                          EDIT_REDO = 57644, EDIT_FIND = 57636, EDIT_REPEAT = 57640, EDIT_REPLACE = 57641,
                          EDIT_SELECT_ALL = 57642;
inline constexpr unsigned EDIT_GOTO_LINE = 32796, EDIT_READ_ONLY = 37007;
inline constexpr unsigned FIND_IN_FILES = 32801;
// Project and build.
inline constexpr unsigned NEW_PROJECT = 32794, OPEN_PROJECT = 32821, OPEN_EXAMPLE_PROJECT = 32949,
                          CLOSE_PROJECT = 32822, PROJECT_SETTINGS = 32853, ADD_FILES = 32823;
inline constexpr unsigned RECENT_PROJECT_FIRST = 32832, RECENT_PROJECT_LAST = 32839;
inline constexpr unsigned COMPILE = 32780, BUILD = 32786, DOWNLOAD = 32784, SET_MODE = 183;
// Debug.
inline constexpr unsigned GO = 32865, STEP_INTO = 32866, STEP_OVER = 32880, STEP_OUT = 32883,
                          BREAK = 32882, STOP_DEBUGGING = 32877, RESTART = 32881,
                          TOGGLE_BREAKPOINT = 32878, DISASSEMBLY = 32944;
// Terminal.
inline constexpr unsigned TERMINAL_CONNECT = 32931, TERMINAL_DISCONNECT = 32930;
inline constexpr unsigned TERMINAL_TOGGLE_CONNECT = 32795, TERMINAL_START_LOGGING = 32932,
                          TERMINAL_STOP_LOGGING = 32933, TERMINAL_CLEAR = 32940;
// Tools and help.
inline constexpr unsigned OPTIONS = 32785, TERMINAL_PROPERTIES = 32934, ASCII_CHART = 32787,
                          ADD_TOOL = 32799, HELP_TOPICS = 57667, HELP = 57670, ABOUT = 57664;
inline constexpr unsigned USER_TOOL_FIRST = 38800, USER_TOOL_LAST = 38815;
// Brevik: the status bar and the application looks; the stored look is one of these ids.
inline constexpr unsigned VIEW_STATUS_BAR = 59393;
inline constexpr unsigned APPLOOK_FIRST = 210, APPLOOK_LAST = 218;
inline constexpr unsigned APPLOOK_VS_2005 = 214; // the look of a first start
} // namespace cmd
