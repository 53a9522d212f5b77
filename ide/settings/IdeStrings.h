// The string resources of `ide`: texts by the program's resource numbers, put into the
// platform's string table at start-up. The texts of the result codes are the resources
// numbered code + 39000 (GetErrorText). Each part of the program adds the strings it shows
// here, in number order.
#pragma once

#include "platform/StringTable.h"

#include <span>

namespace ide {

// Every string of `ide`, in number order.
std::span<const platform::StringEntry> IdeStringTable();
// Adds them to the program's string table (again is harmless).
void RegisterIdeStrings();

// Resource numbers the code refers to by name.
inline constexpr unsigned IDS_RESULT_CODE_BASE = 39000; // + result code: the code's text
inline constexpr unsigned IDS_ERROR_OPENING_PROJECT = 41457;
inline constexpr unsigned IDS_PROJECT_SETTINGS_CAPTION = 41460;
inline constexpr unsigned IDS_APPLICATION_NAME = 57344;
inline constexpr unsigned IDS_OPTIONS_APPLIED = 40301;
inline constexpr unsigned IDS_OPTIONS_CAPTION = 41446;
inline constexpr unsigned IDS_OPTIONS_TERMINAL = 41452;
inline constexpr unsigned IDS_OPTIONS_LOADER = 41453;
inline constexpr unsigned IDS_TERMINAL_CONNECT = 41454;
inline constexpr unsigned IDS_TERMINAL_DISCONNECT = 41455;
inline constexpr unsigned IDS_NO_LOG_FILE = 61447;

} // namespace ide
