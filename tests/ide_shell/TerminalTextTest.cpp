// The terminal's byte rules: the receive filter over pieces, the line rules of shown text,
// the key map and the encoding of typed characters.
#include "ide/shell/terminal/TerminalText.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ide;

namespace {

// One receive-filter case: the pieces go through a single filter in order, so a sequence can be
// split across them; kept is the whole output after the final flush and bells is the sum of what
// each call reports.
struct FilterCase {
    const char* name;
    std::vector<std::string> pieces;
    std::string kept;
    int bells;
};

// Each case's name becomes its test name through testsupport::CaseName.
class ReceiveFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ReceiveFilterTest, KeepsWhatTheWindowShows)
{
    // One filter serves all pieces because it carries state between calls; this is what lets an
    // ESC at the end of one piece join the bracket and letter in the next.
    CReceiveFilter filter;
    std::string out;
    int bells = 0;
    // Filter appends the bytes it keeps to out and returns the bells it met in that piece, so
    // "x\ay\a" adds 2.
    for (const std::string& piece : GetParam().pieces)
        bells += filter.Filter(piece, out);
    // Flush gives back bytes still held from the last piece: a trailing ESC comes out whole, while
    // a trailing ESC [ comes out as the bracket alone.
    filter.Flush(out);
    EXPECT_EQ(out, GetParam().kept);
    EXPECT_EQ(bells, GetParam().bells);
}

using namespace std::string_literals;

// The "s" suffix matters for the NUL case: a plain literal would end at its first NUL, and the
// dropping of NULs would go untested.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveFilterTest,
    ::testing::Values(
        FilterCase{"printable and control bytes stay", {"ab\tc\r\n\b"}, "ab\tc\r\n\b", 0},
        FilterCase{"NUL is dropped", {"a\0b\0"s}, "ab", 0},
        FilterCase{"BEL beeps and is dropped", {"x\ay\a"}, "xy", 2},
        FilterCase{"cursor and erase sequences go whole", {"1\x1b[A2\x1b[B3\x1b[C4\x1b[D5\x1b[J6"}, "123456", 0},
        FilterCase{"another sequence loses its ESC only", {"\x1b[2J"}, "[2J", 0},
        FilterCase{"a lone ESC stays", {"a\x1bxb"}, "a\x1bxb", 0},
        FilterCase{"ESC split from its sequence", {"ab\x1b", "[Acd"}, "abcd", 0},
        FilterCase{"ESC [ split from the end", {"ab\x1b[", "Dcd"}, "abcd", 0},
        FilterCase{"ESC and [ in three pieces", {"\x1b", "[", "J!"}, "!", 0},
        FilterCase{"split other sequence loses its ESC", {"\x1b[", "2J"}, "[2J", 0},
        FilterCase{"ESC at the very end is kept on flush", {"end\x1b"}, "end\x1b", 0},
        FilterCase{"ESC [ at the very end keeps the bracket", {"end\x1b["}, "end[", 0}),
    testsupport::CaseName());

// One line-rules case: eraseAtEnd counts backspaces that reach past the start of the batch into
// text the window already shows, and text is what is appended after that erasing.
struct LinesCase {
    const char* name;
    std::string batch;
    TerminalEncoding encoding;
    std::size_t eraseAtEnd;
    std::string text;
};

class LineRulesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineRulesTest, AppliesBackspacesThenLineEnds)
{
    const TerminalLines lines = ApplyTerminalLineRules(GetParam().batch, GetParam().encoding);
    EXPECT_EQ(lines.eraseAtEnd, GetParam().eraseAtEnd);
    EXPECT_EQ(lines.text, GetParam().text);
}

// For example, "\b\bX" has nothing before its two backspaces, so eraseAtEnd is 2 and text is "X".
// A CR becomes CR LF and a lone LF is dropped. The same two bytes lose one byte under Latin-1 but
// a whole character under UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineRulesTest,
    ::testing::Values(
        LinesCase{"backspace removes the character before it", "AB\bC\r\n", TerminalEncoding::Latin1, 0, "AC\r\n"},
        LinesCase{"leading backspaces erase the window's end", "\b\bX", TerminalEncoding::Latin1, 2, "X"},
        LinesCase{"a lone LF does nothing", "a\nb", TerminalEncoding::Latin1, 0, "ab"},
        LinesCase{"a CR ends a line", "a\rb\r", TerminalEncoding::Latin1, 0, "a\r\nb\r\n"},
        LinesCase{"backspace after LF takes the LF", "A\r\n\bX", TerminalEncoding::Latin1, 0, "A\r\nX"},
        LinesCase{"Latin-1 backspace takes one byte", "\xc3\xa9\b", TerminalEncoding::Latin1, 0, "\xc3"},
        LinesCase{"UTF-8 backspace takes one character", "x\xc3\xa9\b", TerminalEncoding::Utf8, 0, "x"}),
    testsupport::CaseName());

TEST(TerminalKeys, TheKeyMapAndControlCodes)
{
    const std::pair<TerminalKey, std::string> map[] = {
        {TerminalKey::End, "\x1b[K"}, {TerminalKey::Home, "\x1b[H"}, {TerminalKey::Left, "\x1b[D"},
        {TerminalKey::Up, "\x1b[A"},  {TerminalKey::Right, "\x1b[C"}, {TerminalKey::Down, "\x1b[B"},
        {TerminalKey::F1, "\x1bOP"},  {TerminalKey::F2, "\x1bOQ"},   {TerminalKey::F3, "\x1bOR"},
        {TerminalKey::F4, "\x1bOS"},  {TerminalKey::Escape, "\x1b"},
    };
    for (const auto& [key, bytes] : map)
        EXPECT_EQ(TerminalKeyBytes(key), bytes);
    // ControlCode gives 1 to 26 for letters in either case (a is 1, C is 3, z is 26) and 0 for
    // anything else, such as '1'.
    EXPECT_EQ(ControlCode(U'C'), 3);
    EXPECT_EQ(ControlCode(U'a'), 1);
    EXPECT_EQ(ControlCode(U'z'), 26);
    EXPECT_EQ(ControlCode(U'1'), 0);
}

TEST(TerminalEncodingTest, CharactersBeyondLatin1AreNeverCutToOneByte)
{
    // Under Latin-1, characters up to U+00FF become their single byte. The euro sign lies beyond
    // that, so it is sent as its three UTF-8 bytes rather than cut to one. Under UTF-8, a
    // four-byte character stays whole.
    EXPECT_EQ(EncodeTerminalChar(U'A', TerminalEncoding::Latin1), "A");
    EXPECT_EQ(EncodeTerminalChar(U'\u00e9', TerminalEncoding::Latin1), "\xe9");
    EXPECT_EQ(EncodeTerminalChar(U'\u00e9', TerminalEncoding::Utf8), "\xc3\xa9");
    EXPECT_EQ(EncodeTerminalChar(U'\u20ac', TerminalEncoding::Latin1), "\xe2\x82\xac");
    EXPECT_EQ(EncodeTerminalChar(U'\U0001F600', TerminalEncoding::Utf8), "\xf0\x9f\x98\x80");
    EXPECT_EQ(EncodeTerminalText(U"a\u00e9\u20ac", TerminalEncoding::Utf8), "a\xc3\xa9\xe2\x82\xac");
}

} // namespace
