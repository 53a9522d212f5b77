// The syntax colouring of source lines: for each line the colour every character gets, one
// letter per character under the line (T text, K keyword, C comment, N number, S string,
// P preprocessor), and the state handed to the next line. Files of several lines show how
// comments, strings and continued lines carry over.
#include "ide/editor/SourceFileKind.h"
#include "ide/editor/SourceLineParsers.h"
#include "ide/settings/KeywordTable.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ide;

namespace {

// Maps a colour index to its letter in the expected patterns. Any other colour gives '?', which no
// pattern holds, so an unknown colour fails visibly.
char Letter(int colour)
{
    switch (colour) {
    case CLR_TEXT:
        return 'T';
    case CLR_KEYWORD:
        return 'K';
    case CLR_COMMENT:
        return 'C';
    case CLR_NUMBER:
        return 'N';
    case CLR_STRING:
        return 'S';
    case CLR_PREPROCESSOR:
        return 'P';
    default:
        return '?';
    }
}

// Paints the blocks as the view does: from the line start to the first block in the normal
// colour, each block up to the next one; a later block at the same character wins.
std::string Paint(const std::vector<TEXTBLOCK>& blocks, size_t length)
{
    // Characters before the first block keep 'T', the normal colour.
    std::string colours(length, 'T');
    for (size_t b = 0; b < blocks.size(); ++b) {
        const size_t from = static_cast<size_t>(blocks[b].charPos);
        // Example: blocks at 0 (keyword) and 3 (text) on a line of 5 give "KKKTT". The last block
        // runs to the line's end.
        const size_t to = b + 1 < blocks.size() ? static_cast<size_t>(blocks[b + 1].charPos) : length;
        // The bound on length means a block past the line's end paints nothing.
        for (size_t i = from; i < to && i < length; ++i)
            colours[i] = Letter(blocks[b].colorIndex);
    }
    return colours;
}

// Checks that block positions never go down. Equal positions pass, because Paint lets the later of
// them win.
bool Ordered(const std::vector<TEXTBLOCK>& blocks)
{
    for (size_t b = 1; b < blocks.size(); ++b)
        if (blocks[b].charPos < blocks[b - 1].charPos)
            return false;
    return true;
}

// The table is read once from the source tree into a function-local static, and every assembler
// case shares it. The returned reference lasts for the rest of the run.
const KeywordTable& SdccTable()
{
    static const std::unique_ptr<KeywordTable> table =
        KeywordTable::ReadFile((testsupport::sourceDir() / "kit/tables/SDCC 8051.tbl").string());
    return *table;
}

struct Line {
    std::string text;
    std::string colours;
};

struct ColourCase {
    const char* name;
    SourceFileKind kind;
    std::vector<Line> lines; // parsed in order, each from the state the one before left
    uint32_t endState;       // the state after the last line
    const KeywordTable* table = nullptr;
};

// Runs GivesEachCharacterItsColour once for each entry of kCases.
class SourceColouring : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SourceColouring, GivesEachCharacterItsColour)
{
    const ColourCase& c = GetParam();
    // The first line of every case starts from state 0, with nothing open.
    uint32_t state = 0;
    for (const Line& line : c.lines) {
        // A pattern of the wrong length is a fault in the case, not in the parser, so the test
        // stops there.
        ASSERT_EQ(line.text.size(), line.colours.size()) << "bad case: " << line.text;
        std::vector<TEXTBLOCK> blocks;
        const uint32_t withBlocks = ParseSourceLine(c.kind, state, line.text, &blocks, c.table);
        EXPECT_TRUE(Ordered(blocks)) << line.text;
        EXPECT_EQ(Paint(blocks, line.text.size()), line.colours) << line.text;
        // Walking the states without blocks, as a view does to reach its first visible
        // line, must give the same state.
        EXPECT_EQ(ParseSourceLine(c.kind, state, line.text, nullptr, c.table), withBlocks) << line.text;
        // The state after this line is the start state of the next, so comments, strings and
        // backslash-continued lines carry over.
        state = withBlocks;
    }
    EXPECT_EQ(state, c.endState);
}

// clang-format off
const ColourCase kCases[] = {
    // C
    {"c_line_comment_after_number", SOURCE_KIND_C,
     {{"x = 1; // y",
       "TTTTNTTCCCC"}}, 0},
    {"c_comment_inside_define", SOURCE_KIND_C,
     {{"#define A /* c */ 1",
       "PPPPPPPPPPCCCCCCCPP"}}, 0},
    {"c_keywords_are_whole_words", SOURCE_KIND_C,
     {{"int main(void) { integer = sizeof x; }",
       "KKKTKKKKTKKKKTTTTTTTTTTTTTTKKKKKKTTTTT"}}, 0},
    {"c_keywords_keep_their_case", SOURCE_KIND_C,
     {{"Int bool",
       "TTTTTTTT"}}, 0},
    {"c_numbers", SOURCE_KIND_C,
     {{"a = 0x1F + 1.5e-3 + 12ab + 0x + x1;",
       "TTTTNNNNTTTNNNNTNTTTTTTTTTTTTTTTTTT"}}, 0},
    {"c_string_with_escaped_quote", SOURCE_KIND_C,
     {{"s = \"a\\\"b\"; t",
       "TTTTSSSSSSTTT"}}, 0},
    {"c_string_ending_in_escaped_backslash", SOURCE_KIND_C,
     {{"s = \"a\\\\\"; int",
       "TTTTSSSSSTTKKK"}}, 0},
    {"c_character_constants", SOURCE_KIND_C,
     {{"c = '\\'' + 'x';",
       "TTTTSSSSTTTSSST"}}, 0},
    {"c_preprocessor_after_blanks_with_string", SOURCE_KIND_C,
     {{"  #include \"x.h\" // note",
       "TTPPPPPPPPPPPPPPPCCCCCCC"}}, 0},
    {"c_hash_later_in_line_is_no_directive", SOURCE_KIND_C,
     {{"x # y",
       "TTTTT"}}, 0},
    {"c_block_comment_over_three_lines", SOURCE_KIND_C,
     {{"int a; /* one",
       "KKKTTTTCCCCCC"},
      {"two // not a line comment",
       "CCCCCCCCCCCCCCCCCCCCCCCCC"},
      {"three */ int b;",
       "CCCCCCCCTKKKTTT"}}, 0},
    {"c_open_block_comment_is_carried", SOURCE_KIND_C,
     {{"/* open",
       "CCCCCCC"}}, PS_BLOCK_COMMENT},
    {"c_slash_star_slash_does_not_close", SOURCE_KIND_C,
     {{"/*/ x */ y",
       "CCCCCCCCTT"}}, 0},
    {"c_line_starting_with_comment_end", SOURCE_KIND_C,
     {{"/*",
       "CC"},
      {"*/ int",
       "CCTKKK"}}, 0},
    {"c_closing_slash_starts_nothing", SOURCE_KIND_C,
     {{"a = b /* c */* d; /* e *//f",
       "TTTTTTCCCCCCCTTTTTCCCCCCCTT"}}, 0},
    {"c_directive_after_closed_block_comment", SOURCE_KIND_C,
     {{"/* a",
       "CCCC"},
      {"*/ #define X 1",
       "CCTPPPPPPPPPPP"}}, 0},
    {"c_string_continued_with_backslash", SOURCE_KIND_C,
     {{"s = \"abc\\",
       "TTTTSSSSS"},
      {"def\"; int",
       "SSSSTTKKK"}}, 0},
    {"c_define_continued_with_backslash", SOURCE_KIND_C,
     {{"#define X \\",
       "PPPPPPPPPPP"},
      {"  (1 + int)",
       "PPPPPPPPPPP"},
      {"int",
       "KKK"}}, 0},
    {"c_line_comment_continued_with_backslash", SOURCE_KIND_C,
     {{"// a \\",
       "CCCCCC"},
      {"int b;",
       "CCCCCC"}}, 0},
    {"c_empty_line_keeps_only_block_comment", SOURCE_KIND_C,
     {{"/* a",
       "CCCC"},
      {"",
       ""},
      {"b */",
       "CCCC"}}, 0},
    {"c_word_ended_by_quote", SOURCE_KIND_C,
     {{"return\"x\";",
       "KKKKKKSSST"}}, 0},
    {"cpp_keywords", SOURCE_KIND_CPP,
     {{"bool b = true; class",
       "KKKKTTTTTKKKKTTKKKKK"}}, 0},
    {"pde_uses_the_cpp_keywords", SOURCE_KIND_PDE,
     {{"void setup() { bool x; }",
       "KKKKTTTTTTTTTTTKKKKTTTTT"}}, 0},

    // Assembler, with the keywords and comment characters of the SDCC toolkit's table.
    {"asm_comment_line", SOURCE_KIND_ASM,
     {{"; a comment",
       "CCCCCCCCCCC"},
      {"mov a,#1",
       "KKKTKTTN"}}, 0, &SdccTable()},
    {"asm_indented_comment_line", SOURCE_KIND_ASM,
     {{"  ; note",
       "TTCCCCCC"}}, 0, &SdccTable()},
    {"asm_comment_character_later_in_line", SOURCE_KIND_ASM,
     {{"MOV A,#1 ; text",
       "KKKTKTTNTTTTTTT"}}, 0, &SdccTable()},
    {"asm_directives_registers_and_numbers", SOURCE_KIND_ASM,
     {{"\t.area CSEG (CODE)",
       "TKKKKKTTTTTTTTTTTT"},
      {"main:\tljmp 0x0100",
       "TTTTTTKKKKTNNNNNN"},
      {"\tmov r7,#$1F",
       "TKKKTKKTTNNN"}}, 0, &SdccTable()},
    {"asm_dollar_alone_is_no_word", SOURCE_KIND_ASM,
     {{"sjmp $",
       "KKKKTT"}}, 0, &SdccTable()},
    {"asm_strings_and_characters", SOURCE_KIND_ASM,
     {{".ascii \"a;b\" ; 'x'",
       "KKKKKKTSSSSSTTTSSS"}}, 0, &SdccTable()},
    {"asm_without_table", SOURCE_KIND_ASM,
     {{"; mov a,#1",
       "TTTTTTTTTN"}}, 0, nullptr},

    // BASIC
    {"basic_apostrophe_comment", SOURCE_KIND_BASIC,
     {{"PRINT x 'note",
       "KKKKKTTTCCCCC"}}, 0},
    {"basic_rem_inside_a_word", SOURCE_KIND_BASIC,
     {{"PREMIUM = 1",
       "TCCCCCCCCCC"}}, 0},
    {"basic_keywords_without_case", SOURCE_KIND_BASIC,
     {{"Dim s As String",
       "KKKTTTKKTKKKKKK"},
      {"$crystal = 11059200",
       "KKKKKKKKTTTNNNNNNNN"}}, 0},
    {"basic_apostrophe_in_string", SOURCE_KIND_BASIC,
     {{"PRINT \"a'b\"",
       "KKKKKTSSSSS"}}, 0},
    {"basic_block_comment_on_directive_line", SOURCE_KIND_BASIC,
     {{"#IF x /* c",
       "PPPPPPCCCC"},
      {"d */ y",
       "CCCCTT"}}, 0},

    // Shell
    {"shell_comment_from_first_hash", SOURCE_KIND_SHELL,
     {{"echo hi # note",
       "TTTTTTTTCCCCCC"}}, PS_LINE_COMMENT},
    {"shell_without_hash", SOURCE_KIND_SHELL,
     {{"ls -l",
       "TTTTT"}}, 0},

    // Files of no known kind are not coloured.
    {"unknown_kind", SOURCE_KIND_NONE,
     {{"int x; // y",
       "TTTTTTTTTTT"}}, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Lines, SourceColouring, ::testing::ValuesIn(kCases), testsupport::CaseName{});

TEST(AsmColouring, CaseSensitiveTableMatchesOnlyItsOwnCase)
{
    // The header lines make matching case-sensitive and give both ';' and '!' as comment
    // characters. The only keyword is "mov", so "MOV" must stay text.
    const KeywordTable table = KeywordTable::Parse("#CaseSensitive: yes\n#CommentChars: ;!\nmov\n");
    std::vector<TEXTBLOCK> blocks;
    // Starts from state 0; the returned state is not needed here.
    ParseLineAsm(0, "mov MOV", &blocks, &table);
    EXPECT_EQ(Paint(blocks, 7), "KKKTTTT");
    // Cleared so that no block from the first line reaches the second Paint.
    blocks.clear();
    ParseLineAsm(0, "! second comment character", &blocks, &table);
    EXPECT_EQ(Paint(blocks, 26), std::string(26, 'C'));
}

TEST(AsmColouring, LineCommentContinuedWithBackslash)
{
    // A trailing backslash on a comment line hands PS_LINE_COMMENT to the next line. Passing no
    // block list is enough to get the state.
    const uint32_t state = ParseLineAsm(0, "; a \\", nullptr, &SdccTable());
    EXPECT_EQ(state, PS_LINE_COMMENT);
    std::vector<TEXTBLOCK> blocks;
    // The continued line is all comment. It has no backslash of its own, so it ends in state 0.
    EXPECT_EQ(ParseLineAsm(state, "mov a", &blocks, &SdccTable()), 0u);
    EXPECT_EQ(Paint(blocks, 5), "CCCCC");
}

// A word, and whether IsNumber and IsAsmNumber should each accept it.
struct NumberCase {
    const char* name;
    const char* word;
    bool number;
    bool asmNumber;
};

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AreRecognised)
{
    EXPECT_EQ(IsNumber(GetParam().word), GetParam().number);
    EXPECT_EQ(IsAsmNumber(GetParam().word), GetParam().asmNumber);
}

// A bare "0x", a bad digit and a letter after digits are rejected by both. "$" followed by hex
// digits is a number only for the assembler, and "$" alone is never one.
const NumberCase kNumbers[] = {
    {"hex", "0x1fA", true, true},
    {"hex_prefix_alone", "0x", false, false},
    {"hex_with_bad_digit", "0x1g", false, false},
    {"decimal", "12", true, true},
    {"exponent", "1.5e+3", true, true},
    {"digit_then_letter", "1a", false, false},
    {"letter_first", "x1", false, false},
    {"empty", "", false, false},
    {"dollar_hex", "$1F", false, true},
    {"dollar_alone", "$", false, false},
    {"dollar_bad_digit", "$1G", false, false},
};

INSTANTIATE_TEST_SUITE_P(Words, Numbers, ::testing::ValuesIn(kNumbers), testsupport::CaseName{});

// A file's extension, the project's assembler extension, and the kind expected.
struct KindCase {
    const char* name;
    const char* extension;
    const char* asmExtension;
    SourceFileKind kind;
};

class FileKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileKinds, FollowTheExtension)
{
    EXPECT_EQ(SourceFileKindOf(GetParam().extension, GetParam().asmExtension), GetParam().kind);
}

// Extensions match without regard to case. The project's assembler extension matches "S" against
// "s", but loses to the built-in C extension. Empty on both sides, or an extension no rule knows,
// gives SOURCE_KIND_NONE.
const KindCase kKinds[] = {
    {"cpp", "cpp", "", SOURCE_KIND_CPP},
    {"header_upper_case", "H", "", SOURCE_KIND_CPP},
    {"c", "c", "", SOURCE_KIND_C},
    {"basic", "Bas", "", SOURCE_KIND_BASIC},
    {"asm", "asm", "", SOURCE_KIND_ASM},
    {"project_asm_extension", "S", "s", SOURCE_KIND_ASM},
    {"c_before_project_asm_extension", "c", "c", SOURCE_KIND_C},
    {"empty_project_asm_extension", "", "", SOURCE_KIND_NONE},
    {"shell", "sh", "", SOURCE_KIND_SHELL},
    {"sketch", "PDE", "", SOURCE_KIND_PDE},
    {"other", "txt", "asm", SOURCE_KIND_NONE},
};

INSTANTIATE_TEST_SUITE_P(Extensions, FileKinds, ::testing::ValuesIn(kKinds), testsupport::CaseName{});

// An empty first argument gives COMPLETION_NONE whatever the toolkit is. The toolkit name then
// matches without regard to case: the BASIC and C toolkits give their dialects, and SDCC gives
// none.
TEST(CompletionDialects, FollowTheToolkitOfANamedProject)
{
    EXPECT_EQ(CompletionDialectOf("", "BASCOM 8051"), COMPLETION_NONE);
    EXPECT_EQ(CompletionDialectOf("p", "BASCOM 8051"), COMPLETION_BASIC);
    EXPECT_EQ(CompletionDialectOf("p", "Dalvin C 8051-8052"), COMPLETION_C);
    EXPECT_EQ(CompletionDialectOf("p", "bascom 8051"), COMPLETION_BASIC);
    EXPECT_EQ(CompletionDialectOf("p", "DALVIN C 8051-8052"), COMPLETION_C);
    EXPECT_EQ(CompletionDialectOf("p", "SDCC 8051"), COMPLETION_NONE);
}

} // namespace
