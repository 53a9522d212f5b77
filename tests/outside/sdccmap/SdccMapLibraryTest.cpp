// The SDCC debug-map library on a program the real SDCC toolkit builds in a temporary folder.
#include "ide/debugger/CIdeDebugMap.h"
#include "contracts/DebugMapLibraryApi.h"
#include "ide/debugger/DebugMapReader.h"
#include "platform/DynamicLibrary.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

using namespace ide;

namespace {

using testsupport::TempDir;

// Splits text at its newlines with getline, so entry i holds line i + 1 and a final newline adds
// no empty entry; the listing check below indexes with line - 1 on that basis.
std::vector<std::string> mapsIn(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each test gets a fresh build in its own temporary folder and runs the generator itself, so a
// test can first edit prog.cdb or delete a listing and see how the library copes.
class SdccProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the toolkit the test is skipped, not failed; the missing part's description
        // becomes the skip message.
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so"}));
        sdcctest::SdccProgramFiles files;
        ASSERT_TRUE(sdcctest::BuildSdccProgram(dir, files));
        mainSource = files.mainSource;
        helperSource = files.helperSource;
        program = files.program;

        std::string error;
        library = platform::DynamicLibrary::load(sdcctest::SdccMapLibraryPath(), &error);
        ASSERT_TRUE(library) << error;
        // The generator is resolved by this exact exported name; a null result stops the setup
        // here instead of crashing at the first call.
        generate = library->function<DebugMapGenerateFunction>("_SDCC_GenerateMapFile@12");
        ASSERT_NE(generate, nullptr);
    }

    // The address the linker's own map gives a global symbol.
    uint32_t linkerAddress(const std::string& symbol) const
    {
        // Looks in the linker's prog.map for a code-space entry: "C:", whitespace, eight uppercase
        // hex digits, whitespace, the symbol, whitespace. If no entry matches, kNoAddress is
        // returned.
        std::smatch match;
        std::string text = testsupport::readFile(dir.file("prog.map"));
        std::regex pattern("C:\\s+([0-9A-F]{8})\\s+" + symbol + "\\s");
        if (!std::regex_search(text, match, pattern))
            return CIdeDebugMap::kNoAddress;
        return static_cast<uint32_t>(std::stoul(match[1], nullptr, 16));
    }

    // The generator takes a plain function pointer, so the callback is static and appends to a
    // static buffer that every test shares; tests clear it before a call whose messages they
    // inspect.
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
    // Messages are streamed into the assertion so a failing return shows what the library
    // reported.
    ASSERT_EQ(generate(program.c_str(), mapFile.c_str(), &SdccProgram::record), 0) << messages;
    ASSERT_TRUE(IsValidMapFile(mapFile));
    std::unique_ptr<CIdeDebugMap> map = LoadDebugMap(mapFile);
    ASSERT_TRUE(map) << testsupport::readFile(mapFile);
    EXPECT_EQ(map->model, "small");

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
    // helper + 1 lies inside the function, not at its start, so this checks the range lookup: it
    // must report helper as start and an end above it.
    ASSERT_TRUE(map->FindFunctionAt(helper + 1, name, start, end));
    EXPECT_EQ(name, "helper");
    EXPECT_EQ(start, helper);
    EXPECT_GT(end, start);
    ASSERT_TRUE(map->FindSourceLocation(helper, file, line));
    EXPECT_EQ(map->GetFile(file), helperSource);

    // The listing line of main's first instruction shows that address.
    ASSERT_TRUE(map->FindListingLine(main, file, line));
    // File index 0 is the listing, and the returned line is 1-based.
    EXPECT_EQ(file, 0);
    std::vector<std::string> listing = mapsIn(testsupport::readFile(map->GetFile(0)));
    ASSERT_LE(line, static_cast<int>(listing.size()));
    char address[16];
    // Six uppercase hex digits and a space; for main at 0x62 this gives "000062 ", matched against
    // the 7 characters from column 6 of that listing line.
    std::snprintf(address, sizeof address, "%06X ", main);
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
    // Only bits 0x38 are checked; 0x8 marks an array, and its one dimension holds 4 elements.
    EXPECT_EQ(table->type & 0x38, 0x8u);
    EXPECT_EQ(table->dimensions, (std::vector<uint32_t> {4}));
    if (local != nullptr) { // kept in a register when the compiler can
        // Only the 0x8000 bit is checked, the same bit the structure test expects set on the local
        // p.
        EXPECT_NE(local->type & 0x8000, 0u);
    }
}

// Records of the shapes that once ended the program that loaded the library: each is named
// (file, line, what is wrong) and left out, and the map is written all the same.
struct MalformedCase {
    const char* name;
    const char* record;
    const char* says; // null: read as it stands
};

// Combining the fixture with the parameter interface gives each malformed case its own fresh build
// and a fresh prog.cdb to append to.
class SdccMalformedRecord : public SdccProgram, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(SdccMalformedRecord, IsNamedAndLeftOutAndTheMapIsWritten)
{
    const std::string cdb = dir.file("prog.cdb");
    const std::string text = testsupport::readFile(cdb);
    // The number the first appended line will get, given that the file ends in a newline: with 100
    // lines, line is 101, and the case's record lands on 103, hence line + 2 below.
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    // A structure the records may name, a variable of that type, and the record of the case.
    testsupport::writeFile(cdb, text + "T:Fmain$pt[({0}S:S$x$0_0$0({2}SI:S),Z,0,0)]\nL:G$q$0_0$0:30\n"
                                    + GetParam().record + "\n");
    const std::string mapFile = DebugMapFileFor(program);
    messages.clear();
    ASSERT_EQ(generate(program.c_str(), mapFile.c_str(), &SdccProgram::record), 0) << messages;
    // A null says means the record must be read as it stands, with no "left out" message at all.
    if (GetParam().says != nullptr)
        EXPECT_NE(messages.find(cdb + ", line " + std::to_string(line + 2) + ": " + GetParam().says
                                + "; the record is left out.\n"),
                  std::string::npos)
            << messages;
    else
        EXPECT_EQ(messages.find("; the record is left out."), std::string::npos) << messages;
    // Whether a record is dropped or not, the map must still be written and still locate main.
    EXPECT_NE(messages.find("Map file written"), std::string::npos) << messages;
    std::unique_ptr<CIdeDebugMap> map = LoadDebugMap(mapFile);
    ASSERT_TRUE(map) << testsupport::readFile(mapFile);
    EXPECT_NE(map->FindFunction("main"), CIdeDebugMap::kNoAddress);
}

const MalformedCase kMalformed[] = {
    {"on_stack_without_offset", "S:G$m$0_0$0({4}SL:S),B,1", "a symbol on the stack without its offset there"},
    {"member_with_nothing_after_its_scope", "T:Fmain$bad[({0}S:)]",
     "a structure member is not {<offset>}S:<symbol record>"},
    {"member_without_its_type", "T:Fmain$bad[({0}S:S$y$0_0$0,Z,0,0)]",
     "a structure member: a symbol record without its type in parentheses"},
    {"structure_whose_type_ends_in_one_character", "S:G$q$0_0$0({2}STpt,X:S),E,0,0", nullptr},
    {"dimensions_whose_product_overflows", "S:G$a$0_0$0({4}DA65536d,DA65536d,SC:U),E,0,0",
     "an array of more elements than the largest memory space holds bytes"},
    {"dimension_without_its_number", "S:G$a$0_0$0({4}DAd,SC:U),E,0,0",
     "an array dimension without its number of elements"},
    {"larger_than_any_memory_space", "S:G$a$0_0$0({2000000000}DA2000000000d,SC:U),F,0,0",
     "a symbol larger than the 64 KB of the largest memory space"},
    {"no_type", "S:G$a$0_0$0,E,0,0", "a symbol record without its type in parentheses"},
    {"name_without_its_parts", "S:G$a({1}SC:U),E,0,0", "a symbol's name is not <scope>$<name>$<level>$<block>"},
    {"size_not_in_braces", "S:G$a$0_0$0(1SC:U),E,0,0", "a symbol's type does not begin with its size in braces"},
    {"space_of_two_letters", "S:G$a$0_0$0({1}SC:U),EE,0,0",
     "a symbol record without its one-letter address space and its stack flag"},
    {"registers_not_closed", "S:Lmain.main$r$1_0$4({1}SC:U),R,0,0,[r7",
     "a symbol's register list without its closing ']'"},
    {"structure_without_members", "T:Fmain$bad", "a structure record without its name and its members in brackets"},
    {"line_record_without_address", "L:C$main.c$9$0_0$1:", "a linker record without a hexadecimal address after its last ':'"},
    {"line_zero", "L:C$main.c$0$0_0$1:10", "a line record whose line is not a number from 1 to 65535"},
    {"line_beyond_16_bits", "L:C$main.c$70000$0_0$1:10", "a line record whose line is not a number from 1 to 65535"},
};

INSTANTIATE_TEST_SUITE_P(Records, SdccMalformedRecord, ::testing::ValuesIn(kMalformed), testsupport::CaseName{});

TEST_F(SdccProgram, ManyMalformedRecordsAreNamedUpToTenAndCounted)
{
    std::string text = testsupport::readFile(dir.file("prog.cdb"));
    // Twenty-five identical records on the stack without an offset: ten are named one by one and
    // the other 25 - 10 = 15 only counted in a summary line.
    for (int i = 0; i < 25; ++i)
        text += "S:G$m$0_0$0({4}SL:S),B,1\n";
    testsupport::writeFile(dir.file("prog.cdb"), text);
    messages.clear();
    ASSERT_EQ(generate(program.c_str(), DebugMapFileFor(program).c_str(), &SdccProgram::record), 0) << messages;
    std::size_t named = 0;
    // Advancing at past each hit's start keeps the same occurrence from being counted twice.
    for (std::size_t at = 0; (at = messages.find("; the record is left out.", at)) != std::string::npos; ++at)
        ++named;
    EXPECT_EQ(named, 10u);
    EXPECT_NE(messages.find("15 more malformed record(s) in " + dir.file("prog.cdb") + " are left out."),
              std::string::npos)
        << messages;
}

TEST_F(SdccProgram, AModuleWithoutItsListingIsNamed)
{
    // Deleting the helper module's listing must still give a zero return, a message naming that
    // file, a count of modules without listing in the summary, and a map that places main.
    std::filesystem::remove(dir.file("src/helper.rst"));
    messages.clear();
    ASSERT_EQ(generate(program.c_str(), DebugMapFileFor(program).c_str(), &SdccProgram::record), 0) << messages;
    EXPECT_NE(messages.find("No listing of 1 linked module(s): " + dir.file("src/helper.rst") + "."), std::string::npos)
        << messages;
    EXPECT_NE(messages.find(", 1 module(s) without listing.\n"), std::string::npos) << messages;
    // What has a listing is still mapped.
    std::unique_ptr<CIdeDebugMap> map = LoadDebugMap(DebugMapFileFor(program));
    ASSERT_TRUE(map);
    EXPECT_NE(map->FindFunction("main"), CIdeDebugMap::kNoAddress);
}

TEST_F(SdccProgram, MissingDebugOutputFailsWithAReason)
{
    // Without the debug file the generator must fail, name prog.cdb in its messages, and leave no
    // map file behind.
    std::filesystem::remove(dir.file("prog.cdb"));
    messages.clear();
    EXPECT_NE(generate(program.c_str(), DebugMapFileFor(program).c_str(), &SdccProgram::record), 0);
    EXPECT_NE(messages.find("prog.cdb"), std::string::npos) << messages;
    EXPECT_FALSE(std::filesystem::exists(DebugMapFileFor(program)));
}

} // namespace
