/*
 * Tests three line-end helpers. DetectLineEndStyle reads a file's style from its first line end.
 * FindLineEnd cuts file bytes only at that style's own line end, and SplitInsertText splits pasted
 * text at CR. Each test walks a table of named cases, so a failure names the case that broke.
 * SplitFile rebuilds the line list the way a reader would, by calling FindLineEnd over and over
 * and skipping LineEndText's length each time.
 */
#include "ide/editor/LineEnds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ide;

namespace {

using namespace std::string_literals;

// Builds n 'a' bytes, so a case can put its first line end just inside, across or past the
// LINE_END_DETECT_BLOCK boundary.
std::string Filler(size_t n) { return std::string(n, 'a'); }

// One detection case: a name for the failure message, the file bytes, and the style expected.
struct DetectCase {
    const char* name;
    std::string bytes;
    int style;
};

TEST(LineEndsTest, DetectsTheStyleOfTheFirstLineEnd)
{
    // An empty file or one without a line end expects DOS, and only the first line end decides. A
    // CR as the block's last byte still looks at the next byte, so a CR LF across the boundary
    // counts as DOS. A line end that starts past the first block is not seen, and DOS is expected.
    const DetectCase cases[] = {
        {"empty", "", LINE_END_DOS},
        {"no line end", "abc", LINE_END_DOS},
        {"LF", "a\nb\r\n", LINE_END_UNIX},
        {"CR LF", "a\r\nb\n", LINE_END_DOS},
        {"lone CR", "a\rb\r\n", LINE_END_MAC},
        {"CR as the last byte of the file", "a\r", LINE_END_MAC},
        {"LF before CR LF", "\n\r\n", LINE_END_UNIX},
        {"CR LF across the block end", Filler(LINE_END_DETECT_BLOCK - 1) + "\r\nb", LINE_END_DOS},
        {"CR at the block end, then text", Filler(LINE_END_DETECT_BLOCK - 1) + "\rb", LINE_END_MAC},
        {"CR at the block end of a whole file", Filler(LINE_END_DETECT_BLOCK - 1) + "\r", LINE_END_MAC},
        {"first line end beyond the first block", Filler(LINE_END_DETECT_BLOCK) + "\n", LINE_END_DOS},
    };
    // The streamed name tells which case failed.
    for (const DetectCase& c : cases)
        EXPECT_EQ(DetectLineEndStyle(c.bytes), c.style) << c.name;
}

// Example: "a\r\n" as DOS finds the end at 1 and pushes "a". Start then moves to 1 + 2 = 3, where
// no end is found, so the rest "" is pushed. The result is {"a", ""}. The list always has at least
// one entry, even for empty bytes.
std::vector<std::string> SplitFile(const std::string& bytes, int style)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = FindLineEnd(bytes, start, style);
        // When no end is found, npos as the length takes the rest of the bytes as the last line.
        lines.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        // The whole line-end text is skipped, so for DOS the LF after the CR never starts the next
        // line.
        start = end + LineEndText(style).size();
    }
}

// One split case: the bytes, the style to split by, and the lines expected.
struct SplitCase {
    const char* name;
    std::string bytes;
    int style;
    std::vector<std::string> lines;
};

TEST(LineEndsTest, SplitsFileBytesAtTheStylesLineEndOnly)
{
    // Only the style's own sequence ends a line; a stray CR or LF stays in the text. In DOS, a CR
    // LF right after one CR does not end the line ("x\r\r\ny" stays whole). After two CRs it does,
    // and both CRs stay in the line.
    const SplitCase cases[] = {
        {"empty", "", LINE_END_DOS, {""}},
        {"DOS", "a\r\nb", LINE_END_DOS, {"a", "b"}},
        {"DOS trailing line end", "a\r\n", LINE_END_DOS, {"a", ""}},
        {"DOS only a line end", "\r\n", LINE_END_DOS, {"", ""}},
        {"DOS CR CR LF stays in the line", "x\r\r\ny\r\nz", LINE_END_DOS, {"x\r\r\ny", "z"}},
        {"DOS CR CR CR LF", "x\r\r\r\n", LINE_END_DOS, {"x\r\r", ""}},
        {"DOS LF-only line", "a\r\n\nb\r\n", LINE_END_DOS, {"a", "\nb", ""}},
        {"DOS lone CR", "a\rb\r\nc", LINE_END_DOS, {"a\rb", "c"}},
        {"DOS CR at the end", "a\r", LINE_END_DOS, {"a\r"}},
        {"UNIX", "a\nb\n", LINE_END_UNIX, {"a", "b", ""}},
        {"UNIX CR at a line start", "a\n\rb\n", LINE_END_UNIX, {"a", "\rb", ""}},
        {"UNIX CR LF", "a\r\nb", LINE_END_UNIX, {"a\r", "b"}},
        {"MAC", "a\rb\r", LINE_END_MAC, {"a", "b", ""}},
        {"MAC LF at a line start", "a\r\nb", LINE_END_MAC, {"a", "\nb"}},
        {"empty lines", "\n\n", LINE_END_UNIX, {"", "", ""}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitFile(c.bytes, c.style), c.lines) << c.name;
}

// The expected lines are string_views, compared with what SplitInsertText returns.
struct InsertSplitCase {
    const char* name;
    std::string text;
    std::vector<std::string_view> lines;
};

TEST(LineEndsTest, SplitsInsertedTextAtCrOnly)
{
    // CR LF and a lone CR both split, and a lone LF stays in the line. CR CR LF gives an empty
    // line between the two. The "s" literal keeps the NUL in the std::string, and the text is
    // expected to end there.
    const InsertSplitCase cases[] = {
        {"empty", "", {""}},
        {"one line", "abc", {"abc"}},
        {"lone LF stays", "x\ny", {"x\ny"}},
        {"CR LF", "x\r\ny", {"x", "y"}},
        {"lone CR", "x\ry", {"x", "y"}},
        {"CR CR LF", "x\r\r\ny", {"x", "", "y"}},
        {"only CR LF", "\r\n", {"", ""}},
        {"ends at NUL", "ab\0c\r\nd"s, {"ab"}},
    };
    for (const InsertSplitCase& c : cases)
        EXPECT_EQ(SplitInsertText(c.text), c.lines) << c.name;
}

} // namespace
