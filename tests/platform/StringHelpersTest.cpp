// The shared text helpers: case-blind compares and lower-casing of ASCII letters only, trims over a chosen set
// of blanks, lines split at LF or CR LF with no line made up after the last break, and the
// recent-file entries' menu texts, each letter its own.
#include "platform/StringHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::equalsNoCase;
using platform::lowerCase;
using platform::recentListMenuText;
using platform::splitLines;
using platform::trimmed;

namespace {

TEST(StringHelpers, EqualsNoCaseFoldsAsciiLettersOnly)
{
    struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"SDCC", "sdcc", true},
        {"Main.C", "main.c", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"a_b", "A_B", true},
        {"[", "{", false},                // the bytes between the two cases of the alphabet
        {"@", "`", false},
        {"\xC3\x84", "\xC3\xA4", false},  // UTF-8 letters outside ASCII are not folded
        {"\xC4", "\xE4", false},          // nor Latin-1 bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(equalsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
        // What compares equal lower-cases alike, and only that.
        EXPECT_EQ(lowerCase(c.a) == lowerCase(c.b), c.equal) << c.a << " / " << c.b;
    }
    EXPECT_EQ(lowerCase("Main.C @[Z]`\xC3\x84\xC4"), "main.c @[z]`\xC3\x84\xC4");
}

TEST(StringHelpers, TrimmedDropsTheChosenBlanksAtBothEndsOnly)
{
    struct {
        const char* text;
        const char* blanks;
        const char* expected;
    } cases[] = {
        {"  a b \t", nullptr, "a b"},
        {"\r\n\v\fx\r\n", nullptr, "x"},
        {" \t\r\n", nullptr, ""},
        {"", nullptr, ""},
        {"x", nullptr, "x"},
        {" \ta\n", " \t", "a\n"},     // a line feed is no blank of a line's blanks
        {"\t a ", " ", "\t a"},
    };
    for (const auto& c : cases) {
        std::string_view got = c.blanks ? trimmed(c.text, c.blanks) : trimmed(c.text);
        EXPECT_EQ(got, c.expected) << '"' << c.text << '"';
    }
}

TEST(StringHelpers, SplitLinesEndsLinesAtLfOrCrLf)
{
    struct {
        const char* text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\rb\n", {"a\rb"}},         // a lone CR inside a line stays
        {"a\r\r\n", {"a\r"}},         // only the CR of the break goes
        {"last\r", {"last"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << '"' << c.text << '"';
}

// Alt and the digit open one entry: ten entries have ten letters, the later ones none (an
// "&11" would be the first entry's 1 again), and a name's own "&" is shown, not a letter.
TEST(StringHelpers, RecentListMenuTextsGiveEachEntryItsOwnLetterOrNone)
{
    struct {
        std::size_t index;
        const char* name;
        const char* text;
    } cases[] = {
        {0, "/p/a.prj", "&1 /p/a.prj"},
        {8, "b.c", "&9 b.c"},
        {9, "c.c", "1&0 c.c"},
        {10, "d.c", "11 d.c"},
        {14, "e.c", "15 e.c"},
        {1, "/home/R&D/x.c", "&2 /home/R&&D/x.c"},
        {2, "&&", "&3 &&&&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recentListMenuText(c.index, c.name), c.text) << c.index << ' ' << c.name;
}

} // namespace
