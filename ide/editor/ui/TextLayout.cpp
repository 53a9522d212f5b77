/*
 * Converts between byte indexes and display columns by walking the line one character at a time
 * with NextCharBoundary, while Advance moves the column by one cell, or for a tab to its next
 * stop. ExpandTabs uses the same walk to build the text that is painted.
 */
#include "ide/editor/ui/TextLayout.h"

#include "ide/editor/ui/Utf8Chars.h"
#include "platform/StringHelpers.h"

#include <algorithm>

namespace ide {

namespace {

// Tab stops count from column 0: with tabSize 4, a tab at column 5 ends at 5 + 4 - 1 = 8, and one
// at column 8 ends at 12.
int Advance(char c, int column, int tabSize)
{
    return c == '\t' ? column + tabSize - column % tabSize : column + 1;
}

} // namespace

char32_t ShownCharCode(std::string_view line, int pos)
{
    switch (line[static_cast<size_t>(pos)]) {
    case '\r':
        return U'\u2190';
    case '\n':
        return U'\u2193';
    default:
        return CharCodeAt(line, pos);
    }
}

int ExpandedLength(std::string_view line, int tabSize)
{
    return ExpandedColumn(line, static_cast<int>(line.size()), tabSize);
}

int ExpandedColumn(std::string_view line, int charIndex, int tabSize)
{
    int end = std::clamp(charIndex, 0, static_cast<int>(line.size()));
    int column = 0;
    for (int i = 0; i < end; i = NextCharBoundary(line, i))
        column = Advance(line[static_cast<size_t>(i)], column, tabSize);
    return column;
}

int CharIndexAtColumn(std::string_view line, int column, int tabSize)
{
    int current = 0;
    for (int i = 0; i < static_cast<int>(line.size()); i = NextCharBoundary(line, i)) {
        current = Advance(line[static_cast<size_t>(i)], current, tabSize);
        // A character is returned as soon as its end passes the column. With "ab\tc" and tabSize 4
        // the ends are 1, 2, 4 and 5, so column 3 gives the tab, index 2.
        if (current > column)
            return i;
    }
    return static_cast<int>(line.size());
}

int NearestCharIndexAtColumn(std::string_view line, int column, int tabSize)
{
    int current = 0;
    for (int i = 0; i < static_cast<int>(line.size()); i = NextCharBoundary(line, i)) {
        int next = Advance(line[static_cast<size_t>(i)], current, tabSize);
        if (next > column)
            return column - current <= next - column ? i : NextCharBoundary(line, i);
        current = next;
    }
    return static_cast<int>(line.size());
}

std::string ExpandTabs(std::string_view line, int charIndex, int endIndex, int startColumn, int tabSize)
{
    std::string out;
    int column = startColumn;
    // startColumn must be the real display column of charIndex, because the tab widths depend on
    // it.
    for (int i = charIndex; i < endIndex;) {
        int next = NextCharBoundary(line, i);
        int nextColumn = Advance(line[static_cast<size_t>(i)], column, tabSize);
        if (line[static_cast<size_t>(i)] == '\t')
            out.append(static_cast<size_t>(nextColumn - column), ' ');
        else
            platform::appendUtf8(ShownCharCode(line, i), out);
        column = nextColumn;
        i = next;
    }
    return out;
}

} // namespace ide
