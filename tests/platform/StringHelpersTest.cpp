// The shared text helpers: case-blind compares and lower-casing of ASCII letters only, trims over a chosen set
// of blanks, lines split at LF or CR LF with no line made up after the last break, and the
// recent-file entries' menu texts, each letter its own.
#include "platform/StringHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::equalsNoCase;
using platform::lowerCase;
using platform::labelLetter;
using platform::labelWithFreeLetter;
using platform::literalLabel;
using platform::numberedMenuTexts;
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

// Alt and the digit open one entry: ten entries have the ten digits, each later one a letter
// of its name that no entry before it took, and a name's own "&" is shown, not a letter.
TEST(StringHelpers, RecentListMenuTextsGiveEachEntryItsOwnLetter)
{
    const auto entries = [](std::size_t count) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i)
            names.push_back("n" + std::to_string(i) + ".c");
        return names;
    };
    struct {
        std::size_t index;
        const char* name;
        const char* text;
    } cases[] = {
        {0, "/p/a.prj", "&1 /p/a.prj"},
        {8, "b.c", "&9 b.c"},
        {9, "c.c", "1&0 c.c"},
        {10, "d.c", "11 &d.c"},
        {14, "e.c", "15 &e.c"},
        {1, "/home/R&D/x.c", "&2 /home/R&&D/x.c"},
        {2, "&&", "&3 &&&&"},
        {10, "R&D.c", "11 &R&&D.c"},
        {10, "&12", "11 &&12"}, // nothing left to pick: the digits are the first ten's
    };
    for (const auto& c : cases) {
        std::vector<std::string> names = entries(c.index + 1);
        names[c.index] = c.name;
        EXPECT_EQ(numberedMenuTexts(names)[c.index], c.text) << c.index << ' ' << c.name;
    }

    // Entries past the tenth that share a name's start take the next free letters.
    const std::vector<std::string> same = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "file.c", "file.c", "file.c"};
    const std::vector<std::string> texts = numberedMenuTexts(same);
    EXPECT_EQ((std::vector<std::string>(texts.begin() + 10, texts.end())),
              (std::vector<std::string>{"11 &file.c", "12 file.&c", "13 f&ile.c"}));
}

// A name goes into a label as it stands, and takes a letter that no other label of its menu
// or window has: a word's first letter where one is free, else any free one, else none; and
// the letter a label holds is read back as Alt reads it.
TEST(StringHelpers, LabelsShowNamesAsTheyAreWithAFreeLetter)
{
    struct {
        const char* text;
        const char* taken;
        const char* label;
        const char* takenAfter;
    } cases[] = {
        {"Board Programs: Plinto and tamsel", "HA", "&Board Programs: Plinto and tamsel", "HAB"},
        {"Board Programs: Plinto and tamsel", "HAB", "Board &Programs: Plinto and tamsel", "HABP"},
        {"Board Programs", "HABP", "B&oard Programs", "HABPO"},
        {"a&b.c", "", "&a&&b.c", "A"},
        {"a&b.c", "A", "a&&&b.c", "AB"},
        {"main", "M", "m&ain", "MA"},
        {"\xc3\xbc" "ber", "", "\xc3\xbc" "&ber", "B"}, // only ASCII letters and digits are letters
        {"&&", "", "&&&&", ""},
        {"ab", "AB", "ab", "AB"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        std::string taken = c.taken;
        EXPECT_EQ(labelWithFreeLetter(c.text, taken), c.label) << c.text << " with " << c.taken;
        EXPECT_EQ(taken, c.takenAfter) << c.text << " with " << c.taken;
        // The letter a label holds is the one it took.
        const std::string added = taken.substr(std::string(c.taken).size());
        EXPECT_EQ(labelLetter(c.label), added.empty() ? 0 : added[0]) << c.label;
    }
    EXPECT_EQ(literalLabel("a&b & &&c"), "a&&b && &&&&c");
    EXPECT_EQ(labelLetter("Sav&e All"), 'E');
    EXPECT_EQ(labelLetter("R&&D"), 0);
    EXPECT_EQ(labelLetter("&"), 0);
}

} // namespace
