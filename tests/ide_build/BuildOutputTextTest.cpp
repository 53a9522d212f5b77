// Splitting a text added to the Build pane into rows, the location a parsed row keeps, and
// what the pane keeps of a tool's flood of output: its start, its end and every located row.
#include "ide/build/BuildOutputText.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

TEST(SplitOutputTextTest, RowsOfAText)
{
    // Each case pairs a text with its expected rows: a final line end adds no empty row, and a
    // "\r" is dropped wherever it stands, so "\r\r\n" is one empty row and "a\n\r\rb\r" gives "a"
    // and "b". A leading tab becomes eight blanks, and a NUL byte stays inside its row.
    struct Case {
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"", {}},
        {"a\r\n\tb\n", {"a", "        b"}},
        {"one", {"one"}},
        {"\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"\r\r\n", {""}},
        {"a\n\r", {"a"}},
        {"a\n\r\rb\r", {"a", "b"}},
        {std::string("nul\0byte\nx", 10), {std::string("nul\0byte", 8), "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitOutputText(c.text), c.rows) << c.text;
}

TEST(MakeBuildOutputLinesTest, ParsedRowsCarryTheirFileAndLine)
{
    std::string text = "Compiling main.c...\nmain.c:8: syntax error: token -> 'x' ; column 5\r\n\tmain.c(9) : error\n";
    // true asks for locations to be parsed, and the last argument names the toolkit whose rows
    // these are.
    auto rows = MakeBuildOutputLines(text, true, "SDCC 8051");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (BuildOutputLine{"Compiling main.c...", std::nullopt}));
    // Only the line number is taken from "main.c:8:". The location's middle field stays 0 although
    // the text ends with "column 5".
    EXPECT_EQ(rows[1].location, (OutputLocation{8, 0, "main.c"}));
    EXPECT_EQ(rows[1].text, "main.c:8: syntax error: token -> 'x' ; column 5");
    // the tab became blanks before parsing; the file name is trimmed by the rule
    EXPECT_EQ(rows[2].text, "        main.c(9) : error");
    // The located file keeps the eight blanks that the tab turned into.
    EXPECT_EQ(rows[2].location, (OutputLocation{9, 0, "        main.c"}));

    // With parsing off, no row of the same text gets a location.
    for (const BuildOutputLine& row : MakeBuildOutputLines(text, false, "SDCC 8051"))
        EXPECT_FALSE(row.location) << row.text;
}

// A text of plain rows "p<i>", with the rows at the given indexes located ("f.c:<i>: error").
std::string floodText(size_t rows, const std::vector<size_t>& located, const std::string& lineEnd = "\n")
{
    std::string text;
    // next walks located in step with i, so located must be ascending and free of duplicates. An
    // index out of order or repeated is never matched, and neither is any index after it.
    size_t next = 0;
    for (size_t i = 0; i < rows; ++i) {
        const bool isLocated = next < located.size() && located[next] == i;
        next += isLocated;
        // A located row names line i+1, so index 0 becomes "f.c:1: error"; expectedRows applies
        // the same shift.
        text += (isLocated ? "f.c:" + std::to_string(i + 1) + ": error" : "p" + std::to_string(i)) + lineEnd;
    }
    return text;
}

// The rows of a text that the pane keeps as they should be: the given runs of plain rows by
// index (from, to), located rows and "left out" rows in between, in order.
struct Kept {
    enum Kind { Plain, Located, LeftOut } kind;
    size_t from, to; // plain: rows from..to-1; located: row from; left out: to - from rows
};

std::vector<BuildOutputLine> expectedRows(const std::vector<Kept>& kept)
{
    std::vector<BuildOutputLine> rows;
    for (const Kept& k : kept) {
        switch (k.kind) {
        case Kept::Plain:
            for (size_t i = k.from; i < k.to; ++i)
                rows.push_back({"p" + std::to_string(i), std::nullopt});
            break;
        case Kept::Located: {
            // This matches floodText's i+1. The to field of a located entry is ignored.
            const int line = static_cast<int>(k.from + 1);
            rows.push_back({"f.c:" + std::to_string(line) + ": error", OutputLocation{line, 0, "f.c"}});
            break;
        }
        case Kept::LeftOut:
            // A left-out run becomes a single unlocated row that gives its length. For example,
            // from first+1 to first+7 gives the text of LeftOutRowsText(6).
            rows.push_back({LeftOutRowsText(k.to - k.from), std::nullopt});
            break;
        }
    }
    return rows;
}

TEST(MakeBuildOutputLinesTest, AFloodKeepsItsFirstAndLastRowsAndEveryLocatedRow)
{
    // bound is the longest text kept whole. A text of bound rows comes back unchanged, and one of
    // bound+1 loses only the row at index first.
    const size_t first = kKeptFirstRows, last = kKeptLastRows, bound = first + last;
    // tail is the index of the first row of the kept end.
    const size_t tail = 30000 - last;
    // In the located case, rows inside the kept start or end stay in place. A located row past the
    // start ends one left-out run and begins the next, and the adjacent rows first+7 and first+8
    // leave no run between them.
    struct Case {
        const char* name;
        size_t rows;
        std::vector<size_t> located;
        std::vector<Kept> kept;
        std::string lineEnd = "\n";
    } cases[] = {
        {"at the bound: all", bound, {}, {{Kept::Plain, 0, bound}}},
        {"one more: one left out", bound + 1, {}, {{Kept::Plain, 0, first}, {Kept::LeftOut, first, first + 1},
                                                   {Kept::Plain, first + 1, bound + 1}}},
        {"located rows between",
         30000,
         {10, first, first + 7, first + 8, 20000, tail - 1, tail + 3},
         {{Kept::Plain, 0, 10},
          {Kept::Located, 10, 0},
          {Kept::Plain, 11, first},
          {Kept::Located, first, 0},
          {Kept::LeftOut, first + 1, first + 7},
          {Kept::Located, first + 7, 0},
          {Kept::Located, first + 8, 0},
          {Kept::LeftOut, first + 9, 20000},
          {Kept::Located, 20000, 0},
          {Kept::LeftOut, 20001, tail - 1},
          {Kept::Located, tail - 1, 0},
          {Kept::Plain, tail, tail + 3},
          {Kept::Located, tail + 3, 0},
          {Kept::Plain, tail + 4, 30000}}},
        {"carriage returns count as nothing",
         30000,
         {20000},
         {{Kept::Plain, 0, first}, {Kept::LeftOut, first, 20000}, {Kept::Located, 20000, 0},
          {Kept::LeftOut, 20001, tail}, {Kept::Plain, tail, 30000}},
         "\r\n"},
    };
    for (const Case& c : cases) {
        const std::vector<BuildOutputLine> rows = MakeBuildOutputLines(floodText(c.rows, c.located, c.lineEnd), true,
                                                                       "SDCC 8051");
        const std::vector<BuildOutputLine> expected = expectedRows(c.kept);
        // Sizes are checked first so the row loop can index both vectors.
        ASSERT_EQ(rows.size(), expected.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rows[i], expected[i]) << c.name << ", row " << i << ": " << rows[i].text;
    }
}

TEST(MakeBuildOutputLinesTest, WithoutParsingNothingBetweenIsKept)
{
    // Without parsing, row 20000 is not told apart, so it falls inside one left-out run of 30000 -
    // first - last rows.
    const std::string text = floodText(30000, {20000});
    const std::vector<BuildOutputLine> rows = MakeBuildOutputLines(text, false, "SDCC 8051");
    const std::vector<BuildOutputLine> expected =
        expectedRows({{Kept::Plain, 0, kKeptFirstRows},
                      {Kept::LeftOut, kKeptFirstRows, 30000 - kKeptLastRows},
                      {Kept::Plain, 30000 - kKeptLastRows, 30000}});
    EXPECT_EQ(rows, expected);
}

TEST(MakeBuildOutputLinesTest, LeftOutRowsSayHowMany)
{
    // A count of one takes the singular, and larger counts are grouped by thousands with commas.
    EXPECT_EQ(LeftOutRowsText(1), "... 1 line left out ...");
    EXPECT_EQ(LeftOutRowsText(999), "... 999 lines left out ...");
    EXPECT_EQ(LeftOutRowsText(99990000), "... 99,990,000 lines left out ...");
}

TEST(KeptOutputTextTest, AShortTextStaysAsItIsALongOneKeepsItsStartAndItsEnd)
{
    // Texts up to the bound come back byte for byte, with their carriage returns, tabs and missing
    // final line end. The last of them is exactly bound rows long.
    const std::string shortTexts[] = {"", "a\r\n\tb\n", "no line end", floodText(kKeptFirstRows + kKeptLastRows, {3})};
    for (const std::string& text : shortTexts)
        EXPECT_EQ(KeptOutputText(text), text);
    std::string kept;
    for (const BuildOutputLine& row : expectedRows({{Kept::Plain, 0, kKeptFirstRows},
                                                   {Kept::LeftOut, kKeptFirstRows, 30000 - kKeptLastRows},
                                                   {Kept::Plain, 30000 - kKeptLastRows, 30000}}))
        kept += row.text + "\n";
    EXPECT_EQ(KeptOutputText(floodText(30000, {20000}, "\r\n")), kept) << "unparsed: nothing kept between";
}

} // namespace
