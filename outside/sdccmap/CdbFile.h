// The parts of SDCC's debug file (the ".cdb" the linker writes with --debug) that the map
// needs: modules, symbols with their type chains and address spaces, functions, and the
// linker's address records for C lines and symbols.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdccmap {

// A symbol record ("S:" or "F:"): "<scope>$<name>$<level>$<block>(<type>),<space>,<onstack>,<stack>..."
struct CdbSymbol {
    std::string id;       // the text the linker's records name it by: "G$counter$0_0$0"
    std::string module;   // the module whose records hold it
    char scope = 'G';     // 'G' global, 'F' file static, 'L' local
    std::string function; // a local's function
    std::string name;
    unsigned size = 0;              // bytes, the "{n}" of the type
    std::vector<std::string> chain; // "DA4d", "SI", ...
    bool isUnsigned = false;
    char space = 'Z';
    bool onStack = false;
    std::vector<std::string> registers; // "r7" for a value kept in registers
    bool isFunction = false;            // an "F:" record
};

// A linker record "L:C$<file>$<line>$<level>$<block>:<addr>".
struct CdbLineRecord {
    std::string file;
    int line = 0;
    uint32_t address = 0;
};

struct CdbFile {
    std::vector<std::string> modules;
    std::vector<CdbSymbol> symbols;
    std::vector<CdbLineRecord> lines;
    // Symbol and function addresses by record id: "G$counter$0_0$0" -> 8, and function
    // starts and ends by name ("main").
    std::map<std::string, uint32_t> addresses;
    std::map<std::string, uint32_t> functionStarts;
    std::map<std::string, uint32_t> functionEnds;
};

std::optional<CdbSymbol> ParseCdbSymbol(std::string_view record, bool isFunction);
// Adds one line of the file; lines it does not know are passed over.
void AddCdbLine(CdbFile& file, std::string_view line);

} // namespace sdccmap
