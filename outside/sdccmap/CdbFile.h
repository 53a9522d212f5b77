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
    unsigned elements = 1;          // the product of the chain's leading array dimensions
    bool isUnsigned = false;
    char space = 'Z';
    bool onStack = false;
    int stackOffset = 0;                // a local on the stack: its offset there
    std::vector<std::string> registers; // "r7" for a value kept in registers
    bool isFunction = false;            // an "F:" record
    int registerBank = 0;               // a function's register bank (its "using")
};

// The key a function goes by: its name when global, "F<module>$<name>" when static, so
// static functions of one name in two modules stay apart.
std::string FunctionKey(const CdbSymbol& function);

// A structure type ("T:" record): its name and its members, each a symbol whose address
// is its offset in the structure.
struct CdbStructure {
    std::string name;
    std::vector<std::pair<unsigned, CdbSymbol>> members; // offset, member
};

// A linker record "L:C$<file>$<line>$<level>$<block>:<addr>", or of an assembler line
// "L:A$<module>$<line>:<addr>" (then file holds the module).
struct CdbLineRecord {
    std::string file;
    int line = 0;
    uint32_t address = 0;
};

struct CdbFile {
    std::vector<std::string> modules;
    std::vector<CdbSymbol> symbols;
    std::vector<CdbLineRecord> lines;
    std::vector<CdbLineRecord> assemblerLines;
    std::map<std::string, CdbStructure> structures; // by name
    // Symbol and function addresses by record id: "G$counter$0_0$0" -> 8, and function
    // starts and ends by their key ("main", "Fdelay$wait").
    std::map<std::string, uint32_t> addresses;
    std::map<std::string, uint32_t> functionStarts;
    std::map<std::string, uint32_t> functionEnds;
};

// The largest memory space of the 8051 (code, external RAM): no variable is larger, no
// array has more elements.
inline constexpr unsigned kLargestSpace = 0x10000;

// The symbol of a record, or nullopt with what is wrong in error.
std::optional<CdbSymbol> ParseCdbSymbol(std::string_view record, bool isFunction, std::string& error);
// Adds one line of the file; lines of kinds it does not read are passed over. Returns what
// is wrong with a malformed record, which is then left out; empty when the line was fine.
std::string AddCdbLine(CdbFile& file, std::string_view line);

} // namespace sdccmap
