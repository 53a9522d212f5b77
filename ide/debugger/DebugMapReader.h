// Reading a debug map file into a CIdeDebugMap, the quick check of its header, and the file
// names the map writer uses.
#pragma once

#include "ide/debugger/CIdeDebugMap.h"

#include <memory>
#include <string>

namespace ide {

class IDebugTextSink;

// A regular file that opens and whose first line is a header of a version up to 1.1.
bool IsValidMapFile(const std::string& path);

// The map of that file, or null when it cannot be read or any line rejects it (a header of
// a later version, a bad 'F', 'S' or '@' line, a source file that does not exist, symbols
// out of number order). The description of a known memory model goes to the sink, if any.
std::unique_ptr<CIdeDebugMap> LoadDebugMap(const std::string& path, IDebugTextSink* sink = nullptr);

// The 8.3-style name the map writer gives long names: the first six characters of the name
// before its first '.', "~1" for the rest ("~" when only one more follows), then the
// extension from that '.'.
std::string MakeShortFileName(const std::string& path);

// The map file of a program file: up to and including its last '.', then "MAP"; a name
// without '.' gets "MAP" appended.
std::string DebugMapFileFor(const std::string& programFile);

} // namespace ide
