/*
 * Tests KeywordTable::Parse, which turns a keyword table's text into keywords, comment characters
 * and a case flag, together with the lookups and file reading built on it. Only lines starting
 * with the exact spellings "#CommentChars:" and "#CaseSensitive:" are directives; other text after
 * a '#' is comment, and what is left of a line, trimmed, is one keyword.
 */
#include "ide/settings/KeywordTable.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace ide;

using V = std::vector<std::string>;

TEST(KeywordTable, DirectivesSetCommentCharsAndCase)
{
    KeywordTable t = KeywordTable::Parse("#CommentChars: ;\n#CaseSensitive: Yes\n");
    EXPECT_EQ(t.keywords, V{});
    EXPECT_EQ(t.commentChars, ";");
    EXPECT_EQ(t.caseSensitive, 1);
}

TEST(KeywordTable, CaseSensitiveTakesOnlyKnownWords)
{
    // "yes", "TRUE" and "1" set the flag, "no" clears it, and an unknown word leaves the value it
    // had, which starts at 0.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"#CaseSensitive: maybe\n", 0},
        {"#CaseSensitive: TRUE\n", 1},
        {"#CaseSensitive: 1\n#CaseSensitive: maybe\n", 1}, // an unknown word keeps the earlier value
        {"#CaseSensitive: yes\n#CaseSensitive: no\n", 0},  // a later directive wins
        {"#casesensitive: yes\n", 0},                       // only the exact spelling is a directive
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordTable::Parse(c.text).caseSensitive, c.expected) << c.text;
}

TEST(KeywordTable, KeywordsAreWholeTrimmedLinesCutAtAHash)
{
    // CR-LF endings are handled, a blank line or a line that is all comment gives no keyword, and
    // the misspelled directive sets nothing.
    KeywordTable t = KeywordTable::Parse("  MOV A  # move to the accumulator\r\n\nADD\r\n# a comment\n#commentchars: ;\n");
    EXPECT_EQ(t.keywords, (V{"MOV A", "ADD"}));
    EXPECT_EQ(t.commentChars, "");
}

TEST(KeywordTable, ALongLineIsReadAsSeveralPieces)
{
    // A line longer than MaxLinePiece is cut into pieces of at most that length, each kept as a
    // keyword, and reading goes on with the next line.
    KeywordTable t = KeywordTable::Parse(std::string(600, 'x') + "\nnext");
    ASSERT_EQ(t.keywords.size(), 3u);
    EXPECT_EQ(t.keywords[0].size(), KeywordTable::MaxLinePiece);
    EXPECT_EQ(t.keywords[1].size(), 600 - KeywordTable::MaxLinePiece);
    EXPECT_EQ(t.keywords[2], "next");
}

TEST(KeywordTable, LookupFollowsTheCaseFlag)
{
    KeywordTable t = KeywordTable::Parse("mov\n#CommentChars: ;!\n");
    EXPECT_TRUE(t.IsKeyword("MOV"));
    EXPECT_FALSE(t.IsKeyword("MO"));
    // The flag can be changed after parsing, and IsKeyword follows the new value.
    t.caseSensitive = 1;
    EXPECT_FALSE(t.IsKeyword("MOV"));
    EXPECT_TRUE(t.IsKeyword("mov"));
    EXPECT_TRUE(t.IsCommentChar('!'));
    EXPECT_FALSE(t.IsCommentChar('#'));
}

TEST(KeywordTable, ReadFileGivesNothingForAMissingFile)
{
    testsupport::TempDir dir;
    EXPECT_EQ(KeywordTable::ReadFile(dir.file("none.tbl")), nullptr);
    auto t = KeywordTable::ReadFile(dir.write("t.tbl", "nop\n"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->keywords, V{"nop"});
}

TEST(KeywordTable, TheKitTableOfTheSdccToolkitReads)
{
    auto t = KeywordTable::ReadFile((testsupport::sourceDir() / "kit/tables/SDCC 8051.tbl").string());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->commentChars, ";");
    EXPECT_EQ(t->caseSensitive, 0);
    EXPECT_TRUE(t->IsKeyword("MOV"));
    EXPECT_TRUE(t->IsKeyword("djnz"));
    EXPECT_TRUE(t->IsKeyword(".area"));
    EXPECT_FALSE(t->IsKeyword("Instructions"));
}
