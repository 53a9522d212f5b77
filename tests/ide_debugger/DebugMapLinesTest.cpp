/*
 * Checks the parsers for the lines of a MAPIDE ASCII debug map: the header and its version, symbol
 * lines, address-to-line mappings, file lines and "KEY : word" lines, plus the memory model
 * description text. Each parser returns an empty optional for a line it rejects, and the cases pin
 * down which forms, bases and number sizes are accepted.
 */
#include "ide/debugger/DebugMapLines.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

struct HeaderCase {
    const char* line;
    bool isHeader;
    bool supported;
};

class DebugMapHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DebugMapHeaderTest, FormAndVersion)
{
    // The version is checked only for lines accepted as headers.
    const HeaderCase& c = GetParam();
    std::optional<DebugMapVersion> version = ParseDebugMapHeader(c.line);
    ASSERT_EQ(version.has_value(), c.isHeader) << c.line;
    if (version) {
        EXPECT_EQ(IsSupportedDebugMapVersion(*version), c.supported) << c.line;
    }
}

// Of the listed versions only 0.1, 1.0 and 1.1 are supported; a header needs the trailing dot and
// the exact "Map" capitalisation, and a version part too large for its field makes the line no
// header at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, DebugMapHeaderTest,
    ::testing::Values(HeaderCase {"# MAPIDE ASCII Map file, Version:1.1.", true, true},
                      HeaderCase {"# MAPIDE ASCII Map file, Version:1.0.", true, true},
                      HeaderCase {"# MAPIDE ASCII Map file, Version:0.1.", true, true},
                      HeaderCase {"# MAPIDE ASCII Map file, Version:1.2.", true, false},
                      HeaderCase {"# MAPIDE ASCII Map file, Version:0.9.", true, false},
                      HeaderCase {"# MAPIDE ASCII Map file, Version:2.0.", true, false},
                      HeaderCase {"# MAPIDE ASCII Map file, Version:1", false, false},
                      HeaderCase {"# MAPIDE ASCII Map file, Version:99999999999.0.", false, false},
                      HeaderCase {"# MAPIDE ASCII map file, Version:1.0.", false, false},
                      HeaderCase {"", false, false}));

TEST(DebugMapSymbolLineTest, ReadsAllFieldsAndDimensions)
{
    std::optional<DebugMapSymbolLine> s =
        ParseDebugMapSymbolLine("S3 : F:2 T:8188 A:1e 1:2 2:1 table Dims: 4 0 0 0 0");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->number, 3);
    EXPECT_EQ(s->fileIndex, 2);
    EXPECT_EQ(s->type, 0x8188u);
    EXPECT_EQ(s->address, 0x1eu);
    EXPECT_EQ(s->value1, 2u);
    EXPECT_EQ(s->value2, 1u);
    EXPECT_EQ(s->name, "table");
    EXPECT_EQ(s->dimsRead, 5);
    EXPECT_EQ(s->dims[0], 4);
}

TEST(DebugMapSymbolLineTest, SevenFieldsAreEnoughAndFewerAreNot)
{
    // The name is the seventh field; with no "Dims:" part, no dimensions are read.
    std::optional<DebugMapSymbolLine> s = ParseDebugMapSymbolLine("S0 : F:1 T:30 A:62 1:0 2:c6 main");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->dimsRead, 0);
    EXPECT_EQ(s->value2, 0xc6u);

    // Rejected in turn: no name, no 2: field, no symbol number, a non-hex type, a nine-digit hex
    // address, and no colon after the symbol number.
    for (const char* bad : {"S0 : F:1 T:30 A:62 1:0 2:c6", "S0 : F:1 T:30 A:62 1:0 main", "S : F:1 T:30 A:62 1:0 2:0 m",
                            "S0 : F:1 T:zz A:62 1:0 2:0 m", "S0 : F:1 T:30 A:123456789 1:0 2:0 m",
                            "S0 F:1 T:30 A:62 1:0 2:0 m"})
        EXPECT_FALSE(ParseDebugMapSymbolLine(bad)) << bad;
}

TEST(DebugMapOtherLinesTest, MappingFileAndWordLines)
{
    // The address after '@' is hexadecimal; a missing L: field or a missing address is rejected.
    std::optional<DebugMapMappingLine> m = ParseDebugMapMappingLine("@6e: F:2 L:4");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->address, 0x6eu);
    EXPECT_EQ(m->fileIndex, 2);
    EXPECT_EQ(m->line, 4);
    EXPECT_FALSE(ParseDebugMapMappingLine("@6e: F:2"));
    EXPECT_FALSE(ParseDebugMapMappingLine("@: F:2 L:4"));

    // The path is taken after the colon following the index, with surrounding spaces trimmed, so a
    // colon inside the path stays.
    std::optional<DebugMapFileLine> f = ParseDebugMapFileLine("FILE 12 :  /src/with: colon.c  ");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->index, 12);
    EXPECT_EQ(f->path, "/src/with: colon.c");
    EXPECT_EQ(ParseDebugMapFileLine("FILE -1 : /a.c")->index, -1);
    // Rejected in turn: no colon, a non-numeric index, no index, the wrong keyword, and an index
    // too large.
    for (const char* bad : {"FILE 1 /a.c", "FILE 1x : /a.c", "FILE  : /a.c", "F:/a.c", "FILE 99999999999 : /a.c"})
        EXPECT_FALSE(ParseDebugMapFileLine(bad)) << bad;

    // Returns the word after the key and its colon; nothing after the colon gives no value.
    EXPECT_EQ(ParseDebugMapWord("MOD : small", "MOD"), "small");
    EXPECT_FALSE(ParseDebugMapWord("MOD :", "MOD"));
    // A known model name gives a full description line ending in a newline, while "huge" gives
    // empty text.
    EXPECT_EQ(MemoryModelText("LARGE"),
              "Memory Model: LARGE ( Local variables in External RAM, separate Program and DATA memory )\n");
    EXPECT_EQ(MemoryModelText("huge"), "");
}

} // namespace
