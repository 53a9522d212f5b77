/*
 * Maps a line's flag bits to what the view shows for it. One function gives the whole-line
 * background and text colours, with execution and breakpoint taking precedence over an invalid
 * breakpoint. The other gives the index of the margin icon for the highest-ranked mark in a fixed
 * list.
 */
#include "ide/editor/ui/LineMarks.h"

#include "ide/editor/LineFlags.h"

#include <array>

namespace ide {

std::optional<WholeLineColors> WholeLineColorsForFlags(uint32_t flags)
{
    constexpr Rgb white = MakeRgb(255, 255, 255);
    bool execution = flags & LINEFLAG_EXECUTION;
    bool breakpoint = flags & LINEFLAG_BREAKPOINT;
    // Both flags together get their own orange, so a breakpoint hit by execution is told apart
    // from either flag alone.
    if (execution && breakpoint)
        return WholeLineColors{MakeRgb(255, 128, 0), white};
    if (execution)
        return WholeLineColors{MakeRgb(0, 128, 0), white};
    if (breakpoint)
        return WholeLineColors{MakeRgb(255, 0, 0), white};
    // Checked only when neither execution nor breakpoint is set.
    if (flags & LINEFLAG_INVALID_BREAKPOINT)
        return WholeLineColors{MakeRgb(128, 128, 0), white};
    return std::nullopt;
}

int MarginIconForFlags(uint32_t flags)
{
    // The position in this table is the icon index: bookmark n sits at n + 2 and bookmark 0 at 12.
    // The table's size is fixed to MARGIN_ICON_COUNT, so adding a mark means changing the count as
    // well.
    static constexpr std::array<uint32_t, MARGIN_ICON_COUNT> order = {
        LINEFLAG_EXECUTION,   LINEFLAG_BREAKPOINT,  LINEFLAG_ERROR,       LineFlagBookmark(1),
        LineFlagBookmark(2),  LineFlagBookmark(3),  LineFlagBookmark(4),  LineFlagBookmark(5),
        LineFlagBookmark(6),  LineFlagBookmark(7),  LineFlagBookmark(8),  LineFlagBookmark(9),
        LineFlagBookmark(0),  LINEFLAG_BOOKMARK,    LINEFLAG_INVALID_BREAKPOINT,
    };
    // The first match wins. For example, flags with a breakpoint and bookmark 3 give 1, not 5.
    for (size_t i = 0; i < order.size(); ++i) {
        if (flags & order[i])
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace ide
