// The code hints without a window: the hint each dialect gives a typed word, the words
// offered after a BASIC word, the keys that close hint and list, the word before the caret,
// the text a chosen word puts in, and where the hint and the list are placed.
#include "ide/editor/CodeHints.h"
#include "ide/editor/HintPlacement.h"
#include "ide/editor/HintWords.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ide;

namespace {

// One parameterised case: the dialect and typed word passed to GetDialectHint and the hint
// expected back; the name labels the generated test through testsupport::CaseName.
struct HintCase {
    const char* name;
    CompletionDialect dialect;
    const char* word;
    std::optional<std::string> hint; // nullopt: none, the out text stays as it was
};

class DialectHint : public ::testing::TestWithParam<HintCase> {};

// The out text is preset to "unchanged", so a case with no hint also proves the call leaves it
// alone. The return value must match whether a hint is expected, and value_or folds both outcomes
// into one comparison.
TEST_P(DialectHint, GivesTheTablesTextOrLeavesTheOutTextAlone)
{
    const HintCase& c = GetParam();
    std::string word = c.word;
    std::string hint = "unchanged";
    EXPECT_EQ(GetDialectHint(c.dialect, word, hint), c.hint.has_value());
    EXPECT_EQ(hint, c.hint.value_or("unchanged"));
}

// BASIC words match whatever their capitals, while C words match only as written, so "If" finds
// nothing. A prefix or a trailing parenthesis gets no hint. Neither dialect knows the other's
// words, and COMPLETION_NONE gives no hint at all.
INSTANTIATE_TEST_SUITE_P(
    Words, DialectHint,
    ::testing::Values(
        HintCase{"basic in capitals", COMPLETION_BASIC, "IF", "condition THEN statement [ELSE statement]"},
        HintCase{"basic mixed case", COMPLETION_BASIC, "Dim", "var AS [XRAM/ERAM] Byte/Integer/Long/Word/Single/String *XX"},
        HintCase{"basic first row", COMPLETION_BASIC, "baud", "= VALUE"},
        HintCase{"basic last row", COMPLETION_BASIC, "while", "condition"},
        HintCase{"basic quotes in the text", COMPLETION_BASIC, "const", "VARNAME = numconst / \"string\""},
        HintCase{"basic apostrophes in the text", COMPLETION_BASIC, "data",
                 "Numeric constant. Don't forget %! or '' if needed."},
        HintCase{"basic word as the table spells it", COMPLETION_BASIC, "i2cwbite", "VAR"},
        HintCase{"basic prefix of a word", COMPLETION_BASIC, "whil", std::nullopt},
        HintCase{"basic word with a parenthesis", COMPLETION_BASIC, "abs(", std::nullopt},
        HintCase{"c keyword", COMPLETION_C, "if", "if (expression) statement [else statement];"},
        HintCase{"c compares with case", COMPLETION_C, "If", std::nullopt},
        HintCase{"c library function", COMPLETION_C, "printf", "register printf(char *format, arg, ...)"},
        HintCase{"c underscores", COMPLETION_C, "_move_", "_move_(register char *dest, register char *source, unsigned size)"},
        HintCase{"c last row", COMPLETION_C, "eewrite", "int eewrite(char *address, char data)"},
        HintCase{"c has no basic words", COMPLETION_C, "cls", std::nullopt},
        HintCase{"basic has no c words", COMPLETION_BASIC, "printf", std::nullopt},
        HintCase{"no dialect", COMPLETION_NONE, "if", std::nullopt}),
    testsupport::CaseName());

// GetBasicHint lowers the caller's word in place, so a caller that reuses the string afterwards
// sees "print", not "PrInT".
TEST(BasicHint, LowerCasesTheCallersWord)
{
    std::string word = "PrInT";
    std::string hint;
    EXPECT_TRUE(GetBasicHint(word, hint));
    EXPECT_EQ(word, "print");
    EXPECT_EQ(hint, "VAR; \"CONSTANT\"");
}

// Follow-ups replace the vector's contents, so the "left over" entry is gone. They keep the
// table's order and its repeats: the "as" row yields "Bit" at both index 0 and index 7 of its 15
// entries.
TEST(BasicFollowUps, ListTheRowInTheTablesOrderWithItsDuplicates)
{
    std::vector<std::string> entries = {"left over"};
    std::string word = "SWAP";
    GetBasicFollowUps(word, entries);
    EXPECT_EQ(word, "swap");
    ASSERT_EQ(entries.size(), 37u);
    EXPECT_EQ(entries.front(), "Rinfvr");
    EXPECT_EQ(entries[7], "num_v");
    EXPECT_EQ(entries[15], "tstr");
    EXPECT_EQ(entries.back(), "Disp");

    // The filled vector is reused to show that a second call replaces its 37 entries rather than
    // appending to them.
    word = "as";
    GetBasicFollowUps(word, entries);
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries[0], "Bit");
    EXPECT_EQ(entries[1], "Byte");
    EXPECT_EQ(entries[7], "Bit");
    EXPECT_EQ(entries.back(), "XRAM String * 1");
}

// "Abs(" and "waitms" give the same 28-entry list, and "set" and "reset" the same eight entries,
// so several words can share one row. The capital in "Abs(" does not stop the match.
TEST(BasicFollowUps, WordsWithAParenthesisAndTheSharedRows)
{
    std::vector<std::string> abs, wait, set, reset;
    std::string word = "Abs(";
    GetBasicFollowUps(word, abs);
    word = "waitms";
    GetBasicFollowUps(word, wait);
    EXPECT_EQ(abs.size(), 28u);
    EXPECT_EQ(abs.front(), "num_v");
    EXPECT_EQ(abs.back(), "Disp");
    EXPECT_EQ(wait, abs);

    word = "set";
    GetBasicFollowUps(word, set);
    word = "reset";
    GetBasicFollowUps(word, reset);
    EXPECT_EQ(set, (std::vector<std::string>{"Rinfvr", "Led1", "Led2", "Led3", "Led4", "Led5", "Led6", "Bit23"}));
    EXPECT_EQ(reset, set);

    // Without its parenthesis the word has no row, and a word without a row empties the array.
    word = "abs";
    // The parenthesis is part of the key, so "abs" alone has no row. The call then clears the 28
    // entries left from the earlier lookup instead of keeping them.
    GetBasicFollowUps(word, abs);
    EXPECT_TRUE(abs.empty());
}

// Only BASIC has follow-ups. For C and for no dialect the vector keeps its old contents, unlike a
// BASIC word without a row, which empties it.
TEST(DialectFollowUps, CHasNoneAndLeavesTheArrayAlone)
{
    std::vector<std::string> entries = {"kept"};
    std::string word = "as";
    GetDialectFollowUps(COMPLETION_C, word, entries);
    GetDialectFollowUps(COMPLETION_NONE, word, entries);
    EXPECT_EQ(entries, std::vector<std::string>{"kept"});
    GetDialectFollowUps(COMPLETION_BASIC, word, entries);
    EXPECT_EQ(entries.front(), "Bit");
}

// The expected membership of one key in each of the three close-key sets. There is no C list set,
// because IsListCloseKey is false for every key under C.
struct KeyCase {
    const char* name;
    int key;
    bool basicHint, basicList, cHint;
};

class CloseKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CloseKeys, BelongToTheirLists)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(IsBasicHintCloseKey(c.key), c.basicHint);
    EXPECT_EQ(IsBasicListCloseKey(c.key), c.basicList);
    EXPECT_EQ(IsCHintCloseKey(c.key), c.cHint);
    EXPECT_EQ(IsHintCloseKey(COMPLETION_BASIC, c.key), c.basicHint);
    EXPECT_EQ(IsHintCloseKey(COMPLETION_C, c.key), c.cHint);
    EXPECT_EQ(IsListCloseKey(COMPLETION_BASIC, c.key), c.basicList);
    // C has no completion list, so no key closes one, and COMPLETION_NONE closes nothing.
    EXPECT_FALSE(IsListCloseKey(COMPLETION_C, c.key));
    EXPECT_FALSE(IsHintCloseKey(COMPLETION_NONE, c.key));
}

// The sets overlap only partly. Left and Right close all three. Enter closes the BASIC hint but
// not the C hint or the list. Escape and Delete close only the BASIC list. Letters and the space
// close nothing.
INSTANTIATE_TEST_SUITE_P(Keys, CloseKeys,
                         ::testing::Values(KeyCase{"page up", VK_PRIOR, true, false, true},
                                           KeyCase{"page down", VK_NEXT, true, false, true},
                                           KeyCase{"home", VK_HOME, true, false, true},
                                           KeyCase{"end", VK_END, true, false, true},
                                           KeyCase{"up", VK_UP, true, false, true},
                                           KeyCase{"down", VK_DOWN, true, false, true},
                                           KeyCase{"left", VK_LEFT, true, true, true},
                                           KeyCase{"right", VK_RIGHT, true, true, true},
                                           KeyCase{"enter", VK_RETURN, true, false, false},
                                           KeyCase{"backspace", VK_BACK, true, false, true},
                                           KeyCase{"escape", VK_ESCAPE, false, true, false},
                                           KeyCase{"delete", VK_DELETE, false, true, false},
                                           KeyCase{"letter a", 'A', false, false, false},
                                           KeyCase{"space", ' ', false, false, false}),
                         testsupport::CaseName());

struct WordCase {
    const char* name;
    const char* line;
    int caret;
    const char* word;
};

class WordBefore : public ::testing::TestWithParam<WordCase> {};

// The word runs back from the caret over letters, digits, "$" and "_", and takes at most one "("
// at its end. A blank, a dot or a second parenthesis stops it.
TEST_P(WordBefore, RunsBackOverWordCharactersAndOneParenthesis)
{
    const WordCase& c = GetParam();
    EXPECT_EQ(WordBeforeCaret(c.line, c.caret), c.word);
}

// In "abs((" with the caret at 5, the walk takes the last "(" and stops at the one before it, so
// the word is just "(". A caret of 9 past the two-character "as" still yields "as".
INSTANTIATE_TEST_SUITE_P(Lines, WordBefore,
                         ::testing::Values(WordCase{"last word", "dim x as", 8, "as"},
                                           WordCase{"whole line", "print", 5, "print"},
                                           WordCase{"caret inside a word", "printf", 3, "pri"},
                                           WordCase{"parenthesis belongs to it", "x = abs(", 8, "abs("},
                                           WordCase{"only one parenthesis", "abs((", 5, "("},
                                           WordCase{"a lone parenthesis", "(", 1, "("},
                                           WordCase{"dollar and underscore", "a=$my_var", 9, "$my_var"},
                                           WordCase{"digits", "x = i2csend", 11, "i2csend"},
                                           WordCase{"after a blank", "dim x as ", 9, ""},
                                           WordCase{"line start", "dim", 0, ""},
                                           WordCase{"empty line", "", 0, ""},
                                           WordCase{"dot ends a word", "p1.high", 7, "high"},
                                           WordCase{"caret past the end", "as", 9, "as"}),
                         testsupport::CaseName());

struct InsertCase {
    const char* name;
    const char* line;
    int caret;
    const char* inserted;
};

class InsertText : public ::testing::TestWithParam<InsertCase> {};

// CompletionInsertText puts a leading blank before the chosen word only where the character before
// the caret would otherwise run into it.
TEST_P(InsertText, PutsABlankBeforeTheWordWhereItIsNeeded)
{
    const InsertCase& c = GetParam();
    EXPECT_EQ(CompletionInsertText(c.line, c.caret, "Byte"), c.inserted);
}

// A blank is added after a word character or a comma. It is not added after a blank, a tab or a
// parenthesis, or at the line start.
INSTANTIATE_TEST_SUITE_P(Lines, InsertText,
                         ::testing::Values(InsertCase{"after a word", "dim x as", 8, " Byte"},
                                           InsertCase{"after a blank", "dim x as ", 9, "Byte"},
                                           InsertCase{"after a tab", "as\t", 3, "Byte"},
                                           InsertCase{"after a parenthesis", "abs(", 4, "Byte"},
                                           InsertCase{"at the line start", "as", 0, "Byte"},
                                           InsertCase{"after a comma", "swap a,", 7, " Byte"}),
                         testsupport::CaseName());

struct FitCase {
    const char* name;
    int x, width, parentWidth, left;
};

class FitInside : public ::testing::TestWithParam<FitCase> {};

// FitInsideParent keeps x unless the popup's right edge would pass a gap before the parent's right
// edge; then it moves the popup left just enough.
TEST_P(FitInside, PullsLeftOnlyWhatWouldReachPastTheGap)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(FitInsideParent(c.x, c.width, c.parentWidth), c.left);
}

// With width 150 in a 600-wide parent the largest left is 426, so the gap is 24 (426 + 150 = 576 =
// 600 - 24), and 427 is pulled back to 426. A popup wider than the parent goes negative: 600 - 24
// - 700 = -124, with no clamp at zero.
INSTANTIATE_TEST_SUITE_P(Places, FitInside,
                         ::testing::Values(FitCase{"fits", 100, 150, 600, 100},
                                           FitCase{"ends right at the gap", 426, 150, 600, 426},
                                           FitCase{"one pixel too far", 427, 150, 600, 426},
                                           FitCase{"far right", 590, 150, 600, 426},
                                           FitCase{"wider than the parent", 10, 700, 600, -124}),
                         testsupport::CaseName());

// At a top of 0 the hint goes below, at 0 + 16 + 2 = 18. At 48 it goes above, at 48 - 16 - 2 = 30.
// At 16 it is still placed above, at 16 - 16 - 2 = -2, even though that is negative.
TEST(HintPlacement, HintAboveTheCaretLineOrBelowTheTopLine)
{
    EXPECT_EQ(HintTop(0, 16), 18);
    EXPECT_EQ(HintTop(48, 16), 30);
    EXPECT_EQ(HintTop(16, 16), -2);
}

// The list goes below the caret line, at y + 16 + 2 (0 gives 18, 300 gives 318). At 301 it flips
// to 199, so with the third argument of 400, 300 is the last top that keeps it below.
TEST(HintPlacement, ListBelowTheCaretLineUnlessItWouldNotFit)
{
    EXPECT_EQ(ListTop(0, 16, 400), 18);
    EXPECT_EQ(ListTop(300, 16, 400), 318);
    EXPECT_EQ(ListTop(301, 16, 400), 199);
}

// The results fit the larger of 150 and the passed width plus 20: 0 and 130 both give 150, and 131
// gives 151.
TEST(HintPlacement, ListIsAtLeast150Wide)
{
    EXPECT_EQ(PopupListWidth(0), 150);
    EXPECT_EQ(PopupListWidth(130), 150);
    EXPECT_EQ(PopupListWidth(131), 151);
}

} // namespace
