// The variables window's rows: built from a debug map's symbols for the function the
// program stopped in, completed with addresses and values by the session, and written back
// in the byte order they were read. A small map and a simulator of the test's own stand in
// for a program.
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/CIdeDebugMap.h"
#include "ide/debugger/WatchVariableRules.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_debugger/FakeSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

using namespace ide;

namespace {

using debugtest::FakeSimulator;

// The type bits of a symbol, combined with |. In the expectations below a symbol with neither
// kOneByte nor kArray counts as a two-byte word: y sits between x at offset 0 and z at offset 3,
// and each of w's elements has size 2.
constexpr uint32_t kLocal = 0x8000, kOneByte = 0x80, kUnsigned = 0x100, kMember = 0x10, kStruct = 0x20,
                   kArray = 0x8, kFunction = 0x30, kFloat = 0x10000;
// Memory space numbers as the simulator lists them: data is 2 and xdata 3, the same values as the
// Space enum of the simulator fixture.
constexpr int kData = 2, kXdata = 3;

// value1 is the symbol's memory space for a variable (data unless given, as for big in xdata). A
// function passes 0 there and its last address in value2, as main does with 0x100 and 0x1FF.
IDE_SYMBOL symbol(const std::string& name, uint32_t type, uint32_t address, uint32_t value1 = kData,
                  uint32_t value2 = 0, std::vector<uint32_t> dims = {})
{
    IDE_SYMBOL s;
    s.name = name;
    s.type = type;
    s.address = address;
    s.value1 = value1;
    s.value2 = value2;
    s.dimensions = std::move(dims);
    return s;
}

// main (0x100-0x1FF) with a byte, a structure of three members and an array of four words;
// other (0x200-0x2FF) with one local; then globals: a word, a structure, a long, a long
// long, a word that ends past its space, and an array of 40,000 bytes in xdata.
std::unique_ptr<CIdeDebugMap> exampleMap()
{
    auto map = std::make_unique<CIdeDebugMap>();
    // AddSymbol receives no link between symbols, so their order ties them: locals follow the
    // function they belong to and members follow their structure. The expectations depend on this
    // order.
    for (IDE_SYMBOL s : {
             symbol("main", kFunction, 0x100, 0, 0x1FF),
             symbol("count", kLocal | kOneByte | kUnsigned, 0x10),
             symbol("pt", kLocal | kStruct, 0x20),
             symbol("x", kLocal | kMember | kOneByte, 0),
             symbol("y", kLocal | kMember, 1),
             symbol("z", kLocal | kMember | kOneByte, 3),
             symbol("w", kLocal | kArray, 0x30, kData, 1, {4}),
             symbol("other", kFunction, 0x200, 0, 0x2FF),
             symbol("k", kLocal | kOneByte, 0x11),
             symbol("g", 0, 0x40),
             symbol("origin", kStruct, 0x50),
             symbol("x", kMember | kOneByte, 0),
             symbol("y", kMember, 1),
             symbol("ticks", kArray | kOneByte, 0x60, kData, 4, {0, 0, 0, 0}),
             symbol("huge", kArray | kOneByte | kUnsigned, 0x68, kData, 8, {0, 0, 0, 0, 0}),
             symbol("edge", 0, 0xFF),
             symbol("big", kArray | kOneByte, 0, kXdata, 1, {40000}),
         })
        map->AddSymbol(s);
    return map;
}

// Formatting and byte order are chosen by a context's names. In the byte order test this one is
// little-endian, while the HC12 context is big-endian.
const WatchContext kSdcc{"SDCC 8051", "Tessaly 8051 Simulator"};

// Renders at most count rows as name@parent. In the expectations a parent of -1 marks a top-level
// value or array, and -2 a top-level structure. Any other parent is the row index of the owner:
// x@1 hangs under pt, which is row 1.
std::vector<std::string> names(const std::vector<IDE_WatchVariable>& rows, std::size_t count)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rows.size() && i < count; ++i)
        out.push_back(rows[i].name + "@" + std::to_string(rows[i].parent));
    return out;
}

TEST(WatchVariables, RowsOfTheFunctionHoldingTheAddressThenTheGlobals)
{
    const std::unique_ptr<CIdeDebugMap> map = exampleMap();
    std::vector<IDE_WatchVariable> rows;
    // 0x150 lies inside main's range 0x100-0x1FF, so main's locals come first. The open set
    // {"L:w"} opens the local array w, which is why its four element rows follow it. "L:" keys a
    // local and "G:" a global.
    map->GetWatchVariables(0x150, kSdcc, rows, {{"L:w"}, {}});
    EXPECT_EQ(names(rows, 16),
              (std::vector<std::string>{"count@-1", "pt@-2", "x@1", "y@1", "z@1", "w@-1", "w[0]@5", "w[1]@5", "w[2]@5",
                                        "w[3]@5", "g@-1", "origin@-2", "x@11", "y@11", "ticks@-1", "huge@-1"}));
    // Members lie at their offset from the structure, elements one element size apart.
    EXPECT_EQ(rows[3].offset, 0x21);
    // Each member's offset is the structure's address plus the member's own address field, so z is
    // 0x20 + 3 = 0x23.
    EXPECT_EQ(rows[4].offset, 0x23);
    for (int i = 0; i < 4; ++i) {
        // Element i lies at 0x30 + 2*i (0x30, 0x32, 0x34, 0x36). Each element row drops the array
        // bit, so it shows as a plain value.
        EXPECT_EQ(rows[6 + i].offset, 0x30 + 2 * i);
        EXPECT_EQ(rows[6 + i].size, 2);
        EXPECT_EQ(rows[6 + i].type & kArray, 0u);
    }
    // origin.y is at 0x50 + 1 = 0x51. A member of a global structure is itself marked global.
    EXPECT_EQ(rows[13].offset, 0x51);
    EXPECT_EQ(rows[13].global, 1);
    // A long and a long long are values, not arrays.
    EXPECT_EQ(rows[14].size, 4);
    EXPECT_FALSE(rows[14].IsArray());
    // ticks and huge carry the array bit but only zero dimensions. They come out as plain 4- and
    // 8-byte values, matching the 4 and 8 in their value2.
    EXPECT_EQ(rows[15].size, 8);
    // count's kUnsigned bit turns into the row's isUnsigned flag.
    EXPECT_EQ(rows[0].isUnsigned, 1);

    // In the other function only its own local stands before the globals.
    map->GetWatchVariables(0x250, kSdcc, rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].name, "k");
    EXPECT_EQ(rows[1].name, "g");
    // With kNoAddress nothing is listed, globals included, and the vector ends up empty.
    map->GetWatchVariables(CIdeDebugMap::kNoAddress, kSdcc, rows);
    EXPECT_TRUE(rows.empty());
}

TEST(WatchVariables, ALargeArrayKeepsRowNumbersAndParentLinksPast32000)
{
    std::vector<IDE_WatchVariable> rows;
    exampleMap()->GetWatchVariables(0x150, kSdcc, rows, {{"G:big"}, {}});
    auto big = std::find_if(rows.begin(), rows.end(), [](const IDE_WatchVariable& r) { return r.name == "big"; });
    ASSERT_NE(big, rows.end());
    const int32_t at = big->row;
    // big is the map's last symbol, so the rows end with it and its 40,000 element rows. Each
    // element has parent at and row at + i + 1.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(at) + 1 + 40000);
    const IDE_WatchVariable& last = rows.back();
    EXPECT_EQ(last.name, "big[39999]");
    EXPECT_EQ(last.parent, at);
    EXPECT_EQ(last.row, at + 40000);
    // big lies at 0 in xdata with one-byte elements, so each element's offset equals its index.
    EXPECT_EQ(last.offset, 39999);
    EXPECT_EQ(last.space, kXdata);
}

// An array's elements are rows only while it is open, and never more of them than its memory
// space holds, whatever its declared size.
TEST(WatchVariables, ElementRowsOfOpenArraysOnlyAndNoMoreThanTheirSpaceHolds)
{
    auto map = exampleMap();
    // vast declares 2,000,000,000 one-byte elements in xdata, and words declares 100,000 two-byte
    // words in data. Both are far beyond what their spaces hold.
    map->AddSymbol(symbol("vast", kArray | kOneByte, 0x100, kXdata, 1, {2000000000}));
    map->AddSymbol(symbol("words", kArray, 0x10, kData, 1, {100000}));
    // Space sizes indexed by space number. The cap on an array's elements is its space's size over
    // its element size, not counted from its address: words at 0x10 in data gets 0x80 / 2 = 64
    // rows.
    const std::vector<uint32_t> sizes = {0x10000, 0x100, 0x80, 0x10000}; // code, idata, data, xdata
    struct Case {
        const char* name;
        std::set<std::string> open;
        std::size_t elements; // rows under the array
    } cases[] = {
        {"vast", {}, 0},
        {"vast", {"G:vast"}, 0x10000},
        {"words", {"G:words"}, 0x80 / 2},
        {"w", {}, 0},
        {"w", {"L:w"}, 4},
        {"w", {"G:w"}, 0}, // a global of that name is another array
    };
    for (const Case& c : cases) {
        std::vector<IDE_WatchVariable> rows;
        // Each case builds fresh rows with only that case's open set, so an array closed in one
        // case is not left open from another.
        map->GetWatchVariables(0x150, kSdcc, rows, {c.open, sizes});
        auto array = std::find_if(rows.begin(), rows.end(), [&](const IDE_WatchVariable& r) { return r.name == c.name; });
        ASSERT_NE(array, rows.end()) << c.name;
        EXPECT_TRUE(array->IsArray()) << c.name;
        // Counting the rows whose parent is the array's row gives its element rows. A closed array
        // still has its own row, but nothing under it.
        const auto under = std::count_if(rows.begin(), rows.end(),
                                         [&](const IDE_WatchVariable& r) { return r.parent == array->row; });
        EXPECT_EQ(static_cast<std::size_t>(under), c.elements) << c.name;
    }
}

// A global declared in one module (extern) and defined in another has a symbol in each at the
// same address: one row, and its members once; a static of the same name elsewhere is another.
TEST(WatchVariables, AGlobalOfTwoModulesIsOneRow)
{
    CIdeDebugMap map;
    for (IDE_SYMBOL s : {
             symbol("limit", kOneByte, 0x30),
             symbol("origin", kStruct, 0x50),
             symbol("x", kMember | kOneByte, 0),
             symbol("y", kMember, 1),
             symbol("limit", kOneByte, 0x30),
             symbol("origin", kStruct, 0x50),
             symbol("x", kMember | kOneByte, 0),
             symbol("y", kMember, 1),
             symbol("limit", kOneByte, 0x31),
         })
        map.AddSymbol(s);
    std::vector<IDE_WatchVariable> rows;
    map.GetWatchVariables(0x150, kSdcc, rows);
    // names asks for up to 10 rows but gets exactly five. The repeated limit, and origin with its
    // members, appear once. The limit at 0x31 is a separate row because its address differs.
    EXPECT_EQ(names(rows, 10), (std::vector<std::string>{"limit@-1", "origin@-2", "x@1", "y@1", "limit@-1"}));
    EXPECT_EQ(rows.back().offset, 0x31);
}

// The rules of value texts and of typed values.
TEST(WatchVariables, ValuesShowAsTheirKindAsks)
{
    // In the ARM context a plain one-byte value is signed, so 0xFF shows as -1 unless kUnsigned is
    // set. A printable byte such as 65 gets its character after the number, while 7 gets none.
    const WatchContext arm{"GNUARM7", "ARM7 Simulator"};
    struct Case {
        uint32_t type;
        uint32_t size;
        uint32_t value;
        bool hex;
        WatchContext context;
        std::string shown;
    } cases[] = {
        {kOneByte, 1, 65, false, kSdcc, "65 'A'"},
        {kOneByte, 1, 65, true, kSdcc, "0x41 'A'"},
        {kOneByte, 1, 7, false, kSdcc, "7"},
        {kOneByte, 1, 0xFF, false, arm, "-1"},
        {kOneByte | kUnsigned, 1, 0xFF, false, arm, "255"},
        {0, 2, 0xFFFE, false, kSdcc, "-2"},
        {kUnsigned, 2, 0xFFFE, false, kSdcc, "65534"},
        {0, 2, 0x1234, true, kSdcc, "0x1234"},
        {kArray | kOneByte, 4, 0xFFFFFFFF, false, kSdcc, "-1"},
        {kFloat, 4, 0x3FC00000, false, kSdcc, "1.500000"},
        {kFloat, 3, 0x3FC00000, false, kSdcc, ""},
        {0, 0, 0x1234, false, kSdcc, ""},
    };
    // In these cases the array bit without dimensions still shows a plain signed value (0xFFFFFFFF
    // as -1). A float of size 3 and a value of size 0 show empty text.
    for (const Case& c : cases) {
        IDE_WatchVariable row;
        row.type = c.type;
        // The flag is set to match the type bit, as GetWatchVariables does for count.
        row.isUnsigned = (c.type & kUnsigned) ? 1 : 0;
        row.valueSize = c.size;
        row.value = c.value;
        EXPECT_EQ(watchrules::FormatValue(row, c.hex, c.context), c.shown) << c.shown;
    }
    // An array shows its address in hexadecimal; a double its eight bytes.
    IDE_WatchVariable array;
    array.type = kArray | kOneByte;
    array.dimensions = {4};
    array.valueSize = 2;
    array.value = 0x30;
    EXPECT_EQ(watchrules::FormatValue(array, false, kSdcc), "0x30");
    IDE_WatchVariable number;
    number.type = kFloat;
    number.valueSize = 8;
    const double value = -2.25;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    number.value8[0] = static_cast<uint32_t>(bits);
    // An 8-byte float takes its bits from value8, low word first. -2.25 prints with six decimals,
    // like a 4-byte float.
    number.value8[1] = static_cast<uint32_t>(bits >> 32);
    EXPECT_EQ(watchrules::FormatValue(number, false, arm), "-2.250000");
}

TEST(WatchVariables, TypedValuesAreTakenOrRefusedByTheirSize)
{
    struct Case {
        uint32_t size;
        bool isUnsigned;
        bool isFloat;
        const char* text;
        // nullopt means refused. A single character is taken as its code ("A" gives 65), and
        // "-128" in one byte is stored as 0x80. A signed byte refuses "200", which an unsigned one
        // takes. "010" reads as octal 8. An integer takes the leading number of "12abc", but a
        // float refuses "1.5x". Size 0 refuses everything.
        std::optional<uint64_t> taken;
    } cases[] = {
        {1, false, false, "300", std::nullopt},
        {1, false, false, "A", 65},
        {1, false, false, "AB", std::nullopt},
        {1, false, false, "-128", 0x80},
        {1, false, false, "200", std::nullopt},
        {1, true, false, "200", 200},
        {1, true, false, "0x41", 0x41},
        {1, true, false, "010", 8},
        {2, false, false, "-1", 0xFFFF},
        {2, false, false, "40000", std::nullopt},
        {2, true, false, "40000", 40000},
        {2, false, false, "12abc", 12},
        {4, false, false, "-2", 0xFFFFFFFE},
        {4, true, false, "4000000000", 4000000000u},
        {4, false, false, "4000000000", std::nullopt},
        {8, true, false, "0x1122334455667788", 0x1122334455667788ull},
        {4, false, true, "1.5", 0x3FC00000},
        {4, false, true, "1.5x", std::nullopt},
        {0, false, false, "1", std::nullopt},
    };
    for (const Case& c : cases) {
        IDE_WatchVariable row;
        row.valueSize = c.size;
        row.isUnsigned = c.isUnsigned;
        row.type = c.isFloat ? kFloat : 0;
        // Only the size, the sign flag and the float bit are set, so they alone decide each case.
        EXPECT_EQ(watchrules::ParseValue(row, c.text), c.taken) << c.text << " in " << c.size;
    }
}

TEST(WatchVariables, AValueIsWrittenInTheByteOrderItWasRead)
{
    struct Case {
        WatchContext context;
        std::vector<uint8_t> bytes;
        // value is what DecodeValue leaves in the 32-bit field. For eight bytes SDCC keeps the
        // first four, read little-endian (0x04030201), while the ARM context keeps the last four
        // (0x08070605).
        uint32_t value; // as read
    } cases[] = {
        {kSdcc, {0x34, 0x12}, 0x1234},
        {{"Freescale HC12", "6812 Monitor"}, {0x12, 0x34}, 0x1234},
        {kSdcc, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {{"Freescale HC12", "6812 Monitor"}, {0x12, 0x34, 0x56, 0x78}, 0x12345678},
        {{"GNUARM7", "ARM7 Simulator"}, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {kSdcc, {1, 2, 3, 4, 5, 6, 7, 8}, 0x04030201},
        {{"GNUARM7", "ARM7 Simulator"}, {1, 2, 3, 4, 5, 6, 7, 8}, 0x08070605},
    };
    for (const Case& c : cases) {
        IDE_WatchVariable row;
        row.size = static_cast<uint8_t>(c.bytes.size());
        watchrules::DecodeValue(row, c.bytes.data(), row.size, c.context);
        EXPECT_EQ(row.value, c.value) << c.context.debuggerName << " " << c.bytes.size();
        // value holds only 32 bits, so for eight bytes the full value is rebuilt from value8's
        // halves before it is encoded back.
        const uint64_t read = c.bytes.size() == 8 ? uint64_t{row.value8[1]} << 32 | row.value8[0] : row.value;
        uint8_t back[8] = {};
        // EncodeValue returns the number of bytes it wrote into back. That count and the bytes
        // themselves must equal what was read, so a value written back keeps its byte order.
        ASSERT_EQ(watchrules::EncodeValue(row, read, c.context, back), c.bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(back, back + c.bytes.size()), c.bytes) << c.context.debuggerName;
    }
}

TEST(WatchVariables, ArmRegisterNames)
{
    // 15 is PC and 16 CPSR, followed by banked registers up to 36. Out-of-range indexes such as 37
    // and -1 give an empty name.
    const std::pair<int, const char*> cases[] = {{0, "R0"},        {14, "R14"},     {15, "PC"},      {16, "CPSR"},
                                                 {17, "R8fiq"},    {23, "R14fiq"},  {24, "SPSRfiq"}, {27, "SPSRsvc"},
                                                 {30, "SPSRabt"},  {31, "R13irq"},  {36, "SPSRund"}, {37, ""},
                                                 {-1, ""}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(GetArmRegisterName(index), name) << index;
}

// --- the session's side ------------------------------------------------------------------------

class RecordingVariables : public IDebugVariablesWindow {
public:
    void SetMemoryTypeName(int index, const std::string& name) override
    {
        // A negative index clears every name the window holds.
        if (index < 0)
            names.clear();
        else
            names[index] = name;
    }
    void SetVariables(std::vector<IDE_WatchVariable> shown) override
    {
        rows = std::move(shown);
        // sets counts the calls, so a test can tell when a refresh left the window untouched.
        ++sets;
    }
    std::set<std::string> GetOpenArrays() const override { return open; }
    const IDE_WatchVariable& row(const std::string& name) const
    {
        for (const IDE_WatchVariable& r : rows)
            if (r.displayName == name)
                return r;
        // A missing row throws, so the test fails instead of receiving a reference to nothing.
        throw std::runtime_error("no row " + name);
    }
    std::map<int, std::string> names;
    std::vector<IDE_WatchVariable> rows;
    // Only big is open by default, so its element rows are refreshed, while w stays closed in the
    // session tests.
    std::set<std::string> open{"G:big"}; // the arrays the user opened
    int sets = 0;
};

class VariablesHost : public debugtest::FakeHost {
public:
    class Windows : public debugtest::FakeWindows {
    public:
        IDebugVariablesWindow* Variables() override { return &variables; }
        RecordingVariables variables;
    };
    IDebugWindows& GetWindows() override { return windows; }
    Windows windows;
};

class SessionVariables : public ::testing::Test {
protected:
    SessionVariables()
    {
        // The program counter is set before the session starts, so every refresh finds 0x150
        // inside main.
        simulator.pc = 0x150;
        session = debugtest::StartFakeSession(host, project, exampleMap(), simulator);
    }
    RecordingVariables& window() { return host.windows.variables; }
    IDE_WatchVariable& row(const std::string& name)
    {
        // WriteVariable updates the row it is given, and the write test then reads the stored
        // value back through r.
        return const_cast<IDE_WatchVariable&>(window().row(name));
    }

    FakeSimulator simulator;
    VariablesHost host;
    CProject project;
    std::unique_ptr<CIdeDebug> session;
};

TEST_F(SessionVariables, ARefreshReadsEveryValueWhereItLies)
{
    // Each byte is placed where the map puts its variable: count at 0x10, pt.y at 0x21, ticks at
    // 0x60 and big's last element at 39999 in xdata.
    simulator.Poke(kData, 0x10, {0x41});
    simulator.Poke(kData, 0x21, {0x34, 0x12});
    simulator.Poke(kData, 0x60, {0x78, 0x56, 0x34, 0x12});
    simulator.Poke(kXdata, 39999, {0x7E});
    session->RefreshVariables(false, true);
    EXPECT_EQ(window().names.at(kXdata), "XDATA");
    EXPECT_EQ(watchrules::FormatValue(window().row("count"), false, kSdcc), "65 'A'");
    EXPECT_EQ(window().row("pt.y").value, 0x1234u);
    EXPECT_EQ(window().row("pt.y").address, 0x21u);
    EXPECT_EQ(window().row("origin.y").address, 0x51u);
    EXPECT_EQ(window().row("ticks").value, 0x12345678u);
    EXPECT_EQ(window().row("big[39999]").value, 0x7Eu);
    // The array row holds its address.
    EXPECT_EQ(window().row("w").value, 0x30u);
    EXPECT_EQ(window().row("w").valueSize, 2u);
    // A word that would end past its space is not read at all.
    EXPECT_FALSE(window().row("edge").HasValue());
}

TEST_F(SessionVariables, AFailedProgramCounterReadLeavesTheWindowAlone)
{
    // The first refresh sets the window once. When the program counter read fails, the refresh
    // stops before SetVariables, so the old rows stay as they were.
    session->RefreshVariables(false, false);
    ASSERT_EQ(window().sets, 1);
    simulator.pcFails = true;
    session->RefreshVariables(false, false);
    EXPECT_EQ(window().sets, 1);
}

TEST_F(SessionVariables, WritesTakeTheValuesByteCountAndRefuseWhatCannotBeWritten)
{
    // Rows must exist first, because each write takes its row from the window.
    session->RefreshVariables(false, false);
    struct Case {
        const char* name;
        uint64_t value;
        int result;
        std::vector<uint8_t> written; // at the row's address
    } cases[] = {
        {"count", 0x42, 0, {0x42}},
        {"pt.y", 0xBEEF, 0, {0xEF, 0xBE}},
        {"ticks", 0x01020304, 0, {0x04, 0x03, 0x02, 0x01}},
        {"huge", 0x1122334455667788ull, 0, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
        {"edge", 1, kDebugWriteRefused, {}},
        {"w", 1, kDebugWriteRefused, {}},
    };
    for (const Case& c : cases) {
        simulator.writes.clear();
        IDE_WatchVariable& r = row(c.name);
        EXPECT_EQ(session->WriteVariable(r, c.value), c.result) << c.name;
        if (c.written.empty()) {
            EXPECT_TRUE(simulator.writes.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(simulator.writes.size(), 1u) << c.name;
        // A successful write is one call at the row's own address in data, carrying the row's size
        // in little-endian bytes.
        EXPECT_EQ(simulator.writes[0].address, r.address);
        EXPECT_EQ(simulator.writes[0].space, kData);
        EXPECT_EQ(simulator.writes[0].bytes, c.written) << c.name;
        // Afterwards the row holds the low 32 bits of what was written; for huge that is
        // 0x55667788.
        EXPECT_EQ(r.value, static_cast<uint32_t>(c.value));
    }
}

TEST_F(SessionVariables, NoWriteWhileTheProgramRuns)
{
    session->RefreshVariables(false, false);
    IDE_WatchVariable count = window().row("count");
    ASSERT_EQ(session->Go(), 0);
    ASSERT_TRUE(session->IsBusy());
    // While Go leaves the session busy, a write is answered with kDebugWriteBusy and reaches
    // nothing. After Break and settle, the same row is written.
    EXPECT_EQ(session->WriteVariable(count, 5), kDebugWriteBusy);
    EXPECT_TRUE(simulator.writes.empty());
    session->Break();
    ASSERT_TRUE(debugtest::settle(*session));
    EXPECT_EQ(session->WriteVariable(count, 5), 0);
    EXPECT_EQ(simulator.writes.size(), 1u);
}

} // namespace
