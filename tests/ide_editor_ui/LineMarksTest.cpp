// What line flags show: whole-line colours and the one margin icon of a line.
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/LineMarks.h"

#include <gtest/gtest.h>

using namespace ide;

// Breakpoint with execution turns orange, breakpoint with invalid breakpoint red; error and
// bookmark flags colour no whole line.
TEST(LineMarks, WholeLineColours)
{
    struct Case {
        uint32_t flags;
        std::optional<Rgb> background;
    } cases[] = {
        {LINEFLAG_EXECUTION | LINEFLAG_BREAKPOINT, MakeRgb(255, 128, 0)},
        {LINEFLAG_EXECUTION, MakeRgb(0, 128, 0)},
        {LINEFLAG_BREAKPOINT | LINEFLAG_INVALID_BREAKPOINT, MakeRgb(255, 0, 0)},
        {LINEFLAG_INVALID_BREAKPOINT, MakeRgb(128, 128, 0)},
        {LINEFLAG_ERROR | LINEFLAG_BOOKMARK | LineFlagBookmark(3), std::nullopt},
        {0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto colors = WholeLineColorsForFlags(c.flags);
        ASSERT_EQ(colors.has_value(), c.background.has_value());
        if (colors) {
            EXPECT_EQ(colors->background, *c.background);
            // Any coloured line has white text.
            EXPECT_EQ(colors->text, MakeRgb(255, 255, 255));
        }
    }
}

// Each case expects the icon of its highest-ranked flag: execution 0, breakpoint 1, error 2,
// bookmark 1 is 3 and 9 is 11, bookmark 0 is 12 (ranked after 9), unnamed bookmark 13, invalid
// breakpoint 14, and -1 with no flag.
TEST(LineMarks, TheFirstMarkOfTheListChoosesTheIcon)
{
    struct Case {
        uint32_t flags;
        int icon;
    } cases[] = {
        {0, -1},
        {LINEFLAG_EXECUTION | LINEFLAG_BREAKPOINT, 0},
        {LINEFLAG_BREAKPOINT | LINEFLAG_ERROR, 1},
        {LINEFLAG_ERROR | LineFlagBookmark(2), 2},
        {LineFlagBookmark(1), 3},
        {LineFlagBookmark(9) | LineFlagBookmark(0), 11},
        {LineFlagBookmark(0), 12},
        {LINEFLAG_BOOKMARK | LINEFLAG_INVALID_BREAKPOINT, 13},
        {LINEFLAG_INVALID_BREAKPOINT, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(MarginIconForFlags(c.flags), c.icon);
    }
}
