// What a line's flags show: the whole-line colours of execution and breakpoint lines, and
// which margin icon (if any) the line gets.
#pragma once

#include <cstdint>
#include <optional>

namespace ide {

// 0x00RRGGBB.
using Rgb = uint32_t;
constexpr Rgb MakeRgb(int r, int g, int b)
{
    return static_cast<Rgb>((r << 16) | (g << 8) | b);
}

struct WholeLineColors {
    Rgb background;
    Rgb text;
};

// The line's whole-line colours, or none (the text then keeps its syntax colours).
std::optional<WholeLineColors> WholeLineColorsForFlags(uint32_t flags);

constexpr int MARGIN_ICON_COUNT = 15;
// The margin icon of the first mark the line has, in the order execution, breakpoint,
// error, bookmarks 1-9, bookmark 0, unnamed bookmark, invalid breakpoint; -1 for none.
int MarginIconForFlags(uint32_t flags);

} // namespace ide
