// Search in a line and over ranges of lines, down and up, with and without wrapping.
#include "ide/editor/ui/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ide;

namespace {

struct Lines {
    explicit Lines(std::vector<std::string> l) : text(std::move(l)) {}
    SearchLines source() const
    {
        return {static_cast<int>(text.size()), [this](int i) { return std::string_view(text[static_cast<size_t>(i)]); }};
    }
    TextPoint end() const { return {static_cast<int>(text.back().size()), static_cast<int>(text.size()) - 1}; }
    std::vector<std::string> text;
};

} // namespace

TEST(TextSearch, FindInLine)
{
    struct Case {
        const char* line;
        const char* what;
        int from;
        unsigned flags;
        int expected;
    } cases[] = {
        {"pid id", "id", 0, 0, 1},
        {"pid id", "id", 0, FIND_WHOLE_WORD, 4},
        {"id_x id", "id", 0, FIND_WHOLE_WORD, 5},
        {"x.id", "id", 0, FIND_WHOLE_WORD, 2},
        {"Main main", "main", 0, FIND_MATCH_CASE, 5},
        {"Main main", "MAIN", 0, 0, 0},
        {"abcabc", "abc", 1, 0, 3},
        {"abc", "abc", 3, 0, -1},
        {"abc", "", 0, 0, -1},
        {"ab", "abc", 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.what);
        EXPECT_EQ(FindInLine(c.line, c.what, c.from, c.flags), c.expected);
    }
}

TEST(TextSearch, DownStopsAtTheRangeEndAndWrapsOnce)
{
    Lines t({"one x", "two", "x three", "four x"});
    TextPoint found;
    ASSERT_TRUE(FindTextInRange(t.source(), "x", {5, 0}, {0, 0}, t.end(), 0, false, found));
    EXPECT_EQ(found, (TextPoint{0, 2}));
    // A match on the end line that begins at the range end is outside.
    EXPECT_FALSE(FindTextInRange(t.source(), "x", {1, 2}, {0, 0}, {5, 3}, 0, false, found));
    EXPECT_TRUE(FindTextInRange(t.source(), "x", {1, 2}, {0, 0}, {6, 3}, 0, false, found));
    EXPECT_EQ(found, (TextPoint{5, 3}));
    // Wrapping starts again at the range start.
    ASSERT_TRUE(FindTextInRange(t.source(), "x", {6, 3}, {0, 0}, t.end(), 0, true, found));
    EXPECT_EQ(found, (TextPoint{4, 0}));
    // A start before the range starts at the range.
    ASSERT_TRUE(FindTextInRange(t.source(), "x", {0, 0}, {0, 1}, t.end(), 0, false, found));
    EXPECT_EQ(found, (TextPoint{0, 2}));
    // An empty range finds nothing.
    EXPECT_FALSE(FindTextInRange(t.source(), "x", {0, 0}, {0, 2}, {0, 2}, 0, true, found));
}

TEST(TextSearch, UpSearchesTheStartLineFromTheCaretThenTheLinesAbove)
{
    Lines t({"x one", "two", "three x", "four"});
    TextPoint found;
    // A match after the caret on the start line is found first.
    ASSERT_TRUE(FindTextInRange(t.source(), "x", {2, 2}, {0, 0}, t.end(), FIND_DIRECTION_UP, false, found));
    EXPECT_EQ(found, (TextPoint{6, 2}));
    ASSERT_TRUE(FindTextInRange(t.source(), "x", {0, 3}, {0, 0}, t.end(), FIND_DIRECTION_UP, false, found));
    EXPECT_EQ(found, (TextPoint{6, 2}));
    ASSERT_TRUE(FindTextInRange(t.source(), "x", {1, 1}, {0, 0}, t.end(), FIND_DIRECTION_UP, false, found));
    EXPECT_EQ(found, (TextPoint{0, 0}));
    // Wrapping goes on from the last line upwards.
    EXPECT_FALSE(FindTextInRange(t.source(), "four", {1, 1}, {0, 0}, t.end(), FIND_DIRECTION_UP, false, found));
    ASSERT_TRUE(FindTextInRange(t.source(), "four", {1, 1}, {0, 0}, t.end(), FIND_DIRECTION_UP, true, found));
    EXPECT_EQ(found, (TextPoint{0, 3}));
}
