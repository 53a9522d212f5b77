// What the SDCC debug-map library writes for a program of C and assembler modules built by
// the real SDCC toolkit: the assembler module's lines and function, static functions of one
// name in two modules, each function once, lines in address order, and the variables the
// variables window reads (bits, register banks, stack and structure members, long values,
// arrays of several dimensions).
#include "contracts/DebugMapLibraryApi.h"
#include "ide/debugger/CIdeDebugMap.h"
#include "ide/debugger/DebugMapReader.h"
#include "platform/DynamicLibrary.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace ide;

namespace {

using testsupport::TempDir;

const char* const kFirst = "struct point { int x; unsigned char y; long z; };\n"
                           "__bit flag;\n"
                           "long big;\n"
                           "float ratio;\n"
                           "unsigned long long huge;\n"
                           "int grid[3][4];\n"
                           "long longs[2];\n"
                           "extern int second(int a);\n"
                           "extern void pulse(void);\n"
                           "static int twice(int a) { return a * 2; }\n"
                           "int isr_count;\n"
                           "void tick(void) __interrupt(1) __using(2)\n"
                           "{\n"
                           "    unsigned char n = TL0_copy();\n"
                           "    isr_count += n;\n"
                           "}\n";

// The first module, with what the interrupt handler reads defined before it.
std::string firstModule()
{
    return std::string("unsigned char tl0;\nunsigned char TL0_copy(void) { return tl0 + 1; }\n") + kFirst +
           "int use(int a)\n"
           "{\n"
           "    struct point p;\n"
           "    p.x = a;\n"
           "    p.y = 2;\n"
           "    p.z = big;\n"
           "    return twice(p.x) + p.y + (int)p.z;\n"
           "}\n"
           "void main(void)\n"
           "{\n"
           "    unsigned char i;\n"
           "    for (i = 0; i < 3; i++)\n"
           "        grid[i][1] = use(i) + second(i);\n"
           "    pulse();\n"
           "    flag = 1;\n"
           "}\n";
}

const char* const kSecond = "static int twice(int a) { return a * 3; }\n"
                            "__bit odd;\n"
                            "int second(int a) { odd = a & 1; return twice(a); }\n";

const char* const kAssembler = "; Pulses P1.0.\n"
                               "\t.module pulse\n"
                               "\t.globl\t_pulse\n"
                               "\t.area\tCSEG\t(CODE)\n"
                               "_pulse:\n"
                               "\tclr\t0x90\n"
                               "; and high again\n"
                               "\tsetb\t0x90\n"
                               "\tret\n";

// Built with the assembler options of the kit ("-plosgff": the listing gives the assembler
// module's lines) and with its debug records ("-plosgffy": the records give them).
class SdccMapContents : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so"}));
        first = dir.write("first.c", firstModule());
        secondSource = dir.write("second.c", kSecond);
        assembler = dir.write("pulse.asm", kAssembler);
        const std::string commands = "cd '" + dir.str() + "' && sdcc -mmcs51 --debug -c first.c -o first.rel"
                                     " && sdcc -mmcs51 --debug -c second.c -o second.rel"
                                     " && sdas8051 " + std::string(GetParam()) + " pulse.rel pulse.asm"
                                     " && sdcc -mmcs51 --debug first.rel second.rel pulse.rel -o prog.tmp"
                                     " && sdobjcopy -I ihex -O ihex prog.tmp prog.hex >/dev/null 2>&1";
        ASSERT_EQ(std::system(commands.c_str()), 0);
        std::string error;
        library = platform::DynamicLibrary::load(sdcctest::SdccMapLibraryPath(), &error);
        ASSERT_TRUE(library) << error;
        auto* generate = library->function<DebugMapGenerateFunction>("_SDCC_GenerateMapFile@12");
        ASSERT_NE(generate, nullptr);
        mapFile = DebugMapFileFor(dir.file("prog.hex"));
        ASSERT_EQ(generate(dir.file("prog.hex").c_str(), mapFile.c_str(), [](const char*) {}), 0);
        map = LoadDebugMap(mapFile);
        ASSERT_TRUE(map) << testsupport::readFile(mapFile);
    }

    int fileIndex(const std::string& path) const
    {
        for (int i = 1; !map->GetFile(i).empty(); ++i)
            if (map->GetFile(i) == path)
                return i;
        return -1;
    }
    std::vector<const IDE_SYMBOL*> named(const std::string& name) const
    {
        std::vector<const IDE_SYMBOL*> found;
        for (const IDE_SYMBOL& s : map->GetSymbols())
            if (s.name == name)
                found.push_back(&s);
        return found;
    }
    const IDE_SYMBOL* one(const std::string& name) const
    {
        const auto found = named(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? nullptr : found.front();
    }

    TempDir dir;
    std::string first, secondSource, assembler, mapFile;
    std::optional<platform::DynamicLibrary> library;
    std::unique_ptr<CIdeDebugMap> map;
};

TEST_P(SdccMapContents, TheAssemblerModuleHasItsLinesAndItsFunction)
{
    const int asmFile = fileIndex(assembler);
    ASSERT_GT(asmFile, 0) << testsupport::readFile(mapFile);
    const uint32_t pulse = map->FindFunction("pulse");
    ASSERT_NE(pulse, CIdeDebugMap::kNoAddress);
    int file = 0, line = 0;
    ASSERT_TRUE(map->FindSourceLocation(pulse, file, line));
    EXPECT_EQ(file, asmFile);
    EXPECT_EQ(line, 6); // clr 0x90
    ASSERT_TRUE(map->FindSourceLocation(pulse + 2, file, line));
    EXPECT_EQ(line, 8); // setb 0x90
    std::string name;
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(map->FindFunctionAt(pulse + 4, name, start, end)); // the ret
    EXPECT_EQ(name, "pulse");
    // A breakpoint on the comment moves to the next instruction.
    int wanted = 7;
    uint32_t address = 0;
    EXPECT_TRUE(map->FindCodeLine(assembler, wanted, address));
    EXPECT_EQ(wanted, 8);
    EXPECT_EQ(address, pulse + 2);
}

TEST_P(SdccMapContents, StaticFunctionsOfOneNameStayApartAndEachFunctionIsWrittenOnce)
{
    const auto twices = named("twice");
    ASSERT_EQ(twices.size(), 2u);
    EXPECT_NE(twices[0]->address, twices[1]->address);
    std::vector<std::string> files{map->GetFile(twices[0]->fileIndex), map->GetFile(twices[1]->fileIndex)};
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{first, secondSource}));
    for (const char* function : {"main", "use", "second", "tick"})
        EXPECT_NE(one(function), nullptr);
    EXPECT_EQ(named("i").size(), 1u);
}

TEST_P(SdccMapContents, TheLinesComeInAddressOrderEachRecordOfTheDebugFileOnce)
{
    // Every C line record of the debug file, as (address, line) of its file.
    std::map<std::string, std::set<std::pair<uint32_t, int>>> records;
    std::istringstream cdb(testsupport::readFile(dir.file("prog.cdb")));
    for (std::string line; std::getline(cdb, line);) {
        std::smatch match;
        if (std::regex_match(line, match, std::regex(R"(L:C\$([^$]+)\$(\d+)\$[^:]*:([0-9A-Fa-f]+)\r?)")))
            records[dir.file(match[1])].emplace(std::stoul(match[3], nullptr, 16), std::stoi(match[2]));
    }
    std::map<std::string, std::set<std::pair<uint32_t, int>>> mapped;
    uint32_t last = 0;
    for (std::size_t i = 0; i < map->GetMappingCount(); ++i) {
        const IDE_ADDRESS_MAPPING mapping = map->GetMapping(i);
        if (mapping.fileIndex == 0)
            continue;
        EXPECT_GE(mapping.address, last) << i;
        last = mapping.address;
        if (map->GetFile(mapping.fileIndex) != assembler)
            mapped[map->GetFile(mapping.fileIndex)].emplace(mapping.address, mapping.line);
    }
    EXPECT_EQ(mapped, records);
    EXPECT_EQ(mapped.size(), 2u);
}

TEST_P(SdccMapContents, WhatTheVariablesWindowReads)
{
    struct Want {
        const char* name;
        uint32_t typeMask, type;
        uint32_t value2; // checked when the type says a size is there
    };
    // 0x80 one byte; 0x88 with a size in value 2; 0x8 an array; 0x10000 floating point.
    const Want wants[] = {
        {"big", 0x100FF, 0x88, 4},
        {"ratio", 0x100FF, 0x10088, 4},
        {"huge", 0x1FF, 0x188, 8},
        {"grid", 0xFF, 0x08, 1},      // one dimension of all twelve elements
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        const IDE_SYMBOL* s = one(w.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->type & w.typeMask, w.type);
        EXPECT_EQ(s->value1, 2u);
        if (w.type & 0x8)
            EXPECT_EQ(s->value2, w.value2);
    }
    // Bits at their addresses in the bit space (4), as linked: the second module's after
    // the first's.
    std::set<uint32_t> bitAddresses;
    for (const char* name : {"flag", "odd"}) {
        SCOPED_TRACE(name);
        const IDE_SYMBOL* s = one(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->type & 0x1FF, 0x180u);
        EXPECT_EQ(s->value1, 4u);
        EXPECT_LT(s->address, 0x80u);
        bitAddresses.insert(s->address);
    }
    EXPECT_EQ(bitAddresses, (std::set<uint32_t>{0, 1}));
    EXPECT_EQ(one("grid")->dimensions, (std::vector<uint32_t>{12}));
    EXPECT_TRUE(named("longs").empty()); // elements of four bytes: not shown

    // A local structure, then its members as offsets from it.
    const auto& symbols = map->GetSymbols();
    const auto p = std::find_if(symbols.begin(), symbols.end(), [](const IDE_SYMBOL& s) { return s.name == "p"; });
    ASSERT_NE(p, symbols.end());
    EXPECT_EQ(p->type & 0x8030, 0x8020u);
    std::vector<std::pair<std::string, uint32_t>> members;
    for (auto m = p + 1; m != symbols.end() && (m->type & 0x30) == 0x10; ++m)
        members.emplace_back(m->name, m->address);
    EXPECT_EQ(members, (std::vector<std::pair<std::string, uint32_t>>{{"x", 0}, {"y", 2}, {"z", 3}}));

    // The handler's local lives in its register bank 2 (0x10-0x17), if in registers at all.
    for (const IDE_SYMBOL* n : named("n")) {
        EXPECT_GE(n->address, 0x10u);
        EXPECT_LE(n->address, 0x17u);
    }
}

INSTANTIATE_TEST_SUITE_P(AssemblerOptions, SdccMapContents, ::testing::Values("-plosgff", "-plosgffy"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(1);
                         });

} // namespace
