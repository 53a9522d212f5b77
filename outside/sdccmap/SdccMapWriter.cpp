#include "outside/sdccmap/SdccMapWriter.h"

#include "contracts/DebugMapLibraryApi.h"
#include "outside/sdccmap/CdbFile.h"
#include "outside/sdccmap/RstListing.h"
#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <sstream>

namespace fs = std::filesystem;

namespace sdccmap {

namespace {

// Malformed records of the debug file reported one by one; the rest are counted.
constexpr int kMalformedReported = 10;

// Type flags of the map.
constexpr uint32_t kFunction = 0x30, kAggregate = 0x20, kMember = 0x10, kArray = 0x8, kOneByte = 0x80,
                   kUnsigned = 0x100, kLocal = 0x8000, kStackLocal = 0x2000 | 0x8000, kFloat = 0x10000;

// The simulator's memory spaces: 0 code, 1 SFRs, 2 internal RAM (registers and the
// bit-addressable area included), 3 external RAM (paged external RAM is its first page),
// 4 the bit-addressable space, one byte of 0 or 1 per bit address. Bit variables are
// found by their symbol.
constexpr uint32_t kBitSpace = 4;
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

// An input of the map, read only when it is a regular file: a named pipe would hold the
// open (or the read) for ever, a device could be read without end, and a folder reads as
// empty. refused names what stands there instead; text is then empty.
struct Input {
    std::optional<std::string> text;
    const char* refused = nullptr;
};

Input readInput(const fs::path& path)
{
    Input input;
    input.text = platform::readRegularFile(path.string(), &input.refused);
    return input;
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

// What a module's listing told: where it came from and what it defines.
struct ModuleListing {
    std::string module; // the object's name without extension
    fs::path object;
    RstModule scan;
};

// The flags and sizes of a value: one byte (0x80), two (none), or 4 and 8 bytes written as
// the variables window reads longer values: the array bit with the one-byte bit, the size in
// value 2 and no dimension. Floats add their bit.
void setScalar(SymbolText& text, const std::string& base, unsigned size, bool isUnsigned)
{
    if (base == "SF")
        text.type |= kFloat;
    if (isUnsigned)
        text.type |= kUnsigned;
    if (size == 1 || base == "SC" || base.rfind("SB", 0) == 0)
        text.type |= kOneByte;
    else if (size > 2) {
        text.type |= kArray | kOneByte;
        text.value2 = size;
    }
}

// The address a value in registers has: its registers in order in one bank (r6, r7 is the
// two bytes from r6 on); none when they do not follow each other.
std::optional<uint32_t> registerAddress(const std::vector<std::string>& registers, int bank)
{
    int first = -1;
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const std::string& reg = registers[i];
        if (reg.size() != 2 || reg[0] != 'r' || !std::isdigit(static_cast<unsigned char>(reg[1])))
            return std::nullopt;
        const int n = reg[1] - '0';
        if (i == 0)
            first = n;
        else if (n != first + static_cast<int>(i))
            return std::nullopt;
    }
    if (first < 0)
        return std::nullopt;
    return static_cast<uint32_t>(bank * 8 + first);
}

// A variable as the map writes it; none for what the variables window cannot show: a value
// whose registers are not consecutive, an array of elements longer than two bytes (its
// elements would be read with the wrong size) and function pointers' code.
// Arrays of several dimensions are written as one dimension of all their elements.
std::optional<SymbolText> variableOf(const CdbSymbol& symbol, const CdbFile& cdb, int bank,
                                     const std::map<std::string, uint32_t>& bits)
{
    if (symbol.chain.empty())
        return std::nullopt;
    SymbolText text;
    text.name = symbol.name;
    std::size_t element = 0;
    while (element < symbol.chain.size() && symbol.chain[element].rfind("DA", 0) == 0)
        ++element;
    if (element == symbol.chain.size() || symbol.chain[element] == "DF")
        return std::nullopt;
    const std::string& base = symbol.chain[element];
    const bool isArray = element > 0;

    if (symbol.onStack) {
        // On the stack: its offset in the frame, flagged as a stack local.
        text.type |= kStackLocal;
        text.address = static_cast<uint32_t>(symbol.stackOffset);
        text.value1 = 2;
    } else if (!symbol.registers.empty()) {
        std::optional<uint32_t> address = registerAddress(symbol.registers, bank);
        if (!address)
            return std::nullopt;
        text.address = *address;
        text.value1 = 2;
    } else if (base.rfind("SB", 0) == 0) {
        // A bit: its address in the bit-addressable space, which reads it as 0 or 1.
        auto found = bits.find(symbol.id);
        if (found == bits.end())
            return std::nullopt;
        text.address = found->second;
        text.value1 = kBitSpace;
    } else {
        std::optional<uint32_t> space = memorySpace(symbol.space);
        auto found = cdb.addresses.find(symbol.id);
        if (!space || found == cdb.addresses.end())
            return std::nullopt;
        text.value1 = *space;
        text.address = found->second;
    }

    if (base.rfind("ST", 0) == 0) {
        text.type |= kAggregate;
        if (isArray)
            return std::nullopt;
    } else if (isArray) {
        const unsigned elementSize = symbol.size / symbol.elements;
        if (elementSize > 2)
            return std::nullopt;
        text.type |= kArray;
        text.dims.push_back(static_cast<int>(symbol.elements));
        text.value2 = 1;
        if (elementSize == 1)
            text.type |= kOneByte;
        if (symbol.isUnsigned)
            text.type |= kUnsigned;
    } else {
        setScalar(text, base, symbol.size, symbol.isUnsigned);
    }
    if (symbol.scope == 'L')
        text.type |= kLocal;
    return text;
}

// The members of a structure, after it: offsets from it, in its space, local with it. A
// structure's chain begins with its type ("STpoint"): an array of structures is not shown.
void appendMembers(const CdbSymbol& symbol, const SymbolText& structure, const CdbFile& cdb,
                   std::vector<SymbolText>& symbols)
{
    auto found = cdb.structures.find(symbol.chain.front().substr(2));
    if (found == cdb.structures.end())
        return;
    for (const auto& [offset, member] : found->second.members) {
        if (member.chain.empty() || member.chain[0].rfind("DA", 0) == 0 || member.chain[0].rfind("ST", 0) == 0)
            continue; // nested aggregates show with their structure only
        SymbolText text;
        text.name = member.name;
        text.type = kMember | (structure.type & kLocal);
        text.address = offset;
        text.value1 = structure.value1;
        text.file = structure.file;
        setScalar(text, member.chain[0], member.size, member.isUnsigned);
        symbols.push_back(text);
    }
}

} // namespace

std::string SdccMapWriter::ListingFileFor(const std::string& programFile)
{
    return withoutExtension(programFile) + "_listing.rst";
}

int SdccMapWriter::Generate(const std::string& programFile, const std::string& mapFile)
{
    // Written through a link, the map or the listing would take the place of whatever it
    // leads to: a source, the project file. Neither is written then.
    for (const auto& [what, path] : {std::pair<const char*, std::string>{"map file", mapFile},
                                     {"listing file", ListingFileFor(programFile)}}) {
        if (const std::optional<std::string> leadsTo = platform::symbolicLinkTarget(path)) {
            report_(std::string("The ") + what + " " + path + " is a link to " + *leadsTo
                    + ": it is not written through, and no map is written.\n");
            return kDebugMapOutputIsALink;
        }
    }
    std::string base = withoutExtension(programFile);
    fs::path folder = fs::path(programFile).parent_path();
    auto notAFile = [this](const std::string& what, const std::string& path, const char* kind) {
        report_("The " + what + " " + path + " is " + kind + ", not a regular file: it is not read, and no map is written.\n");
        return kDebugMapInputNotAFile;
    };
    const Input cdbInput = readInput(base + ".cdb");
    if (cdbInput.refused)
        return notAFile("SDCC debug file", base + ".cdb", cdbInput.refused);
    if (!cdbInput.text) {
        report_("Cannot read the SDCC debug file " + base + ".cdb (link with --debug).\n");
        return 1;
    }
    const Input lkInput = readInput(base + ".lk");
    if (lkInput.refused)
        return notAFile("linker file", base + ".lk", lkInput.refused);
    if (!lkInput.text) {
        report_("Cannot read the linker file " + base + ".lk.\n");
        return 1;
    }
    const std::string& cdbText = *cdbInput.text;
    const std::string& lkText = *lkInput.text;
    CdbFile cdb;
    const std::vector<std::string> cdbLines = linesOf(cdbText);
    int malformed = 0;
    for (std::size_t i = 0; i < cdbLines.size(); ++i) {
        const std::string error = AddCdbLine(cdb, cdbLines[i]);
        if (!error.empty() && ++malformed <= kMalformedReported)
            report_(base + ".cdb, line " + std::to_string(i + 1) + ": " + error + "; the record is left out.\n");
    }
    if (malformed > kMalformedReported)
        report_(std::to_string(malformed - kMalformedReported) + " more malformed record(s) in " + base
                + ".cdb are left out.\n");

    // The whole program's listing: the modules' listings in link order.
    std::string listing, model = "small";
    std::vector<ListingLine> code;
    std::map<std::string, std::string> sourcePaths;
    std::vector<fs::path> objectFolders;
    std::vector<ModuleListing> modules;
    std::map<std::string, uint32_t> bits; // bit addresses by symbol id
    std::vector<std::string> unlisted; // modules without a listing
    bool modelSeen = false;
    int nextLine = 1;
    for (const fs::path& object : linkedObjects(lkText, folder)) {
        fs::path rst = object;
        rst.replace_extension(".rst");
        const Input rstInput = readInput(rst);
        if (rstInput.refused)
            return notAFile("listing", rst.string(), rstInput.refused);
        const std::optional<std::string>& text = rstInput.text;
        if (!text) {
            unlisted.push_back(rst.string());
            continue;
        }
        if (!modelSeen && text->find("--model-") != std::string::npos) {
            model = modelOf(*text);
            modelSeen = true;
        }
        collectSourcePaths(*text, sourcePaths);
        objectFolders.push_back(object.parent_path());
        nextLine += AppendListing(*text, nextLine, listing, code);
        ModuleListing module{object.stem().string(), object, ScanRstModule(*text)};
        bits.insert(module.scan.bits.begin(), module.scan.bits.end());
        modules.push_back(std::move(module));
    }
    if (!unlisted.empty()) {
        std::string names;
        for (const std::string& name : unlisted)
            names += (names.empty() ? "" : ", ") + name;
        report_("No listing of " + std::to_string(unlisted.size()) + " linked module(s): " + names
                + ". Their code has no listing lines, and an assembler module among them no source lines.\n");
    }
    std::string listingFile = ListingFileFor(programFile);
    if (std::string error; !platform::writeFileAtomically(listingFile, listing, platform::AtomicFile::Keep::NewFile, &error)) {
        report_("Cannot write the listing file " + listingFile + ": " + error + ".\n");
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

    // A module's variables belong to the source file named after it.
    auto fileOfModule = [&](const std::string& module) {
        for (const auto& [name, index] : sourceIndex) {
            if (fs::path(name).stem() == module)
                return index;
        }
        return 0;
    };

    // Assembler modules (no C lines of their own): their source beside the object, their
    // lines from the assembler's debug records or else from their listing.
    struct Line {
        int file, line;
        uint32_t address;
    };
    std::vector<Line> lines;
    std::vector<SymbolText> assemblerFunctions;
    for (const ModuleListing& module : modules) {
        if (fileOfModule(module.module) != 0)
            continue;
        std::optional<fs::path> source;
        std::error_code ec;
        for (const char* extension : {".asm", ".a51", ".s"}) {
            fs::path candidate = module.object;
            candidate.replace_extension(extension);
            if (fs::is_regular_file(candidate, ec)) {
                source = candidate;
                break;
            }
        }
        if (!source)
            continue;
        sources.push_back(fs::absolute(*source, ec).lexically_normal().string());
        const int index = static_cast<int>(sources.size());
        sourceIndex[module.module + source->extension().string()] = index;
        bool recorded = false;
        for (const CdbLineRecord& record : cdb.assemblerLines)
            if (record.file == module.module) {
                lines.push_back({index, record.line, record.address});
                recorded = true;
            }
        if (!recorded)
            for (const RstModule::Line& line : module.scan.lines)
                lines.push_back({index, line.line, line.address});
        // Its global code labels are its functions, each up to the next one.
        std::vector<const RstModule::Label*> entries;
        for (const RstModule::Label& label : module.scan.labels)
            if (label.code && label.global)
                entries.push_back(&label);
        std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->address < b->address; });
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SymbolText text;
            text.name = entries[i]->name.size() > 1 && entries[i]->name[0] == '_' ? entries[i]->name.substr(1)
                                                                                   : entries[i]->name;
            text.type = kFunction;
            text.address = entries[i]->address;
            text.value2 = i + 1 < entries.size() ? entries[i + 1]->address - 1
                                                 : std::max(module.scan.lastCode, entries[i]->address);
            text.file = index;
            assemblerFunctions.push_back(text);
        }
    }

    auto fileOfRange = [&](uint32_t start, uint32_t end) {
        for (const CdbLineRecord& record : cdb.lines) {
            if (record.address >= start && record.address <= end)
                return sourceIndex[record.file];
        }
        return 0;
    };

    // Variables of file scope first; then every function once, its locals right after it.
    std::vector<SymbolText> symbols;
    for (const CdbSymbol& symbol : cdb.symbols) {
        if (symbol.isFunction || symbol.scope == 'L')
            continue;
        if (std::optional<SymbolText> text = variableOf(symbol, cdb, 0, bits)) {
            text->file = fileOfModule(symbol.module);
            symbols.push_back(*text);
            if (text->type & kAggregate)
                appendMembers(symbol, *text, cdb, symbols);
        }
    }
    std::set<std::string> written;
    for (const CdbSymbol& function : cdb.symbols) {
        const std::string key = FunctionKey(function);
        auto start = cdb.functionStarts.find(key);
        auto end = cdb.functionEnds.find(key);
        if (!function.isFunction || start == cdb.functionStarts.end() || end == cdb.functionEnds.end()
            || !written.insert(key).second)
            continue;
        SymbolText text;
        text.name = function.name;
        text.type = kFunction;
        text.address = start->second;
        text.value2 = end->second;
        text.file = fileOfRange(start->second, end->second);
        symbols.push_back(text);
        std::set<std::string> locals;
        for (const CdbSymbol& local : cdb.symbols) {
            if (local.scope != 'L' || local.isFunction || local.module != function.module
                || local.function != function.name || !locals.insert(local.id).second)
                continue;
            if (std::optional<SymbolText> localText = variableOf(local, cdb, function.registerBank, bits)) {
                localText->file = text.file;
                symbols.push_back(*localText);
                if (localText->type & kAggregate)
                    appendMembers(local, *localText, cdb, symbols);
            }
        }
    }
    for (const SymbolText& function : assemblerFunctions)
        if (written.insert(function.name).second)
            symbols.push_back(function);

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
    // The lines in address order: a line whose code lies in several ranges (a loop's
    // increment after its body) then has a record where each range starts, after another
    // line's, which is where stepping sets its breakpoints.
    for (const CdbLineRecord& record : cdb.lines)
        if (sourceIndex[record.file] != 0)
            lines.push_back({sourceIndex[record.file], record.line, record.address});
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.address, a.file, a.line) < std::tie(b.address, b.file, b.line);
    });
    lines.erase(std::unique(lines.begin(), lines.end(),
                            [](const Line& a, const Line& b) {
                                return a.file == b.file && a.line == b.line && a.address == b.address;
                            }),
                lines.end());
    for (const Line& line : lines) {
        std::snprintf(buffer, sizeof buffer, "@%x: F:%d L:%d\n", line.address, line.file, line.line);
        map << buffer;
    }
    std::stable_sort(code.begin(), code.end(),
                     [](const ListingLine& a, const ListingLine& b) { return a.address < b.address; });
    for (const ListingLine& line : code) {
        std::snprintf(buffer, sizeof buffer, "@%x: F:0 L:%d\n", line.address, line.line);
        map << buffer;
    }

    if (std::string error; !platform::writeFileAtomically(mapFile, map.str(), platform::AtomicFile::Keep::NewFile, &error)) {
        report_("Cannot write the map file " + mapFile + ": " + error + ".\n");
        return 1;
    }
    report_("Map file written: " + std::to_string(sources.size()) + " source file(s), "
            + std::to_string(symbols.size()) + " symbol(s)"
            + (unlisted.empty() ? std::string() : ", " + std::to_string(unlisted.size()) + " module(s) without listing")
            + ".\n");
    return 0;
}

} // namespace sdccmap
