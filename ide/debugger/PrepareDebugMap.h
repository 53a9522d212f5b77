// Making sure an up-to-date, valid debug map file exists beside the program file: the
// toolkit's debug-map library writes it when it is missing or older than the program. For a
// program outside the project (judged on the real path) the map and its listing are made in
// the project from the program the link left there, and nothing beside the program is touched.
#pragma once

#include <string>

namespace ide {

class COptions;
class CProject;
class IDebugMapHost;

// The string resources the messages use ("%1" stands for the file).
inline constexpr unsigned IDS_EXECUTABLE_FILE_IS = 39001;
inline constexpr unsigned IDS_MAP_FILE_IS = 39003;
inline constexpr unsigned IDS_CANNOT_DELETE_FILE = 40121;
inline constexpr unsigned IDS_MAP_FILE_FORMAT_UNKNOWN = 40152;

// True when mapFile (set in any case) names a valid map of the program file. Every step
// reports to the host's Debug pane.
bool PrepareDebugMap(IDebugMapHost& host, const COptions& options, const CProject& project,
                     const std::string& programFile, std::string& mapFile);

// The debug-map library's message callback: appends the text to the Debug pane of the
// preparation in progress (nothing when none runs).
extern "C" void DebugMapMessageCallback(const char* text);

} // namespace ide
