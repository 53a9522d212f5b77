#include "ide/debugger/CIdeDebugMap.h"

#include "ide/debugger/WatchVariableRules.h"
#include "ide/settings/PathHelpers.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>
#include <unordered_map>

namespace ide {

namespace {

// Of the source lines mapped to the addresses from..to, the one at the highest address.
// Lines that made no code of their own (a function's head, a loop's "for (;;) {") share
// their address with the statement after them: of a file's lines at one address the last
// is the statement that runs next.
const IDE_ADDRESS_MAPPING* LastSourceLine(const std::vector<IDE_ADDRESS_MAPPING>& mappings, uint32_t from,
                                          uint32_t to)
{
    const IDE_ADDRESS_MAPPING* found = nullptr;
    for (const IDE_ADDRESS_MAPPING& mapping : mappings) {
        if (mapping.fileIndex == 0 || mapping.address < from || mapping.address > to)
            continue;
        if (found == nullptr || mapping.address > found->address ||
            (mapping.address == found->address && mapping.fileIndex == found->fileIndex && mapping.line > found->line))
            found = &mapping;
    }
    return found;
}

bool TakeLine(const IDE_ADDRESS_MAPPING* found, int& fileIndex, int& line)
{
    if (found == nullptr)
        return false;
    fileIndex = found->fileIndex;
    line = found->line;
    return true;
}

} // namespace

void CIdeDebugMap::SetFile(std::size_t index, const std::string& path)
{
    if (index >= files.size())
        files.resize(index + 1);
    files[index] = path;
}

void CIdeDebugMap::MergeDuplicateFiles()
{
    // Paths are compared exactly: on this file system two spellings that differ in case
    // name two files. The list keeps both entries; only the references move.
    for (std::size_t later = files.size(); later-- > 1;) {
        if (files[later].empty())
            continue;
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            if (files[earlier] != files[later])
                continue;
            for (IDE_SYMBOL& symbol : symbols) {
                if (symbol.fileIndex == later)
                    symbol.fileIndex = static_cast<uint8_t>(earlier);
            }
            for (IDE_ADDRESS_MAPPING& mapping : mappings) {
                if (mapping.fileIndex == later)
                    mapping.fileIndex = static_cast<uint8_t>(earlier);
            }
            break;
        }
    }
}

std::string CIdeDebugMap::GetFile(std::size_t index) const
{
    return index < files.size() ? files[index] : std::string();
}

std::string CIdeDebugMap::GetFileName(std::size_t index) const
{
    std::string path = GetFile(index);
    return path.empty() ? std::string() : GetFileNameWithExt(path);
}

bool CIdeDebugMap::HasSourceFiles() const
{
    for (std::size_t i = 1; i < files.size(); ++i) {
        if (!files[i].empty())
            return true;
    }
    return false;
}

bool CIdeDebugMap::FindSourceLocation(uint32_t address, int& fileIndex, int& line) const
{
    if (address == kNoAddress)
        return false;
    return TakeLine(LastSourceLine(mappings, address, address), fileIndex, line);
}

bool CIdeDebugMap::FindSourceLineAt(uint32_t address, int& fileIndex, int& line) const
{
    if (FindSourceLocation(address, fileIndex, line))
        return true;
    std::string name;
    uint32_t start = kNoAddress, end = kNoAddress;
    if (!FindFunctionAt(address, name, start, end))
        return false;
    return TakeLine(LastSourceLine(mappings, start, address), fileIndex, line);
}

bool CIdeDebugMap::FindListingLine(uint32_t address, int& fileIndex, int& line) const
{
    if (address == kNoAddress)
        return false;
    // The listing's mappings rise with the address: a line owns the addresses up to the
    // next line's. Of lines sharing one address the first is taken.
    const IDE_ADDRESS_MAPPING* previous = nullptr;
    for (const IDE_ADDRESS_MAPPING& mapping : mappings) {
        if (mapping.fileIndex != 0)
            continue;
        if (previous != nullptr && previous->address <= address
            && (mapping.address > address || (previous->address == address && mapping.address == address))) {
            fileIndex = 0;
            line = previous->line;
            return true;
        }
        previous = &mapping;
    }
    // The last line has no next one to bound it: only its own address is its.
    if (previous != nullptr && previous->address == address) {
        fileIndex = 0;
        line = previous->line;
        return true;
    }
    return false;
}

bool CIdeDebugMap::FindCodeLine(const std::string& file, int& line, uint32_t& address) const
{
    // The file by its exact path first, by its name only when no path matches: two sources
    // of one name in two folders are two files.
    std::size_t index = 0;
    while (index < files.size() && files[index] != file)
        ++index;
    if (index == files.size()) {
        const std::string name = GetFileNameWithExt(file);
        index = 0;
        while (index < files.size() && (files[index].empty() || GetFileNameWithExt(files[index]) != name))
            ++index;
    }
    if (index == files.size())
        return false;

    // The line itself wins wherever its mapping stands (a writer need not keep line order);
    // else the nearest line below it, when the file has code above it too.
    bool smallerSeen = false;
    const IDE_ADDRESS_MAPPING* nearest = nullptr;
    for (const IDE_ADDRESS_MAPPING& mapping : mappings) {
        if (mapping.fileIndex != index)
            continue;
        if (mapping.line == line) {
            address = mapping.address;
            return true;
        }
        if (mapping.line < line)
            smallerSeen = true;
        else if (nearest == nullptr || mapping.line < nearest->line)
            nearest = &mapping;
    }
    if (nearest == nullptr || !smallerSeen)
        return false;
    address = nearest->address;
    line = nearest->line;
    return true;
}

uint32_t CIdeDebugMap::FindFunction(const std::string& name) const
{
    for (const IDE_SYMBOL& symbol : symbols) {
        if (symbol.IsFunction() && symbol.name == name)
            return symbol.address;
    }
    return kNoAddress;
}

bool CIdeDebugMap::IsFunctionStart(uint32_t address) const
{
    if (address == kNoAddress)
        return false;
    for (const IDE_SYMBOL& symbol : symbols) {
        if (symbol.IsFunction() && symbol.address == address)
            return symbol.fileIndex != 0;
    }
    return false;
}

bool CIdeDebugMap::FindFunctionAt(uint32_t address, std::string& name, uint32_t& start, uint32_t& end) const
{
    for (const IDE_SYMBOL& symbol : symbols) {
        if (symbol.IsFunction()
            && (symbol.address == address || (symbol.address < address && symbol.value2 >= address))) {
            name = symbol.name;
            start = symbol.address;
            end = symbol.value2;
            return true;
        }
    }
    name.clear();
    start = kNoAddress;
    end = kNoAddress;
    return false;
}

IDE_ADDRESS_MAPPING CIdeDebugMap::GetMapping(std::size_t index) const
{
    return index < mappings.size() ? mappings[index] : IDE_ADDRESS_MAPPING {};
}

// --- variable rows ----------------------------------------------------------------------------

namespace {

constexpr uint32_t kKindMask = 0x30;

uint32_t kindOf(const IDE_SYMBOL& symbol)
{
    return symbol.type & kKindMask;
}

bool isVariable(const IDE_SYMBOL& symbol)
{
    return kindOf(symbol) != IDE_SYMBOL_KIND_FUNCTION;
}

bool isLocal(const IDE_SYMBOL& symbol)
{
    return (symbol.type & IDE_SYMBOL_EXCLUDED) != 0;
}

bool isMemberSymbol(const IDE_SYMBOL& symbol)
{
    return kindOf(symbol) == IDE_WATCH_KIND_MEMBER;
}

// Rows are numbered by their place; the numbers and parent links are 32 bits wide.
class RowBuilder {
public:
    RowBuilder(std::vector<IDE_WatchVariable>& rows, const WatchContext& context) : rows(rows), context(context) {}

    IDE_WatchVariable& Append(IDE_WatchVariable row)
    {
        row.row = static_cast<int32_t>(rows.size());
        if (row.parent >= 0)
            parents.insert(row.parent);
        rows.push_back(std::move(row));
        return rows.back();
    }
    bool HasChildren(int32_t row) const { return parents.count(row) != 0; }

    // A row of a symbol with the flags that do not depend on where it lies.
    IDE_WatchVariable FromSymbol(const IDE_SYMBOL& symbol) const
    {
        IDE_WatchVariable row;
        row.name = symbol.name;
        row.type = symbol.type;
        row.size = watchrules::ValueSize(symbol, context);
        row.isUnsigned = (symbol.type & IDE_WATCH_UNSIGNED) && rowIsScalar(symbol) ? 1 : 0;
        if (symbol.type & IDE_SYMBOL_ARRAY)
            row.dimensions = symbol.dimensions;
        return row;
    }
    // A member symbol that became a row of the structure before it.
    void TakeMember(std::size_t symbol)
    {
        if (taken.size() <= symbol)
            taken.resize(symbol + 1, 0);
        taken[symbol] = 1;
    }
    // Member symbols directly before the array's symbol (an array of structures), then one
    // row per element when the array is open. Members of a structure variable just before
    // the array stay its own.
    void AddArrayChildren(const std::vector<IDE_SYMBOL>& symbols, std::size_t arraySymbol, int32_t arrayRow,
                          const WatchArrays& arrays)
    {
        std::size_t first = arraySymbol;
        while (first > 0 && isMemberSymbol(symbols[first - 1]) && !(symbols[first - 1].type & IDE_SYMBOL_ARRAY)
               && !(first - 1 < taken.size() && taken[first - 1]))
            --first;
        for (std::size_t i = first; i < arraySymbol; ++i) {
            const IDE_WatchVariable& array = rows[arrayRow];
            IDE_WatchVariable member = FromSymbol(symbols[i]);
            member.parent = arrayRow;
            member.offset = array.offset + static_cast<int32_t>(symbols[i].value2);
            member.space = array.space;
            member.global = array.global;
            member.frameRelative = array.frameRelative;
            Append(std::move(member));
        }
        const IDE_WatchVariable array = rows[arrayRow];
        if (array.dimensions.empty() || !arrays.open.count(WatchArrayKey(array)))
            return;
        const uint32_t count = std::min(array.dimensions[0], ElementLimit(array, arrays));
        rows.reserve(rows.size() + count);
        for (uint32_t index = 0; index < count; ++index) {
            IDE_WatchVariable element;
            element.name = array.name + "[" + std::to_string(index) + "]";
            element.parent = arrayRow;
            element.type = array.type & ~IDE_SYMBOL_ARRAY;
            element.size = array.size;
            element.space = array.space;
            element.global = array.global;
            element.frameRelative = array.frameRelative;
            element.isUnsigned = array.isUnsigned;
            element.offset = array.offset + static_cast<int32_t>(index * array.size);
            Append(std::move(element));
        }
    }

private:
    // The most elements of the array's size its memory space holds (an ARM row's space is a
    // base register: the largest space bounds it).
    uint32_t ElementLimit(const IDE_WatchVariable& array, const WatchArrays& arrays) const
    {
        if (arrays.spaceSizes.empty())
            return UINT32_MAX;
        const uint32_t space = watchrules::IsGnuArm7(context) || array.space >= arrays.spaceSizes.size()
                                   ? *std::max_element(arrays.spaceSizes.begin(), arrays.spaceSizes.end())
                                   : arrays.spaceSizes[array.space];
        return space / std::max<uint32_t>(1, array.size);
    }

    static bool rowIsScalar(const IDE_SYMBOL& symbol)
    {
        return kindOf(symbol) == 0 || kindOf(symbol) == IDE_WATCH_KIND_MEMBER;
    }

    std::vector<IDE_WatchVariable>& rows;
    const WatchContext& context;
    std::set<int32_t> parents;
    std::vector<char> taken; // by symbol index
};

} // namespace

void CIdeDebugMap::GetWatchVariables(uint32_t address, const WatchContext& context,
                                     std::vector<IDE_WatchVariable>& rows, const WatchArrays& arrays) const
{
    rows.clear();
    if (address == kNoAddress)
        return;
    RowBuilder builder(rows, context);
    const IDE_SYMBOL* function = nullptr;
    int32_t structure = IDE_WATCH_NO_ROW;       // the local structure whose members follow
    int32_t globalStructure = IDE_WATCH_NO_ROW; // the same for a global one
    int32_t lastTopLevel = IDE_WATCH_NO_ROW;
    // A global declared in one module and defined in another has a symbol in each, at the
    // one address the linker gave it: it is one variable, shown once (with its members).
    std::set<std::tuple<std::string, uint32_t, uint8_t>> globalsSeen;
    bool skippingMembers = false;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const IDE_SYMBOL& symbol = symbols[i];
        if (symbol.IsFunction()) {
            function = !function && symbol.address <= address && address <= symbol.value2 ? &symbol : nullptr;
            structure = IDE_WATCH_NO_ROW;
            globalStructure = IDE_WATCH_NO_ROW;
            skippingMembers = false;
            continue;
        }
        if (!isVariable(symbol))
            continue;
        if (!isLocal(symbol)) {
            if (symbol.value1 == 0)
                continue;
            IDE_WatchVariable row = builder.FromSymbol(symbol);
            row.global = 1;
            row.space = static_cast<uint8_t>(watchrules::IsGnuArm7(context) ? 0 : symbol.value1 & 0xFF);
            row.offset = static_cast<int32_t>(symbol.address);
            if (isMemberSymbol(symbol) && skippingMembers)
                continue;
            skippingMembers = false;
            // The members of a global structure follow it, their offsets from it.
            if (isMemberSymbol(symbol) && globalStructure >= 0) {
                row.parent = globalStructure;
                row.offset += rows[globalStructure].offset;
                rows[globalStructure].parent = IDE_WATCH_STRUCTURE;
                builder.TakeMember(i);
                builder.Append(std::move(row));
                continue;
            }
            if (!globalsSeen.emplace(row.name, symbol.address, row.space).second) {
                skippingMembers = true;
                globalStructure = IDE_WATCH_NO_ROW;
                continue;
            }
            globalStructure = kindOf(symbol) == 0x20 ? static_cast<int32_t>(rows.size()) : IDE_WATCH_NO_ROW;
            lastTopLevel = builder.Append(std::move(row)).row;
            continue;
        }
        skippingMembers = false;
        if (!function)
            continue;
        globalStructure = IDE_WATCH_NO_ROW;
        if (!isMemberSymbol(symbol))
            structure = IDE_WATCH_NO_ROW;
        else if (structure < 0)
            structure = lastTopLevel;
        IDE_WatchVariable row = builder.FromSymbol(symbol);
        row.frameRelative = watchrules::IsSdcc(context) ? 0 : 1;
        row.space = watchrules::LocalSpace(symbol, context, model);
        if (isMemberSymbol(symbol) && structure >= 0) {
            row.parent = structure;
            row.offset = static_cast<int32_t>(symbol.address) + rows[structure].offset;
            rows[structure].parent = IDE_WATCH_STRUCTURE;
            builder.TakeMember(i);
            builder.Append(std::move(row));
            continue;
        }
        row.offset = watchrules::LocalOffset(symbol, context, row.space);
        const int32_t at = builder.Append(std::move(row)).row;
        lastTopLevel = at;
        if ((symbol.type & IDE_SYMBOL_ARRAY) && symbol.value2 == 1)
            builder.AddArrayChildren(symbols, i, at, arrays);
    }

    // Arrays not expanded yet (globals, locals of several dimensions): by name.
    std::unordered_map<std::string, int32_t> byName;
    for (const IDE_WatchVariable& row : rows)
        byName.emplace(row.name, row.row);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const IDE_SYMBOL& symbol = symbols[i];
        if (!(symbol.type & IDE_SYMBOL_ARRAY))
            continue;
        auto found = byName.find(symbol.name);
        if (found == byName.end() || !rows[found->second].IsArray() || builder.HasChildren(found->second))
            continue;
        builder.AddArrayChildren(symbols, i, found->second, arrays);
    }
}

} // namespace ide
