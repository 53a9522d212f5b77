// The SDCC debug-map library on a program the real SDCC toolkit builds in a temporary folder.
#include "ide/debugger/CIdeDebugMap.h"
#include "contracts/DebugMapLibraryApi.h"
#include "ide/debugger/DebugMapReader.h"
#include "platform/DynamicLibrary.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace {

using testsupport::TempDir;

// Splits text at newlines without the newline characters, so the line numbered n of a file is
// element n-1.
std::vector<std::string> mapsIn(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Builds the program once per test, then loads this build's map library and resolves its generator
// by export name; a missing toolkit skips the test.
class SdccProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so"}));
        sdcctest::SdccProgramFiles files;
        ASSERT_TRUE(sdcctest::BuildSdccProgram(dir, files));
        mainSource = files.mainSource;
        helperSource = files.helperSource;
        program = files.program;

        std::string error;
        // The library is held for the fixture's lifetime so that generate, a pointer into it,
        // stays valid.
        library = platform::DynamicLibrary::load(sdcctest::SdccMapLibraryPath(), &error);
        ASSERT_TRUE(library) << error;
        generate = library->function<DebugMapGenerateFunction>("_SDCC_GenerateMapFile@12");
        ASSERT_NE(generate, nullptr);
    }

    // The address the linker's own map gives a global symbol.
    uint32_t linkerAddress(const std::string& symbol) const
    {
        // Searches the linker's map of the build for "C:", eight hex digits and the symbol
        // followed by whitespace. A line such as "C:   00000062  _main" gives 0x62; with no such
        // line the result is kNoAddress, which fails the comparisons.
        std::smatch match;
        std::string text = testsupport::readFile(dir.file("prog.map"));
        std::regex pattern("C:\\s+([0-9A-F]{8})\\s+" + symbol + "\\s");
        if (!std::regex_search(text, match, pattern))
            return CIdeDebugMap::kNoAddress;
        return static_cast<uint32_t>(std::stoul(match[1], nullptr, 16));
    }

    // Static because the generator takes a plain function pointer; messages accumulates across
    // calls, so tests clear it before generating.
    static void record(const char* text) { messages += text; }

    TempDir dir;
    std::string mainSource, helperSource, program;
    std::optional<platform::DynamicLibrary> library;
    DebugMapGenerateFunction* generate = nullptr;
    static std::string messages;
};

std::string SdccProgram::messages;

TEST_F(SdccProgram, WrittenMapLoadsAndPlacesFunctionsAndLines)
{
    std::string mapFile = DebugMapFileFor(program);
    messages.clear();
    // A zero result means the map was written; on failure the library's messages are printed.
    ASSERT_EQ(generate(program.c_str(), mapFile.c_str(), &SdccProgram::record), 0) << messages;
    ASSERT_TRUE(IsValidMapFile(mapFile));
    std::unique_ptr<CIdeDebugMap> map = LoadDebugMap(mapFile);
    ASSERT_TRUE(map) << testsupport::readFile(mapFile);
    EXPECT_EQ(map->model, "small");

    // Looked up by the C name; the linker map lists the same function with a leading underscore.
    uint32_t main = map->FindFunction("main");
    ASSERT_NE(main, CIdeDebugMap::kNoAddress);
    EXPECT_EQ(main, linkerAddress("_main"));
    int file = 0, line = 0;
    ASSERT_TRUE(map->FindSourceLocation(main, file, line));
    EXPECT_EQ(map->GetFile(file), mainSource);
    EXPECT_EQ(line, 5);
    EXPECT_TRUE(map->IsFunctionStart(main));

    uint32_t helper = map->FindFunction("helper");
    EXPECT_EQ(helper, linkerAddress("_helper"));
    std::string name;
    uint32_t start = 0, end = 0;
    // An address just past the start still lies inside helper and gives its name and bounds.
    ASSERT_TRUE(map->FindFunctionAt(helper + 1, name, start, end));
    EXPECT_EQ(name, "helper");
    EXPECT_EQ(start, helper);
    EXPECT_GT(end, start);
    ASSERT_TRUE(map->FindSourceLocation(helper, file, line));
    EXPECT_EQ(map->GetFile(file), helperSource);

    // The listing line of main's first instruction shows that address.
    ASSERT_TRUE(map->FindListingLine(main, file, line));
    // File index 0 is the generated listing.
    EXPECT_EQ(file, 0);
    std::vector<std::string> listing = mapsIn(testsupport::readFile(map->GetFile(0)));
    ASSERT_LE(line, static_cast<int>(listing.size()));
    char address[16];
    std::snprintf(address, sizeof address, "%06X ", main);
    // The listing shows the address as six uppercase hex digits and a space at columns 6 to 12;
    // listing lines are counted from 1.
    EXPECT_EQ(listing[line - 1].substr(6, 7), address) << listing[line - 1];

    // A breakpoint on main's opening brace moves down to the first line with code.
    int wanted = 6;
    uint32_t codeAddress = 0;
    EXPECT_TRUE(map->FindCodeLine(mainSource, wanted, codeAddress));
    EXPECT_GT(wanted, 5);
}

TEST_F(SdccProgram, VariablesCarryTheirSpacesAndKinds)
{
    std::string mapFile = DebugMapFileFor(program);
    ASSERT_EQ(generate(program.c_str(), mapFile.c_str(), &SdccProgram::record), 0) << messages;
    std::unique_ptr<CIdeDebugMap> map = LoadDebugMap(mapFile);
    ASSERT_TRUE(map);
    const IDE_SYMBOL* counter = nullptr;
    const IDE_SYMBOL* table = nullptr;
    const IDE_SYMBOL* local = nullptr;
    // If a name appears more than once, the last symbol with that name is the one checked.
    for (const IDE_SYMBOL& s : map->GetSymbols()) {
        if (s.name == "counter")
            counter = &s;
        if (s.name == "table")
            table = &s;
        if (s.name == "i")
            local = &s;
    }
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->value1, 2u); // internal RAM
    EXPECT_EQ(counter->type, 0x180u); // one byte, unsigned
    EXPECT_EQ(map->GetFile(counter->fileIndex), mainSource);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->type & 0x38, 0x8u);
    EXPECT_EQ(table->dimensions, (std::vector<uint32_t> {4}));
    if (local != nullptr) { // kept in a register when the compiler can
        EXPECT_NE(local->type & 0x8000, 0u);
    }
}

// Without the .cdb debug output the generator fails and names the missing file in its messages. It
// leaves no map file behind.
TEST_F(SdccProgram, MissingDebugOutputFailsWithAReason)
{
    std::filesystem::remove(dir.file("prog.cdb"));
    messages.clear();
    EXPECT_NE(generate(program.c_str(), DebugMapFileFor(program).c_str(), &SdccProgram::record), 0);
    EXPECT_NE(messages.find("prog.cdb"), std::string::npos) << messages;
    EXPECT_FALSE(std::filesystem::exists(DebugMapFileFor(program)));
}

} // namespace
