#include "ide/debugger/CIdeDebugMap.h"

#include "ide/settings/PathHelpers.h"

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
