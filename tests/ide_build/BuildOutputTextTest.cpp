// Splitting a text added to the Build pane into rows, and the location a parsed row keeps.
#include "ide/build/BuildOutputText.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

TEST(SplitOutputTextTest, RowsOfAText)
{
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
        {std::string("nul\0byte\nx", 10), {std::string("nul\0byte", 8), "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitOutputText(c.text), c.rows) << c.text;
}

TEST(MakeBuildOutputLinesTest, ParsedRowsCarryTheirFileAndLine)
{
    std::string text = "Compiling main.c...\nmain.c:8: syntax error: token -> 'x' ; column 5\r\n\tmain.c(9) : error\n";
    auto rows = MakeBuildOutputLines(text, true, "SDCC 8051");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (BuildOutputLine{"Compiling main.c...", std::nullopt}));
    EXPECT_EQ(rows[1].location, (OutputLocation{8, 0, "main.c"}));
    EXPECT_EQ(rows[1].text, "main.c:8: syntax error: token -> 'x' ; column 5");
    // the tab became blanks before parsing; the file name is trimmed by the rule
    EXPECT_EQ(rows[2].text, "        main.c(9) : error");
    EXPECT_EQ(rows[2].location, (OutputLocation{9, 0, "        main.c"}));

    for (const BuildOutputLine& row : MakeBuildOutputLines(text, false, "SDCC 8051"))
        EXPECT_FALSE(row.location) << row.text;
}

} // namespace
