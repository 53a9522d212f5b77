// The loaded debug map of a built program: its source files by index (0 the listing), its
// symbols and its address-to-line mappings, all in file order, and the look-ups the debug
// session, the breakpoint list and the simulator's symbol look-ups ask of it. Every look-up
// is a scan in file order and the first match wins. Read-only once loaded.
#pragma once

#include "ide/debugger/IDE_ADDRESS_MAPPING.h"
#include "ide/debugger/IDE_SYMBOL.h"
#include "ide/debugger/IDE_WatchVariable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ide {

class CIdeDebugMap {
public:
    // The address that stands for "no address" in every look-up.
    static constexpr uint32_t kNoAddress = 0xFFFFFFFFu;

    virtual ~CIdeDebugMap() = default;

    // Filling, as the map file is read.
    void SetFile(std::size_t index, const std::string& path); // the list grows to hold it
    void AddSymbol(IDE_SYMBOL symbol) { symbols.push_back(std::move(symbol)); }
    void AddMapping(const IDE_ADDRESS_MAPPING& mapping) { mappings.push_back(mapping); }
    // Every symbol and mapping of a file listed twice names its first index.
    void MergeDuplicateFiles();

    // "" for an index at or beyond the end of the list (or never listed).
    std::string GetFile(std::size_t index) const;
    // The file name with extension of that path; "" when the path is.
    std::string GetFileName(std::size_t index) const;
    std::size_t GetFileCount() const { return files.size(); }
    // Whether any source file (index 1 and up) is listed.
    bool HasSourceFiles() const;

    // The source line whose code starts at the address: of the first file that has one, the
    // greatest line mapped there (earlier lines at the same address made no code).
    bool FindSourceLocation(uint32_t address, int& fileIndex, int& line) const;
    // The source line whose code holds the address: a line start there, else the last line
    // start below it within the function that holds it.
    bool FindSourceLineAt(uint32_t address, int& fileIndex, int& line) const;
    bool FindListingLine(uint32_t address, int& fileIndex, int& line) const;
    // The wanted line when it holds code, else the nearest line below it that does (line
    // moves down), when code lies above it too; the file by exact path before name.
    bool FindCodeLine(const std::string& file, int& line, uint32_t& address) const;

    // kNoAddress when no function has that name.
    uint32_t FindFunction(const std::string& name) const;
    bool IsFunctionStart(uint32_t address) const;
    // Empty name and kNoAddress for both ends when no function holds the address.
    bool FindFunctionAt(uint32_t address, std::string& name, uint32_t& start, uint32_t& end) const;

    // The variable rows for a stop at the address: the locals of the function holding it
    // (structure members, and the elements of the open arrays, after their row) and the
    // globals, in map order. None for kNoAddress.
    void GetWatchVariables(uint32_t address, const WatchContext& context, std::vector<IDE_WatchVariable>& rows,
                           const WatchArrays& arrays = {}) const;

    // A copy; a default mapping for an index outside the array.
    IDE_ADDRESS_MAPPING GetMapping(std::size_t index) const;
    std::size_t GetMappingCount() const { return mappings.size(); }
    const std::vector<IDE_SYMBOL>& GetSymbols() const { return symbols; }

    std::string cpu;
    std::string memory; // "MEM": handed to the simulator
    std::string model;  // "MOD"

private:
    std::vector<std::string> files;
    std::vector<IDE_SYMBOL> symbols;
    std::vector<IDE_ADDRESS_MAPPING> mappings;
};

} // namespace ide
