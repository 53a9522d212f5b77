// Fuzzes the debug-map chain as a debug session meets it: SDCC's debug file and a module's
// listing through the SDCC map writer, the map it wrote (with lines of the input after it)
// through the map reader, then the reader's look-ups and the variable rows at every address
// the map names. Nothing may crash or throw; the writer either writes a map the reader takes
// or says why not.
//
// An input is up to three parts split at lines "%%": the ".cdb", the ".rst" of the one
// linked module "mod", and lines appended to the written map.
#include "tests/fuzz/FuzzWorkFolder.h"

#include "ide/debugger/CIdeDebugMap.h"
#include "ide/debugger/DebugMapReader.h"
#include "outside/sdccmap/SdccMapWriter.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

using namespace ide;

namespace {

std::vector<std::string_view> partsOf(std::string_view input)
{
    std::vector<std::string_view> parts;
    while (parts.size() < 2) {
        const std::size_t at = input.find("\n%%\n");
        if (at == std::string_view::npos)
            break;
        parts.push_back(input.substr(0, at + 1));
        input.remove_prefix(at + 4);
    }
    parts.push_back(input);
    parts.resize(3);
    return parts;
}

void write(const std::string& path, std::string_view bytes, std::ios::openmode mode = std::ios::trunc)
{
    std::ofstream out(path, std::ios::binary | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every look-up the session, the breakpoints and the simulator ask, at addresses and lines
// the map itself names (the first of each kind, so that a long map costs no more).
void askEverything(const CIdeDebugMap& map)
{
    constexpr std::size_t kEach = 32;
    std::vector<uint32_t> addresses{0, 1, CIdeDebugMap::kNoAddress};
    for (std::size_t i = 0; i < map.GetMappingCount() && i < kEach; ++i)
        addresses.push_back(map.GetMapping(i).address);
    for (std::size_t i = 0; i < map.GetSymbols().size() && i < kEach; ++i) {
        const IDE_SYMBOL& symbol = map.GetSymbols()[i];
        addresses.push_back(symbol.address);
        addresses.push_back(symbol.value2);
        map.FindFunction(symbol.name);
    }
    const WatchContext context{"SDCC 8051", "Tessaly 8051 Simulator"};
    std::vector<IDE_WatchVariable> rows;
    for (uint32_t address : addresses) {
        int file = 0, line = 0;
        map.FindSourceLocation(address, file, line);
        map.FindSourceLineAt(address, file, line);
        map.FindListingLine(address, file, line);
        map.IsFunctionStart(address);
        std::string name;
        uint32_t start = 0, end = 0;
        map.FindFunctionAt(address, name, start, end);
        map.GetWatchVariables(address, context, rows);
    }
    for (std::size_t file = 0; file <= map.GetFileCount(); ++file) {
        for (std::size_t i = 0; i < map.GetMappingCount() && i < kEach; ++i) {
            int line = map.GetMapping(i).line + 1;
            uint32_t address = 0;
            map.FindCodeLine(map.GetFile(file), line, address);
        }
        map.GetFileName(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string_view> parts = partsOf({reinterpret_cast<const char*>(data), size});
    const std::string folder = fuzz::WorkFolder();
    const std::string program = folder + "/prog.hex", mapFile = folder + "/prog.MAP";
    // The link of the one module, and the sources the records may name: a C module and an
    // assembler one.
    static const bool linked = [&] {
        write(folder + "/prog.lk", "-mmcs51\nmod.rel\n-e\n");
        write(folder + "/mod.c", "void main(void) {}\n");
        write(folder + "/mod.asm", "\tret\n");
        return true;
    }();
    (void)linked;
    write(folder + "/prog.cdb", parts[0]);
    write(folder + "/mod.rst", parts[1]);
    std::remove(mapFile.c_str());

    std::string said;
    sdccmap::SdccMapWriter writer([&](const std::string& text) { said += text; });
    if (writer.Generate(program, mapFile) != 0) {
        if (said.empty())
            std::abort(); // a failure must say why
        return 0;
    }
    write(mapFile, parts[2], std::ios::app);
    if (std::unique_ptr<CIdeDebugMap> map = LoadDebugMap(mapFile))
        askEverything(*map);
    else if (parts[2].empty())
        std::abort(); // the reader refused what the writer wrote
    return 0;
}
