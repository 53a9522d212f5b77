// The text side of Find in Files: file masks from a file-types text, ASCII lower-casing,
// which lines of a text match (first occurrence per line, whole word, match case, long
// texts scanned in windows) and the texts written to the pane.
#include "ide/shell/find/FindInFilesText.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using namespace ide;

namespace {

using Lines = std::vector<std::pair<int, std::string>>;

// Runs FindMatchingLines the way the pane does. The original text is passed for reporting and a
// lowered copy for searching. Each reported line is collected as (number, text), and each reported
// column is checked to start an occurrence of the searched text.
Lines matching(const std::string& text, std::string searched, bool matchCase, bool wholeWord)
{
    Lines lines;
    // Without match case, both the text and the searched text are lowered so that they are
    // compared in one case. With match case, the copy is the text itself.
    const std::string lowered = matchCase ? text : LowerAscii(text);
    if (!matchCase)
        searched = LowerAscii(searched);
    const std::size_t n = FindMatchingLines(text, lowered, searched, wholeWord,
                                            [&](int line, std::string_view t, std::size_t column) {
                                                lines.emplace_back(line, std::string(t));
                                                // The occurrence the line was reported for.
                                                EXPECT_EQ(LowerAscii(t.substr(column, searched.size())),
                                                          LowerAscii(searched));
                                            });
    // The count that FindMatchingLines returns must equal the number of lines it reported.
    EXPECT_EQ(n, lines.size());
    return lines;
}

// fileTypes is the text given to ParseFileMasks; masks are the expected pieces in order.
struct MaskCase {
    const char* name;
    const char* fileTypes;
    std::vector<std::string> masks;
};

class FileMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FileMasks, AreThePiecesBetweenTheParentheses)
{
    EXPECT_EQ(ParseFileMasks(GetParam().fileTypes), GetParam().masks);
}

// Blanks around pieces are trimmed and empty pieces are dropped. Either parenthesis alone is
// enough, and a text with none is split as a whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, FileMasks,
    ::testing::Values(MaskCase{"profile default", "C Files ( *.c, *.h )", {"*.c", "*.h"}},
                      MaskCase{"all files", "All Files ( *.* )", {"*.*"}},
                      MaskCase{"no parentheses", "*.c,*.txt", {"*.c", "*.txt"}},
                      MaskCase{"blanks and empty pieces", " ( , *.asm ,, *.inc , ) ", {"*.asm", "*.inc"}},
                      MaskCase{"only a closing parenthesis", "*.bas )", {"*.bas"}},
                      MaskCase{"only an opening parenthesis", "Text ( *.txt", {"*.txt"}},
                      MaskCase{"empty", "", {}}),
    testsupport::CaseName());

TEST(LowerAscii, LowersOnlyTheAsciiLettersOfEveryByteValue)
{
    // Every byte value, at every offset within the eight-byte steps and the tail.
    for (std::size_t offset = 0; offset < 9; ++offset) {
        std::string text(offset, 'Q');
        for (int c = 0; c < 256; ++c)
            text += static_cast<char>(c);
        // Only the bytes 'A' to 'Z' change. All other values, bytes 128 to 255 included, are
        // expected back unchanged.
        std::string expected = text;
        for (char& c : expected)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        EXPECT_EQ(LowerAscii(text), expected) << "offset " << offset;
    }
}

// matchCase and wholeWord are passed straight to matching. expected holds the (1-based line, line
// text) pairs in the order they are reported.
struct LineCase {
    const char* name;
    std::string text;
    const char* searched;
    bool matchCase;
    bool wholeWord;
    Lines expected;
};

class MatchingLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MatchingLines, AreReportedWithTheirNumberAndTextAsRead)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(matching(c.text, c.searched, c.matchCase, c.wholeWord), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MatchingLines,
    ::testing::Values(
        LineCase{"any case without match case", "FOO\nfoo\nxFooy\nbar\n", "Foo", false, false,
                 {{1, "FOO"}, {2, "foo"}, {3, "xFooy"}}},
        LineCase{"match case", "FOO\nfoo\nFoo()\n", "Foo", true, false, {{3, "Foo()"}}},
        LineCase{"whole word before a parenthesis, not inside a word", "foo(1);\nfoobar\nbarfoo\n", "Foo", false, true,
                 {{1, "foo(1);"}}},
        LineCase{"whole word sees only the first occurrence", "foobar foo\n  foo foobar\n", "foo", false, true,
                 {{2, "  foo foobar"}}},
        LineCase{"whole word: digits and underscore are word characters", "1foo\n_foo\nfoo_\nfoo9\n(foo)\n", "foo",
                 false, true, {{5, "(foo)"}}},
        LineCase{"whole word at both ends of a line", "foo\r\nfoo", "foo", false, true, {{1, "foo\r"}, {2, "foo"}}},
        LineCase{"carriage return stays, last line without a line end", "a foo\r\nb\r\nfoo", "foo", false, false,
                 {{1, "a foo\r"}, {3, "foo"}}},
        LineCase{"a line is reported once", "foo foo foo\n", "foo", false, false, {{1, "foo foo foo"}}},
        LineCase{"empty lines are counted", "\n\n\nfoo\n\nfoo\n", "foo", false, false, {{4, "foo"}, {6, "foo"}}},
        LineCase{"binary bytes around a hit", std::string("\0\x01\xff\n\x80zfoo\0\n", 10), "FOO", false, false,
                 {{2, std::string("\x80zfoo\0", 6)}}},
        LineCase{"occurrence longer than the line", "fo\no\n", "foo", false, false, {}},
        LineCase{"search text across a line end", "foo\nbar\n", "o\nb", false, false, {}},
        LineCase{"empty search text", "foo\n", "", false, false, {}},
        LineCase{"empty text", "", "foo", false, false, {}}),
    testsupport::CaseName());

TEST(MatchingLinesInLongTexts, FindOccurrencesAcrossTheScanWindows)
{
    // Long texts are scanned a few megabytes at a time: an occurrence that begins just
    // before, on or after the 4 MB mark (the first window's end) is found, and so is one
    // further on, each with its line number. Lines are 1000 bytes long.
    const std::size_t mark = 4u << 20;
    // The key is three bytes long. Shift 0 starts it on the mark, shifts 1 and 2 make it straddle
    // the mark, shift 3 ends it just before the mark, and shift 4 puts it wholly before.
    for (std::size_t shift = 0; shift <= 4; ++shift) {
        std::string text;
        // 12 * 1024 lines of 1000 bytes make 12288000 bytes, enough room for the second
        // occurrence.
        for (int i = 0; i < 12 * 1024; ++i)
            text += std::string(999, 'a') + '\n';
        // The second occurrence lies 5 MB plus 7 bytes past the first, in a later window.
        const std::size_t first = mark - shift, second = first + (5u << 20) + 7;
        // The mixed spellings check that the search without match case finds both.
        text.replace(first, 3, "KeY");
        text.replace(second, 3, "kEy");
        // For shift 0, 4194304 / 1000 is 4194, so the line is 4195 and its text is the 999 bytes
        // from 4194000, without the '\n'.
        const Lines expected = {{static_cast<int>(first / 1000) + 1, text.substr(first / 1000 * 1000, 999)},
                                {static_cast<int>(second / 1000) + 1, text.substr(second / 1000 * 1000, 999)}};
        EXPECT_EQ(matching(text, "key", false, false), expected) << "shift " << shift;
    }
}

TEST(MatchingLinesInLongTexts, EndWhenAskedToStop)
{
    // Twelve megabytes of 'a' come before the only occurrence.
    std::string text(12u << 20, 'a');
    text += "key\n";
    int asked = 0;
    // The last callable says whether to go on. It says no the first time it is asked, so the key
    // at the end is never reached. The text is passed as its own lowered copy because the search
    // text is already lower case.
    const std::size_t n = FindMatchingLines(text, text, "key", false, [](int, std::string_view, std::size_t) {},
                                            [&] { return ++asked < 1; });
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(asked, 1);
}

// column and length locate the occurrence within line; shown is the expected pane text.
struct ShownCase {
    const char* name;
    std::string line;
    std::size_t column;
    std::size_t length;
    std::string shown;
};

class ShownLine : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownLine, IsTheOccurrenceWithinAWidthAPaneCanShow)
{
    const ShownCase& c = GetParam();
    const std::string shown = ShownLineText(c.line, c.column, c.length);
    EXPECT_EQ(shown, c.shown);
    // The shown text may exceed the width only by the two ellipses, each three bytes in UTF-8.
    EXPECT_LE(shown.size(), kShownLineWidth + 2 * std::string_view("\u2026").size());
}

const std::string kEllipsis = "\u2026";
// The widths in these cases are counted in bytes.
const std::size_t kW = kShownLineWidth;

// In the middle case, kW / 4 bytes come before the occurrence and the rest of the width after it.
// In the UTF-8 case, only (kW - 1) / 2 two-byte characters fit after the "k", so no character is
// split.
INSTANTIATE_TEST_SUITE_P(
    Lines, ShownLine,
    ::testing::Values(
        ShownCase{"a short line whole", "  x = foo;\r", 6, 3, "  x = foo;\r"},
        ShownCase{"a line of the width whole", std::string(kW - 3, 'a') + "foo", kW - 3, 3,
                  std::string(kW - 3, 'a') + "foo"},
        ShownCase{"an occurrence near the start: the start, cut at its end", "foo" + std::string(kW, 'b'), 0, 3,
                  "foo" + std::string(kW - 3, 'b') + kEllipsis},
        ShownCase{"an occurrence at the end of a long line: its end, cut at its start",
                  std::string(5000, '\0') + "needle", 5000, 6, kEllipsis + std::string(kW - 6, '\0') + "needle"},
        ShownCase{"an occurrence in the middle: some before it, the rest after, cut at both ends",
                  std::string(1000, 'a') + "key" + std::string(1000, 'z'), 1000, 3,
                  kEllipsis + std::string(kW / 4, 'a') + "key" + std::string(kW - kW / 4 - 3, 'z') + kEllipsis},
        ShownCase{"no cut inside a UTF-8 character",
                  // Two-byte characters: the window's end would fall in the middle of one.
                  "k" + [] { std::string s; for (int i = 0; i < 600; ++i) s += "\u00e9"; return s; }(), 0, 1,
                  "k" + [] { std::string s; for (std::size_t i = 0; i < (kW - 1) / 2; ++i) s += "\u00e9"; return s; }() +
                      kEllipsis}),
    testsupport::CaseName());

// The carriage return of a line stays in its hit text. The summary names the searched text only
// when nothing was found.
TEST(FindInFilesTexts, AreTheOnesThePaneShows)
{
    EXPECT_EQ(FindHitText("/p/main.c", 12, "  x = foo;\r"), "/p/main.c(12) :   x = foo;\r");
    EXPECT_EQ(FindStartText("Foo"), "Searching for 'Foo'");
    EXPECT_EQ(FindSummaryText(3, "foo"), "3 occurrence(s) have been found.");
    EXPECT_EQ(FindSummaryText(0, "foo"), "Cannot find the string 'foo'");
}

} // namespace
