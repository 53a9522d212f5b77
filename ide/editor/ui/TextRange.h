// Ordering of text points and selections: a selection is kept as set (either order) and
// ordered before each use.
#pragma once

#include "ide/editor/TextPoint.h"

#include <utility>

namespace ide {

inline bool PointLess(TextPoint a, TextPoint b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// start <= end.
struct TextRange {
    TextPoint start;
    TextPoint end;

    bool IsEmpty() const { return start == end; }
    bool Contains(TextPoint pt) const { return !PointLess(pt, start) && PointLess(pt, end); }
};

inline TextRange OrderedRange(TextPoint a, TextPoint b)
{
    return PointLess(b, a) ? TextRange{b, a} : TextRange{a, b};
}

} // namespace ide
