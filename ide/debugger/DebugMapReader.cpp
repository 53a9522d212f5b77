/*
 * Builds a CIdeDebugMap from a debug map text file. The first line may be a version header, and
 * each later non-empty line is sent by its leading characters to one of these: the CPU, memory or
 * model word, a source file, a symbol, or an address-to-line mapping. One rejected line discards
 * the whole map. Symbols are checked against a counter carried across lines. Duplicate files are
 * merged once every line is read.
 */
#include "ide/debugger/DebugMapReader.h"

#include "ide/debugger/DebugMapLines.h"
#include "ide/debugger/IDebugTextSink.h"
#include "ide/settings/PathHelpers.h"
#include "platform/FileHelpers.h"

#include <sstream>

namespace ide {

namespace {

// The header line is at most this long; a longer first line is no header.
constexpr std::size_t kHeaderLength = 99;
constexpr int kMaxFileIndex = 255;

// Reads one line and drops a trailing carriage return, so files with CRLF line ends parse like LF
// ones; false only at end of input.
bool readLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

IDE_SYMBOL symbolOf(const DebugMapSymbolLine& line)
{
    IDE_SYMBOL symbol;
    symbol.name = line.name;
    symbol.type = line.type;
    symbol.address = line.address;
    symbol.value1 = line.value1;
    symbol.value2 = line.value2;
    // A non-zero second to fifth dimension gives value 2 (the last such one).
    for (int i = 1; i < 5; ++i) {
        if (line.dims[i] != 0)
            symbol.value2 = static_cast<uint32_t>(line.dims[i]);
    }
    symbol.fileIndex = static_cast<uint8_t>(line.fileIndex);
    if (symbol.type & IDE_SYMBOL_ARRAY) {
        // Only as many dimensions as the line actually gave are copied, and no more than value 2:
        // dims {3, 4, 0, 0, 0} with two read give value 2 = 4 and dimensions {3, 4}.
        uint32_t count = symbol.value2 < uint32_t(line.dimsRead) ? symbol.value2 : uint32_t(line.dimsRead);
        for (uint32_t i = 0; i < count; ++i)
            symbol.dimensions.push_back(static_cast<uint32_t>(line.dims[i]));
    }
    return symbol;
}

// False rejects the map.
bool readFileLine(const std::string& text, CIdeDebugMap& map)
{
    std::optional<DebugMapFileLine> file = ParseDebugMapFileLine(text);
    // Symbols and mappings name files by an 8-bit index: a larger one names nothing they
    // could reach, and growing the list to it could exhaust memory.
    if (!file || file->index > kMaxFileIndex || !IsExistingFile(file->path))
        return false;
    // A negative index passes the checks above yet stores no file; the line is still accepted.
    if (file->index >= 0)
        map.SetFile(static_cast<std::size_t>(file->index), platform::fullPath(file->path));
    return true;
}

// Handles one line; a line with any other leading character is passed over and accepted. The
// caller drops empty lines, so text[0] exists.
bool readMapLine(const std::string& text, CIdeDebugMap& map, int& symbolCount, IDebugTextSink* sink)
{
    if (text.rfind("CPU", 0) == 0) {
        map.cpu = ParseDebugMapWord(text, "CPU").value_or("");
    } else if (text.rfind("MEM", 0) == 0) {
        map.memory = ParseDebugMapWord(text, "MEM").value_or("");
    } else if (text.rfind("MOD", 0) == 0) {
        map.model = ParseDebugMapWord(text, "MOD").value_or("");
        std::string description = MemoryModelText(map.model);
        if (sink != nullptr && !description.empty())
            sink->AppendDebugText(description);
    } else if (text[0] == 'F') {
        return readFileLine(text, map);
    } else if (text[0] == 'S') {
        std::optional<DebugMapSymbolLine> symbol = ParseDebugMapSymbolLine(text);
        // The symbol's number must equal the count of symbols already added, so the first is 0 and
        // a repeated or skipped number rejects the map.
        if (!symbol || symbol->number != symbolCount)
            return false;
        map.AddSymbol(symbolOf(*symbol));
        ++symbolCount;
    } else if (text[0] == '@') {
        std::optional<DebugMapMappingLine> mapping = ParseDebugMapMappingLine(text);
        if (!mapping)
            return false;
        map.AddMapping({mapping->address, 0, static_cast<uint8_t>(mapping->fileIndex),
                        static_cast<uint16_t>(mapping->line)});
    }
    return true;
}

} // namespace

bool IsValidMapFile(const std::string& path)
{
    // The header and its line end are all that is read.
    std::optional<std::string> start = platform::readRegularFile(path, nullptr, kHeaderLength + 2);
    if (!start || start->empty())
        return false;
    std::istringstream in(*start);
    std::string line;
    readLine(in, line);
    // A first line with no line end within the bytes read is cut to the header's length before it
    // is parsed.
    if (line.size() > kHeaderLength)
        line.resize(kHeaderLength);
    std::optional<DebugMapVersion> version = ParseDebugMapHeader(line);
    return version && IsSupportedDebugMapVersion(*version);
}

std::unique_ptr<CIdeDebugMap> LoadDebugMap(const std::string& path, IDebugTextSink* sink)
{
    std::optional<std::string> text = platform::readRegularFile(path);
    if (!text)
        return nullptr;
    std::istringstream in(*text);

    auto map = std::make_unique<CIdeDebugMap>();
    std::string line;
    // An empty file yields an empty map rather than null.
    if (readLine(in, line)) {
        // A first line without the header's form is passed over; a later version rejects.
        std::optional<DebugMapVersion> version = ParseDebugMapHeader(line);
        if (version && !IsSupportedDebugMapVersion(*version))
            return nullptr;
    }
    int symbolCount = 0;
    while (readLine(in, line)) {
        if (!line.empty() && !readMapLine(line, *map, symbolCount, sink))
            return nullptr;
    }
    map->MergeDuplicateFiles();
    return map;
}

// Example: C:\dir\program.asm (seven characters before the dot) gives C:\dir\progra~.asm, and
// longname.c gives longna~1.c; names of six or fewer characters come back unchanged. Dots in
// directory names are skipped because the dot search starts at the name.
std::string MakeShortFileName(const std::string& path)
{
    std::size_t nameStart = path.find_last_of("\\/");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = path.find('.', nameStart);
    std::size_t baseLength = (dot == std::string::npos ? path.size() : dot) - nameStart;
    if (baseLength <= 6)
        return path;
    return path.substr(0, nameStart + 6) + (baseLength == 7 ? "~" : "~1")
        + (dot == std::string::npos ? std::string() : path.substr(dot));
}

std::string DebugMapFileFor(const std::string& programFile)
{
    std::size_t dot = programFile.rfind('.');
    // Example: prog.hex gives prog.MAP and prog gives progMAP; the last '.' is sought in the whole
    // path, directories included.
    return (dot == std::string::npos ? programFile : programFile.substr(0, dot + 1)) + "MAP";
}

} // namespace ide
