#include "outside/sdccmap/SdccMapWriter.h"

#include "outside/sdccmap/CdbFile.h"
#include "outside/sdccmap/RstListing.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace sdccmap {

namespace {

// Type flags of the map.
constexpr uint32_t kFunction = 0x30, kAggregate = 0x20, kArray = 0x8, kOneByte = 0x80, kUnsigned = 0x100,
                   kLocal = 0x8000, kFloat = 0x10000;

// The simulator's memory spaces: 0 code, 1 SFRs, 2 internal RAM (registers and the
// bit-addressable area included), 3 external RAM (paged external RAM is its first page).
// Bits have no space.
std::optional<uint32_t> memorySpace(char sdccSpace)
{
    switch (sdccSpace) {
    case 'C': case 'D': return 0;
    case 'I': return 1;
    case 'B': case 'E': case 'G': case 'H': case 'R': return 2;
    case 'A': case 'F': case 'P': return 3;
    default: return std::nullopt;
    }
}

std::optional<std::string> readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string withoutExtension(const std::string& path)
{
    fs::path p(path);
    return (p.parent_path() / p.stem()).string();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The objects the linker was given, in link order, from its ".lk" command file.
std::vector<fs::path> linkedObjects(const std::string& lkText, const fs::path& folder)
{
    std::vector<fs::path> objects;
    for (const std::string& line : linesOf(lkText)) {
        if (line.empty() || line[0] == '-')
            continue;
        fs::path object(line);
        objects.push_back(object.is_absolute() ? object : folder / object);
    }
    return objects;
}

// The source paths the compiler wrote into a listing's comments: ";\t/src/a.c:14: ...".
void collectSourcePaths(const std::string& listing, std::map<std::string, std::string>& byName)
{
    for (const std::string& line : linesOf(listing)) {
        std::size_t at = line.find(";\t");
        if (at == std::string::npos)
            continue;
        std::string rest = line.substr(at + 2);
        std::size_t colon = rest.find(':');
        while (colon != std::string::npos) {
            std::size_t digits = colon + 1;
            while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
                ++digits;
            if (digits > colon + 1 && digits < rest.size() && rest[digits] == ':') {
                std::string path = rest.substr(0, colon);
                byName.emplace(fs::path(path).filename().string(), path);
                break;
            }
            colon = rest.find(':', colon + 1);
        }
    }
}

std::string modelOf(const std::string& listing)
{
    std::size_t at = listing.find("--model-");
    if (at == std::string::npos)
        return "small";
    std::size_t end = listing.find_first_of(" \t\r\n", at);
    return listing.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
}

struct SymbolText {
    uint32_t type = 0, address = 0, value1 = 0, value2 = 0;
    int file = 0;
    std::string name;
    std::vector<int> dims;
};

std::optional<SymbolText> variableOf(const CdbSymbol& symbol, const CdbFile& cdb)
{
    if (symbol.onStack || symbol.chain.empty())
        return std::nullopt;
    std::optional<uint32_t> space = memorySpace(symbol.space);
    if (!space)
        return std::nullopt;
    SymbolText text;
    text.name = symbol.name;
    text.value1 = *space;
    if (!symbol.registers.empty()) {
        // A value in registers lives in register bank 0 of the internal RAM.
        const std::string& reg = symbol.registers.front();
        if (reg.size() != 2 || reg[0] != 'r' || !std::isdigit(static_cast<unsigned char>(reg[1])))
            return std::nullopt;
        text.address = static_cast<uint32_t>(reg[1] - '0');
        text.value1 = 2;
    } else {
        auto found = cdb.addresses.find(symbol.id);
        if (found == cdb.addresses.end())
            return std::nullopt;
        text.address = found->second;
    }
    std::size_t element = 0;
    while (element < symbol.chain.size() && symbol.chain[element].rfind("DA", 0) == 0) {
        text.dims.push_back(std::atoi(symbol.chain[element].c_str() + 2));
        ++element;
    }
    if (!text.dims.empty()) {
        text.type |= kArray;
        text.value2 = static_cast<uint32_t>(text.dims.size());
    }
    if (element == symbol.chain.size())
        return std::nullopt;
    const std::string& base = symbol.chain[element];
    if (base == "DF")
        return std::nullopt;
    if (base.rfind("ST", 0) == 0) {
        text.type |= kAggregate;
    } else {
        unsigned elementSize = text.dims.empty() ? symbol.size : 0;
        if (base == "SC" || elementSize == 1)
            text.type |= kOneByte;
        if (base == "SF")
            text.type |= kFloat;
        if (symbol.isUnsigned)
            text.type |= kUnsigned;
    }
    if (symbol.scope == 'L')
        text.type |= kLocal;
    return text;
}

} // namespace

std::string SdccMapWriter::ListingFileFor(const std::string& programFile)
{
    return withoutExtension(programFile) + "_listing.rst";
}

int SdccMapWriter::Generate(const std::string& programFile, const std::string& mapFile)
{
    std::string base = withoutExtension(programFile);
    fs::path folder = fs::path(programFile).parent_path();
    std::optional<std::string> cdbText = readText(base + ".cdb");
    if (!cdbText) {
        report_("Cannot read the SDCC debug file " + base + ".cdb (link with --debug).\n");
        return 1;
    }
    std::optional<std::string> lkText = readText(base + ".lk");
    if (!lkText) {
        report_("Cannot read the linker file " + base + ".lk.\n");
        return 1;
    }
    CdbFile cdb;
    for (const std::string& line : linesOf(*cdbText))
        AddCdbLine(cdb, line);

    // The whole program's listing: the modules' listings in link order.
    std::string listing, model = "small";
    std::vector<ListingLine> code;
    std::map<std::string, std::string> sourcePaths;
    std::vector<fs::path> objectFolders;
    bool modelSeen = false;
    int nextLine = 1;
    for (const fs::path& object : linkedObjects(*lkText, folder)) {
        fs::path rst = object;
        rst.replace_extension(".rst");
        std::optional<std::string> text = readText(rst);
        if (!text)
            continue;
        if (!modelSeen && text->find("--model-") != std::string::npos) {
            model = modelOf(*text);
            modelSeen = true;
        }
        collectSourcePaths(*text, sourcePaths);
        objectFolders.push_back(object.parent_path());
        nextLine += AppendListing(*text, nextLine, listing, code);
    }
    std::string listingFile = ListingFileFor(programFile);
    if (std::ofstream out(listingFile, std::ios::binary); !(out << listing)) {
        report_("Cannot write the listing file " + listingFile + ".\n");
        return 1;
    }

    // Source files by their names in the debug records, in the order they first appear.
    std::vector<std::string> sources;
    std::map<std::string, int> sourceIndex;
    for (const CdbLineRecord& record : cdb.lines) {
        if (sourceIndex.count(record.file))
            continue;
        std::vector<fs::path> candidates;
        if (auto named = sourcePaths.find(record.file); named != sourcePaths.end())
            candidates.emplace_back(named->second);
        for (const fs::path& objectFolder : objectFolders)
            candidates.push_back(objectFolder / record.file);
        candidates.push_back(fs::path(record.file));
        int index = 0;
        std::error_code ec;
        for (const fs::path& candidate : candidates) {
            if (fs::is_regular_file(candidate, ec)) {
                sources.push_back(fs::absolute(candidate, ec).lexically_normal().string());
                index = static_cast<int>(sources.size());
                break;
            }
        }
        if (index == 0)
            report_("Source file " + record.file + " not found: its lines are left out of the map.\n");
        sourceIndex[record.file] = index;
    }

    auto fileOfRange = [&](uint32_t start, uint32_t end) {
        for (const CdbLineRecord& record : cdb.lines) {
            if (record.address >= start && record.address <= end)
                return sourceIndex[record.file];
        }
        return 0;
    };

    // A module's variables belong to the source file named after it.
    auto fileOfModule = [&](const std::string& module) {
        for (const auto& [name, index] : sourceIndex) {
            if (fs::path(name).stem() == module)
                return index;
        }
        return 0;
    };

    // Variables of file scope first; then every function, its locals right after it.
    std::vector<SymbolText> symbols;
    for (const CdbSymbol& symbol : cdb.symbols) {
        if (symbol.isFunction || symbol.scope == 'L')
            continue;
        if (std::optional<SymbolText> text = variableOf(symbol, cdb)) {
            text->file = fileOfModule(symbol.module);
            symbols.push_back(*text);
        }
    }
    for (const CdbSymbol& function : cdb.symbols) {
        auto start = cdb.functionStarts.find(function.name);
        auto end = cdb.functionEnds.find(function.name);
        if (!function.isFunction || start == cdb.functionStarts.end() || end == cdb.functionEnds.end())
            continue;
        SymbolText text;
        text.name = function.name;
        text.type = kFunction;
        text.address = start->second;
        text.value2 = end->second;
        text.file = fileOfRange(start->second, end->second);
        symbols.push_back(text);
        for (const CdbSymbol& local : cdb.symbols) {
            if (local.scope != 'L' || local.function != function.name || local.isFunction)
                continue;
            if (std::optional<SymbolText> localText = variableOf(local, cdb)) {
                localText->file = text.file;
                symbols.push_back(*localText);
            }
        }
    }

    std::ostringstream map;
    map << "# MAPIDE ASCII Map file, Version:1.1.\n";
    map << "CPU : 8051\nMEM : 256\nMOD : " << model << "\n";
    map << "FILE 0 : " << fs::absolute(listingFile).lexically_normal().string() << "\n";
    for (std::size_t i = 0; i < sources.size(); ++i)
        map << "FILE " << i + 1 << " : " << sources[i] << "\n";
    char buffer[64];
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const SymbolText& s = symbols[i];
        map << "S" << i << " : F:" << s.file;
        std::snprintf(buffer, sizeof buffer, " T:%x A:%x 1:%x 2:%x ", s.type, s.address, s.value1, s.value2);
        map << buffer << s.name << " Dims:";
        for (std::size_t d = 0; d < 5; ++d)
            map << " " << (d < s.dims.size() ? s.dims[d] : 0);
        map << "\n";
    }
    // Source lines by address; of the lines at one address the first of the file.
    std::vector<CdbLineRecord> lines;
    for (const CdbLineRecord& record : cdb.lines) {
        if (sourceIndex[record.file] != 0)
            lines.push_back(record);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const CdbLineRecord& a, const CdbLineRecord& b) {
        return a.address != b.address ? a.address < b.address : a.line < b.line;
    });
    lines.erase(std::unique(lines.begin(), lines.end(),
                            [](const CdbLineRecord& a, const CdbLineRecord& b) {
                                return a.address == b.address && a.line == b.line && a.file == b.file;
                            }),
                lines.end());
    for (const CdbLineRecord& record : lines) {
        std::snprintf(buffer, sizeof buffer, "@%x: F:%d L:%d\n", record.address, sourceIndex[record.file], record.line);
        map << buffer;
    }
    std::stable_sort(code.begin(), code.end(),
                     [](const ListingLine& a, const ListingLine& b) { return a.address < b.address; });
    for (const ListingLine& line : code) {
        std::snprintf(buffer, sizeof buffer, "@%x: F:0 L:%d\n", line.address, line.line);
        map << buffer;
    }

    if (std::ofstream out(mapFile, std::ios::binary); !(out << map.str())) {
        report_("Cannot write the map file " + mapFile + ".\n");
        return 1;
    }
    report_("Map file written: " + std::to_string(sources.size()) + " source file(s), "
            + std::to_string(symbols.size()) + " symbol(s).\n");
    return 0;
}

} // namespace sdccmap
