/*
 * Finds text line by line: FindInLine scans one line, and FindTextInRange chains line scans
 * through SearchDown or SearchUp. On the start line each scan begins at the start point's x, and
 * on every other line at 0. Lines come one at a time through the SearchLines callback, so no match
 * ever spans a line end. When the first pass fails and wrap is set, a second pass follows.
 */
#include "ide/editor/ui/TextSearch.h"

#include "ide/editor/ui/TextRange.h"
#include "ide/editor/ui/WordBoundaries.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <string>

namespace ide {

namespace {

bool IsWholeWordAt(std::string_view line, size_t pos, size_t length)
{
    if (pos > 0 && IsWordChar(line[pos - 1]))
        return false;
    return pos + length >= line.size() || !IsWordChar(line[pos + length]);
}

} // namespace

int FindInLine(std::string_view line, std::string_view what, int from, unsigned flags)
{
    if (what.empty() || from < 0 || from > static_cast<int>(line.size()))
        return -1;
    // The lowered copies are declared here, outside the if, because line and what are rebound to
    // them and must not outlive them.
    std::string lowerLine, lowerWhat;
    if (!(flags & FIND_MATCH_CASE)) {
        lowerLine = platform::lowerCase(line);
        lowerWhat = platform::lowerCase(what);
        line = lowerLine;
        what = lowerWhat;
    }
    // Each retry starts one past the last hit. With whole word, "ab" in "ab_ ab" is refused at 0
    // because of its "_" neighbour, and the hit at 4 is taken.
    for (size_t pos = line.find(what, static_cast<size_t>(from)); pos != std::string_view::npos;
         pos = line.find(what, pos + 1)) {
        if (!(flags & FIND_WHOLE_WORD) || IsWholeWordAt(line, pos, what.size()))
            return static_cast<int>(pos);
    }
    return -1;
}

namespace {

bool SearchDown(const SearchLines& lines, std::string_view what, TextPoint from, TextPoint end, unsigned flags,
                TextPoint& found)
{
    // Lines past the text are never asked for, even when the range end lies beyond the last line.
    int last = std::min(end.y, lines.count - 1);
    for (int y = from.y; y <= last; ++y) {
        int pos = FindInLine(lines.line(y), what, y == from.y ? from.x : 0, flags);
        if (pos < 0)
            continue;
        // A match must lie wholly inside the range: one that runs past its end is not taken.
        if (y == end.y && pos + static_cast<int>(what.size()) > end.x)
            return false;
        found = {pos, y};
        return true;
    }
    return false;
}

bool SearchUp(const SearchLines& lines, std::string_view what, TextPoint from, unsigned flags, TextPoint& found)
{
    for (int y = std::min(from.y, lines.count - 1); y >= 0; --y) {
        int pos = FindInLine(lines.line(y), what, y == from.y ? from.x : 0, flags);
        if (pos >= 0) {
            found = {pos, y};
            return true;
        }
    }
    return false;
}

} // namespace

bool FindTextInRange(const SearchLines& lines, std::string_view what, TextPoint start, TextPoint rangeStart,
                     TextPoint rangeEnd, unsigned flags, bool wrap, TextPoint& found)
{
    // An empty or reversed range finds nothing, and a start before the range is moved to the range
    // start.
    if (what.empty() || lines.count <= 0 || !PointLess(rangeStart, rangeEnd))
        return false;
    if (PointLess(start, rangeStart))
        start = rangeStart;
    if (flags & FIND_DIRECTION_UP) {
        if (SearchUp(lines, what, start, flags, found))
            return true;
        return wrap && SearchUp(lines, what, {0, lines.count - 1}, flags, found);
    }
    if (SearchDown(lines, what, start, rangeEnd, flags, found))
        return true;
    return wrap && SearchDown(lines, what, rangeStart, rangeEnd, flags, found);
}

} // namespace ide
