// Tab layout: display columns of characters and the characters at display columns.
#include "ide/editor/ui/TextLayout.h"

#include <gtest/gtest.h>

using namespace ide;

TEST(TextLayout, ColumnsCountTabsToTheNextStop)
{
    EXPECT_EQ(ExpandedLength("", 4), 0);
    EXPECT_EQ(ExpandedLength("a\tb", 4), 5);
    EXPECT_EQ(ExpandedColumn("a\tb", 2, 4), 4); // after the tab
    EXPECT_EQ(ExpandedColumn("\t\t", 2, 4), 8);
    EXPECT_EQ(ExpandedColumn("abcd\t", 5, 4), 8); // a tab at a stop takes a whole stop
    EXPECT_EQ(ExpandedColumn("ab", 9, 4), 2);     // past the end: the end
}

TEST(TextLayout, CharactersAtColumns)
{
    struct Case {
        const char* line;
        int column;
        int covering; // where a click lands
        int nearest;  // where a vertical move lands
    } cases[] = {
        {"a\tb", 0, 0, 0}, {"a\tb", 1, 1, 1}, {"a\tb", 2, 1, 1}, {"a\tb", 3, 1, 2},
        {"a\tb", 4, 2, 2}, {"a\tb", 9, 3, 3}, {"", 5, 0, 0},     {"abc", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " column " + std::to_string(c.column));
        EXPECT_EQ(CharIndexAtColumn(c.line, c.column, 4), c.covering);
        EXPECT_EQ(NearestCharIndexAtColumn(c.line, c.column, 4), c.nearest);
    }
}

TEST(TextLayout, ExpandTabsFromAColumn)
{
    EXPECT_EQ(ExpandTabs("a\tb", 0, 3, 0, 4), "a   b");
    EXPECT_EQ(ExpandTabs("a\tb", 1, 3, 1, 4), "   b");
    EXPECT_EQ(ExpandTabs("x\ty", 1, 2, 2, 4), "  "); // the tab is measured from its own column
}

// A CR or LF that a line keeps (a stray one in a DOS file, a CR in a UNIX file) is one
// character in one cell, so it shows as a sign of its own and never breaks the row.
TEST(TextLayout, ACrOrLfInALineShowsAsASignInItsCell)
{
    const std::string cr = "\xE2\x86\x90", lf = "\xE2\x86\x93"; // the arrows left and down
    EXPECT_EQ(ExpandTabs("x\r\r\ny", 0, 5, 0, 4), "x" + cr + cr + lf + "y");
    EXPECT_EQ(ExpandTabs("\nz", 0, 2, 0, 4), lf + "z");
    EXPECT_EQ(ExpandTabs("\r\tb", 0, 3, 0, 4), cr + "   b"); // the tab stop still counts the CR's cell
    EXPECT_EQ(ExpandedLength("x\r\r\ny", 4), 5);
}
