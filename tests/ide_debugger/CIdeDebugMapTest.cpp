/*
 * Tests the loading of MAPIDE ASCII debug maps into CIdeDebugMap and the lookups done on a loaded
 * map. Each test writes its map text to prog.MAP in a temporary folder, after writing the source
 * files that the map's FILE lines name, and loads it with LoadDebugMap, which can report to an
 * optional text sink. A parameterised table checks which whole maps are accepted or refused.
 * Further tests pin how single fields are read, and a fixture holding a small two-source program
 * runs the address, line and function lookups against it. The last group covers the short-name and
 * map-name helpers.
 */
#include "ide/debugger/CIdeDebugMap.h"
#include "ide/debugger/DebugMapReader.h"
#include "ide/debugger/IDebugTextSink.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ide;

namespace {

using testsupport::TempDir;

// A version 1.1 header. In the table below 1.0 and 1.1 are accepted, while 0.9, 1.2 and 2.0 are
// refused.
constexpr const char* kHeader = "# MAPIDE ASCII Map file, Version:1.1.\n";

// Keeps every text the loader reports, in order, so a test can check both how many texts arrived
// and their exact wording.
class RecordingSink : public IDebugTextSink {
public:
    void AppendDebugText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Source files exist in a temporary folder; "$" in a map text stands for that folder.
class DebugMapFiles : public ::testing::Test {
protected:
    // The loader refuses a map whose FILE line names a file that does not exist ("missing source
    // file"), so every path a map here uses must be written first. Both b.c and B.c exist so that
    // a test can show names differing only in case are two files.
    void SetUp() override
    {
        dir.write("a.c", "int a;\n");
        dir.write("b.c", "int b;\n");
        dir.write("B.c", "int B;\n");
        dir.write("prog.lst", "listing\n");
        dir.write("sub/other.c", "");
    }
    // Replaces every '$' with the folder path. For example "FILE 1 : $/a.c" names a.c inside the
    // temporary folder.
    std::string expand(std::string text) const
    {
        for (std::size_t at; (at = text.find('$')) != std::string::npos;)
            text.replace(at, 1, dir.str());
        return text;
    }
    // Each call overwrites the same prog.MAP, so a test can load only one map text at a time from
    // it. The result is null when the map is refused.
    std::unique_ptr<CIdeDebugMap> load(const std::string& text, IDebugTextSink* sink = nullptr) const
    {
        return LoadDebugMap(dir.write("prog.MAP", expand(text)), sink);
    }

    TempDir dir;
};

// what labels the case in a failure message. accepted says whether LoadDebugMap returns a map at
// all.
struct MapTextCase {
    const char* what;
    const char* text;
    bool accepted;
};

class LoadDebugMapTextTest : public DebugMapFiles, public ::testing::WithParamInterface<MapTextCase> {};

// A single bad line refuses the whole map, as the "symbol 5 after 0-3" row shows, instead of
// keeping the lines that came before it.
TEST_P(LoadDebugMapTextTest, AcceptsOrRejectsTheWholeMap)
{
    EXPECT_EQ(load(GetParam().text) != nullptr, GetParam().accepted) << GetParam().what;
}

// The rows fix these rules. Without a header the first line is still skipped, so "S0 : garbage" is
// never read. An empty file is accepted. A file index of 255 is accepted, but 2000000000 is not.
// Symbol numbers must run on without a gap, so S5 after S3 is refused. A mapping line needs its L:
// field. Comments, unknown words and blank lines are passed over.
INSTANTIATE_TEST_SUITE_P(
    Maps, LoadDebugMapTextTest,
    ::testing::Values(
        MapTextCase {"version 1.1", "# MAPIDE ASCII Map file, Version:1.1.\nFILE 1 : $/a.c\n", true},
        MapTextCase {"version 1.2", "# MAPIDE ASCII Map file, Version:1.2.\nFILE 1 : $/a.c\n", false},
        MapTextCase {"version 0.9", "# MAPIDE ASCII Map file, Version:0.9.\n", false},
        MapTextCase {"version 2.0", "# MAPIDE ASCII Map file, Version:2.0.\n", false},
        MapTextCase {"no header: first line skipped", "S0 : garbage\nFILE 1 : $/a.c\n", true},
        MapTextCase {"empty file", "", true},
        MapTextCase {"missing source file", "# MAPIDE ASCII Map file, Version:1.0.\nFILE 1 : $/none.c\n", false},
        MapTextCase {"file line without colon", "# MAPIDE ASCII Map file, Version:1.0.\nFILE 1 $/a.c\n", false},
        MapTextCase {"file index not a number", "# MAPIDE ASCII Map file, Version:1.0.\nFILE x1 : $/a.c\n", false},
        MapTextCase {"file index 255", "# MAPIDE ASCII Map file, Version:1.0.\nFILE 255 : $/a.c\n", true},
        MapTextCase {"file index beyond 8 bits", "# MAPIDE ASCII Map file, Version:1.0.\nFILE 2000000000 : $/a.c\n",
                     false},
        MapTextCase {"symbols in order",
                     "# MAPIDE ASCII Map file, Version:1.0.\nS0 : F:0 T:0 A:8 1:2 2:0 a\nS1 : F:0 T:0 A:9 1:2 2:0 b\n",
                     true},
        MapTextCase {"symbol 5 after 0-3",
                     "# MAPIDE ASCII Map file, Version:1.0.\nS0 : F:0 T:0 A:8 1:2 2:0 a\nS1 : F:0 T:0 A:8 1:2 2:0 b\n"
                     "S2 : F:0 T:0 A:8 1:2 2:0 c\nS3 : F:0 T:0 A:8 1:2 2:0 d\nS5 : F:0 T:0 A:8 1:2 2:0 e\n",
                     false},
        MapTextCase {"symbol without name", "# MAPIDE ASCII Map file, Version:1.0.\nS0 : F:0 T:0 A:8 1:2 2:0\n", false},
        MapTextCase {"mapping without line", "# MAPIDE ASCII Map file, Version:1.0.\n@62: F:1\n", false},
        MapTextCase {"other lines ignored", "# MAPIDE ASCII Map file, Version:1.0.\n; comment\nXYZ\n\n@62: F:1 L:3\n",
                     true}));

// A missing path, a folder and a named pipe all give false from IsValidMapFile and null from
// LoadDebugMap.
TEST_F(DebugMapFiles, UnreadablePathGivesNoMap)
{
    EXPECT_EQ(LoadDebugMap(dir.file("absent.MAP")), nullptr);
    EXPECT_EQ(LoadDebugMap(dir.str()), nullptr); // a folder
    EXPECT_FALSE(IsValidMapFile(dir.file("absent.MAP")));
    // A named pipe under the map's name that no one writes is not waited for.
    ASSERT_EQ(::mkfifo(dir.file("pipe.MAP").c_str(), 0600), 0);
    EXPECT_FALSE(IsValidMapFile(dir.file("pipe.MAP")));
    EXPECT_EQ(LoadDebugMap(dir.file("pipe.MAP")), nullptr);
}

// IsValidMapFile passes a map whose body is broken ("S7 : broken") and refuses both a 1.2 header
// and text with no header. LoadDebugMap, by contrast, accepts headerless text.
TEST_F(DebugMapFiles, IsValidMapFileLooksOnlyAtTheHeader)
{
    EXPECT_TRUE(IsValidMapFile(dir.write("ok.MAP", std::string(kHeader) + "S7 : broken\n")));
    EXPECT_FALSE(IsValidMapFile(dir.write("new.MAP", "# MAPIDE ASCII Map file, Version:1.2.\n")));
    EXPECT_FALSE(IsValidMapFile(dir.write("none.MAP", "FILE 1 : a.c\n")));
}

// Worked rows: S0 with 2:1 and "Dims: 3 0 0 0 0" keeps value2 at 1 and has dimensions {3}. S1 with
// 2:2 and "Dims: 3 4 0 0 0" gets value2 4 and dimensions {3,4,0,0}. S2 has type 0, so its ffffffff
// becomes 5 but it gets no dimensions.
TEST_F(DebugMapFiles, DimensionsBeyondTheFirstReplaceValueTwo)
{
    auto map = load(std::string(kHeader) + "S0 : F:0 T:8 A:10 1:2 2:1 one Dims: 3 0 0 0 0\n"
                                           "S1 : F:0 T:8 A:20 1:2 2:2 two Dims: 3 4 0 0 0\n"
                                           "S2 : F:0 T:0 A:30 1:2 2:ffffffff wide Dims: 1 2 3 4 5\n"
                                           "S3 : F:0 T:8 A:40 1:2 2:9 short Dims: 7\n");
    ASSERT_TRUE(map);
    const auto& symbols = map->GetSymbols();
    EXPECT_EQ(symbols[0].value2, 1u);
    EXPECT_EQ(symbols[0].dimensions, (std::vector<uint32_t> {3}));
    EXPECT_EQ(symbols[1].value2, 4u);
    EXPECT_EQ(symbols[1].dimensions, (std::vector<uint32_t> {3, 4, 0, 0}));
    EXPECT_EQ(symbols[2].value2, 5u);
    EXPECT_TRUE(symbols[2].dimensions.empty()); // not an array
    // Never more numbers than the line holds.
    EXPECT_EQ(symbols[3].dimensions, (std::vector<uint32_t> {7}));
}

// "$/./sub/../a.c" names the same file as "$/a.c". Because of that, symbols and mappings that say
// F:3 are stored with index 1, while GetFile(3) still returns the plain a.c path.
TEST_F(DebugMapFiles, SameFileListedTwiceTakesTheLowerIndex)
{
    auto map = load(std::string(kHeader) + "FILE 1 : $/a.c\nFILE 2 : $/b.c\nFILE 3 : $/./sub/../a.c\nFILE 4 : $/B.c\n"
                                           "S0 : F:3 T:30 A:10 1:0 2:20 f\nS1 : F:4 T:30 A:30 1:0 2:40 g\n"
                                           "@10: F:3 L:5\n@30: F:4 L:6\n");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetFile(3), dir.file("a.c")); // the list keeps both entries
    EXPECT_EQ(map->GetSymbols()[0].fileIndex, 1);
    EXPECT_EQ(map->GetMapping(0).fileIndex, 1);
    // Names differing in case are two files here.
    EXPECT_EQ(map->GetSymbols()[1].fileIndex, 4);
    EXPECT_EQ(map->GetMapping(1).fileIndex, 4);
}

// CPU, MEM and MOD are stored as the text after the colon, with the '\r' of a CRLF line ending
// removed. The model also produces exactly one text for the sink: the model name in capitals,
// followed by a description. A FILE -1 line does not make the map fail.
TEST_F(DebugMapFiles, WordsAndModelText)
{
    RecordingSink sink;
    auto map = load(std::string(kHeader) + "CPU : 8051\nMEM : 256\nMOD : Small\r\nFILE -1 : $/a.c\n", &sink);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->cpu, "8051");
    EXPECT_EQ(map->memory, "256");
    EXPECT_EQ(map->model, "Small");
    EXPECT_EQ(map->GetFileCount(), 0u); // a negative index stores nothing
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], "Memory Model: SMALL ( Variables in Internal RAM, overlapped Program and DATA memory )\n");
}

// A small program: two sources, a listing, three functions (one excluded), mappings.
class DebugMapLookups : public DebugMapFiles {
protected:
    void SetUp() override
    {
        DebugMapFiles::SetUp();
        map = load(std::string(kHeader) + "FILE 0 : $/prog.lst\nFILE 1 : $/a.c\nFILE 2 : $/b.c\n"
                                          "S0 : F:1 T:30 A:62 1:0 2:c6 main Dims: 0 0 0 0 0\n"
                                          "S1 : F:1 T:80 A:8 1:2 2:0 counter\n"
                                          "S2 : F:2 T:8030 A:c7 1:0 2:dd hidden\n"
                                          "S3 : F:2 T:30 A:c7 1:0 2:dd helper\n"
                                          "S4 : F:0 T:30 A:90 1:0 2:92 asmfunc\n"
                                          "@62: F:1 L:9\n@62: F:1 L:14\n@64: F:1 L:15\n@89: F:1 L:14\n@8f: F:1 L:17\n"
                                          "@c7: F:2 L:1\n@cb: F:2 L:3\n@d1: F:2 L:4\n@dd: F:2 L:5\n"
                                          "@60: F:0 L:100\n@62: F:0 L:101\n@62: F:0 L:102\n@66: F:0 L:103\n"
                                          "@dd: F:0 L:104\n");
        ASSERT_TRUE(map);
    }
    std::unique_ptr<CIdeDebugMap> map;
};

// Only exact addresses are found, so 0x63 is not. At 0x62, a.c is the first file, and the later of
// its two lines, 14, is returned. The 0x60 row, mapped only by the listing, is not found.
TEST_F(DebugMapLookups, SourceLocationIsTheLastLineOfTheFirstFileAtTheAddress)
{
    struct {
        uint32_t address;
        bool found;
        int file, line;
    } cases[] = {{0x62, true, 1, 14}, {0x63, false, 0, 0}, {0xdd, true, 2, 5}, {0x60, false, 0, 0},
                 {CIdeDebugMap::kNoAddress, false, 0, 0}};
    for (const auto& c : cases) {
        int file = 0, line = 0;
        EXPECT_EQ(map->FindSourceLocation(c.address, file, line), c.found) << std::hex << c.address;
        if (c.found) {
            EXPECT_EQ(file, c.file);
            EXPECT_EQ(line, c.line);
        }
    }
}

// When two listing lines share 0x62, that address gives the first of them (101), and the addresses
// after it, up to 0x66, give the last (102). The last mapping, 0xdd, covers only itself, so 0xde
// is not found. file starts at 7 so that the test can see it being set to 0.
TEST_F(DebugMapLookups, ListingLineOwnsTheAddressesUpToTheNext)
{
    struct {
        uint32_t address;
        bool found;
        int line;
    } cases[] = {{0x60, true, 100}, {0x61, true, 100}, {0x62, true, 101}, {0x65, true, 102}, {0x66, true, 103},
                 {0xdc, true, 103}, {0xdd, true, 104}, {0xde, false, 0},  {0x10, false, 0},
                 {CIdeDebugMap::kNoAddress, false, 0}};
    for (const auto& c : cases) {
        int file = 7, line = 0;
        EXPECT_EQ(map->FindListingLine(c.address, file, line), c.found) << std::hex << c.address;
        if (c.found) {
            EXPECT_EQ(file, 0);
            EXPECT_EQ(line, c.line) << std::hex << c.address;
        }
    }
}

// FindFunction matches names exactly and skips counter (type 80) and hidden. At 0xc7 the excluded
// hidden symbol does not hide helper. asmfunc at 0x90 lies in file 0 and is not a function start.
// FindFunctionAt includes the end address 0xc6. On a miss it clears name and sets start and end to
// kNoAddress.
TEST_F(DebugMapLookups, FunctionLookups)
{
    EXPECT_EQ(map->FindFunction("main"), 0x62u);
    EXPECT_EQ(map->FindFunction("Main"), CIdeDebugMap::kNoAddress);
    EXPECT_EQ(map->FindFunction("counter"), CIdeDebugMap::kNoAddress);
    EXPECT_EQ(map->FindFunction("hidden"), CIdeDebugMap::kNoAddress); // excluded by bit 15

    EXPECT_TRUE(map->IsFunctionStart(0x62));
    EXPECT_TRUE(map->IsFunctionStart(0xc7)); // helper: the excluded symbol before it does not count
    EXPECT_FALSE(map->IsFunctionStart(0x90)); // no source file
    EXPECT_FALSE(map->IsFunctionStart(0x64));
    EXPECT_FALSE(map->IsFunctionStart(CIdeDebugMap::kNoAddress));

    std::string name;
    uint32_t start = 0, end = 0;
    EXPECT_TRUE(map->FindFunctionAt(0xc6, name, start, end));
    EXPECT_EQ(name, "main");
    EXPECT_EQ(start, 0x62u);
    EXPECT_EQ(end, 0xc6u);
    EXPECT_TRUE(map->FindFunctionAt(0xd0, name, start, end));
    EXPECT_EQ(name, "helper");
    EXPECT_FALSE(map->FindFunctionAt(0x50, name, start, end));
    EXPECT_EQ(name, "");
    EXPECT_EQ(start, CIdeDebugMap::kNoAddress);
    EXPECT_EQ(end, CIdeDebugMap::kNoAddress);
}

TEST_F(DebugMapLookups, CodeLineMovesDownOnlyAfterASmallerLine)
{
    struct {
        const char* file;
        int line;
        bool found;
        int newLine;
        uint32_t address;
    } cases[] = {
        {"a.c", 15, true, 15, 0x64},  // exact
        {"a.c", 10, true, 14, 0x62},  // moved down to the next line with code
        {"a.c", 18, false, 18, 0},    // below the last code line
        {"b.c", 1, true, 1, 0xc7},    // first code line, exact
        {"a.c", 5, false, 5, 0},      // above the first code line: no smaller line seen
        {"c.c", 3, false, 3, 0},      // not in the map
        {"B.c", 3, false, 3, 0},      // names compare exactly
    };
    for (const auto& c : cases) {
        int line = c.line;
        uint32_t address = 0;
        EXPECT_EQ(map->FindCodeLine("/elsewhere/" + std::string(c.file), line, address), c.found) << c.file << c.line;
        EXPECT_EQ(line, c.newLine) << c.file << c.line;
        if (c.found) {
            EXPECT_EQ(address, c.address);
        }
    }
    int line = 4;
    uint32_t address = 0;
    EXPECT_TRUE(map->FindCodeLine(dir.file("b.c"), line, address)); // by full path
    EXPECT_EQ(address, 0xd1u);
}

// GetFile returns the full path and GetFileName only the name. An index with no file gives an
// empty string. The map holds 14 mappings. GetMapping(14), one past the end, returns a mapping
// with address 0.
TEST_F(DebugMapLookups, FilesAndMappingsByIndex)
{
    EXPECT_EQ(map->GetFile(1), dir.file("a.c"));
    EXPECT_EQ(map->GetFileName(0), "prog.lst");
    EXPECT_EQ(map->GetFile(3), "");
    EXPECT_EQ(map->GetFileName(99), "");
    EXPECT_TRUE(map->HasSourceFiles());
    ASSERT_EQ(map->GetMappingCount(), 14u);
    IDE_ADDRESS_MAPPING last = map->GetMapping(13);
    EXPECT_EQ(last.address, 0xddu);
    EXPECT_EQ(last.line, 104);
    EXPECT_EQ(map->GetMapping(14).address, 0u);
}

// A base name longer than eight characters is cut to six and given "~1" before the rest of the
// name, so "longer_name.x.MAP" becomes "longer~1.x.MAP". "abcdefg", which has no extension,
// becomes "abcdef~". Both '/' and '\\' end the folder part. DebugMapFileFor replaces what follows
// the last dot with "MAP". With no dot it appends "MAP", which gives "/p/blinkyMAP".
TEST(DebugMapNamesTest, ShortNamesAndMapFileNames)
{
    struct {
        const char* path;
        const char* shortName;
    } cases[] = {{"/p/blinky.MAP", "/p/blinky.MAP"},     {"/p/abcdefg", "/p/abcdef~"},
                 {"/p/abcdefgh.MAP", "/p/abcdef~1.MAP"}, {"/p/longer_name.x.MAP", "/p/longer~1.x.MAP"},
                 {"C:\\p\\abcdefghij.MAP", "C:\\p\\abcdef~1.MAP"}, {"abc", "abc"}};
    for (const auto& c : cases)
        EXPECT_EQ(MakeShortFileName(c.path), c.shortName) << c.path;

    EXPECT_EQ(DebugMapFileFor("/p/blinky.hex"), "/p/blinky.MAP");
    EXPECT_EQ(DebugMapFileFor("/p/blinky"), "/p/blinkyMAP");
    EXPECT_EQ(DebugMapFileFor("/p/a.b.hex"), "/p/a.b.MAP");
}

} // namespace

// A writer may put a file's lines out of order (start-up initialisers first); two files of
// one name may lie in two folders.
TEST_F(DebugMapFiles, CodeLineTakesTheExactLineAnywhereThenTheNearestBelowAndThePathBeforeTheName)
{
    // A second a.c in another folder, so a lookup has to choose between two files with one name.
    dir.write("other/a.c", "");
    auto map = load(std::string(kHeader) + "FILE 1 : $/a.c\nFILE 2 : $/other/a.c\n"
                                           "@90: F:1 L:30\n@10: F:1 L:5\n@20: F:1 L:12\n@30: F:1 L:9\n@40: F:1 L:20\n"
                                           "@70: F:2 L:12\n");
    ASSERT_TRUE(map);
    struct {
        const char* name;
        std::string file;
        int line;
        bool found;
        int newLine;
        uint32_t address;
    } cases[] = {
        {"exact line after a greater one", dir.file("a.c"), 9, true, 9, 0x30},
        {"exact line first in the file", dir.file("a.c"), 30, true, 30, 0x90},
        {"nearest greater line, not the first greater one", dir.file("a.c"), 10, true, 12, 0x20},
        {"nearest greater line above the next", dir.file("a.c"), 13, true, 20, 0x40},
        {"below the last code line", dir.file("a.c"), 31, false, 31, 0},
        {"above every code line", dir.file("a.c"), 4, false, 4, 0},
        {"the second folder's file by its path", dir.file("other/a.c"), 12, true, 12, 0x70},
        {"an unknown folder falls back to the first of the name", "/elsewhere/a.c", 12, true, 12, 0x20},
    };
    // An exact line is found wherever it sits in the list. Otherwise the smallest greater line is
    // taken, so a request for 10 gives 12 and not 30, which is listed first. A path whose folder
    // is unknown falls back to index 1, the first file with that name.
    for (const auto& c : cases) {
        int line = c.line;
        uint32_t address = 0;
        EXPECT_EQ(map->FindCodeLine(c.file, line, address), c.found) << c.name;
        EXPECT_EQ(line, c.newLine) << c.name;
        if (c.found)
            EXPECT_EQ(address, c.address) << c.name;
    }
}

TEST_F(DebugMapLookups, SourceLineAtAStopBetweenLineStartsIsTheLineHoldingIt)
{
    struct {
        uint32_t address;
        bool found;
        int file, line;
    } cases[] = {{0x62, true, 1, 14}, {0x63, true, 1, 14}, {0x88, true, 1, 15}, {0x8a, true, 1, 14},
                 {0xd5, true, 2, 4},  {0x91, true, 1, 17}, {0x50, false, 0, 0}};
    for (const auto& c : cases) {
        int file = 0, line = 0;
        EXPECT_EQ(map->FindSourceLineAt(c.address, file, line), c.found) << std::hex << c.address;
        if (c.found) {
            EXPECT_EQ(file, c.file) << std::hex << c.address;
            EXPECT_EQ(line, c.line) << std::hex << c.address;
        }
    }
}
