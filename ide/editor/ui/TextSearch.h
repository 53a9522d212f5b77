// Searching the lines of a text: one line from a character on, and a range of lines down or
// up with an optional second pass. A search text never matches across a line end.
#pragma once

#include "ide/editor/TextPoint.h"

#include <functional>
#include <string_view>

namespace ide {

constexpr unsigned FIND_MATCH_CASE = 0x1;
constexpr unsigned FIND_WHOLE_WORD = 0x2;
constexpr unsigned FIND_DIRECTION_UP = 0x10;

// The index of the first occurrence of what in line at or after from, or -1. With whole
// word an occurrence counts only when neither neighbour is a letter, digit or "_". Without
// match case both texts compare in lower case.
int FindInLine(std::string_view line, std::string_view what, int from, unsigned flags);

// The lines searched: their number and each line's characters.
struct SearchLines {
    int count = 0;
    std::function<std::string_view(int)> line;
};

// Searches from start within [rangeStart, rangeEnd] (down; a match must end by the range end), or from start upwards to the
// first line (FIND_DIRECTION_UP; the range end plays no part there). With wrap a second
// pass covers the range (down) or every line from the last one upwards (up).
bool FindTextInRange(const SearchLines& lines, std::string_view what, TextPoint start, TextPoint rangeStart,
                     TextPoint rangeEnd, unsigned flags, bool wrap, TextPoint& found);

} // namespace ide
