// Word moves of the keyboard and word widening of mouse selection within a line.
#include "ide/editor/ui/WordBoundaries.h"

#include <gtest/gtest.h>

using namespace ide;

TEST(WordBoundaries, KeyboardWordMoves)
{
    struct Case {
        const char* line;
        int from;
        int left;  // Ctrl+Left from `from` (from > 0)
        int right; // Ctrl+Right from `from`
    } cases[] = {
        {"abc  ,;def", 0, 0, 5},  // word, then the blanks: to the comma
        {"abc  ,;def", 5, 0, 7},  // the run ",;" is one word
        {"abc  ,;def", 7, 5, 10}, // left from d: back over ",;"
        {"abc  ,;def", 10, 7, 10},
        {"  x_1 = y", 6, 2, 8},   // "x_1" is one word; from "=" right skips it and the blank
        {"a  ", 3, 0, 3},
        {"   ", 2, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " from " + std::to_string(c.from));
        if (c.from > 0)
            EXPECT_EQ(WordLeftInLine(c.line, c.from), c.left);
        EXPECT_EQ(WordRightInLine(c.line, c.from), c.right);
    }
}

TEST(WordBoundaries, MouseWordsTakeDollarSigns)
{
    std::string_view line = "mov $ff_1, a";
    EXPECT_EQ(SelectWordStart(line, 6), 4);
    EXPECT_EQ(SelectWordEnd(line, 6), 9);
    EXPECT_EQ(SelectWordStart(line, 3), 0); // at a blank: back to the word before
    EXPECT_EQ(SelectWordEnd(line, 3), 3);
}
