// The line format of the debug map file: the header, the CPU/MEM/MOD words, the 'F' source
// file lines, the 'S' symbol lines and the '@' address mappings. Pure text logic, so the
// format can be checked line by line without any file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ide {

// "# MAPIDE ASCII Map file, Version:%d.%d.": the header as the writer puts it.
inline constexpr std::string_view kDebugMapHeaderPrefix = "# MAPIDE ASCII Map file, Version:";

struct DebugMapVersion {
    int major = 0;
    int minor = 0;
};

// The version of a header line; nullopt when the line does not have the header's form.
std::optional<DebugMapVersion> ParseDebugMapHeader(std::string_view line);
// Versions up to 1.1 are read: both numbers at most 1.
bool IsSupportedDebugMapVersion(const DebugMapVersion& version);

// "CPU : word", "MEM : word", "MOD : word": the word after the key; nullopt when the line
// holds no word there.
std::optional<std::string> ParseDebugMapWord(std::string_view line, std::string_view key);

// The Debug pane's description of a memory model named in a "MOD" line (any case); empty
// for a model it does not know.
std::string MemoryModelText(std::string_view model);

struct DebugMapFileLine {
    int index = 0;
    std::string path;
};

// An 'F' line: the text before the first ':' without its first five characters, trimmed,
// is the index (a complete decimal number); the text after it, trimmed, is the path.
std::optional<DebugMapFileLine> ParseDebugMapFileLine(std::string_view line);

// An 'S' line: "S%d : F:%d T:%x A:%x 1:%x 2:%x %s Dims: %d %d %d %d %d".
struct DebugMapSymbolLine {
    int number = 0;
    int fileIndex = 0;
    uint32_t type = 0;
    uint32_t address = 0;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    std::string name;
    int dims[5] = {0, 0, 0, 0, 0};
    int dimsRead = 0; // how many of the five "Dims:" numbers the line holds
};

// nullopt unless the seven fields up to the name are all there.
std::optional<DebugMapSymbolLine> ParseDebugMapSymbolLine(std::string_view line);

// An '@' line: "@%x: F:%d L:%d", all three fields required.
struct DebugMapMappingLine {
    uint32_t address = 0;
    int fileIndex = 0;
    int line = 0;
};

std::optional<DebugMapMappingLine> ParseDebugMapMappingLine(std::string_view line);

} // namespace ide
