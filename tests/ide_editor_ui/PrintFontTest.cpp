// The editor's font for a printer: its size scaled from the screen's resolution to the
// printer's, everything else of the description kept.
#include "ide/editor/ui/PrintFont.h"

#include <gtest/gtest.h>

using namespace ide;

TEST(PrintFont, TheSizeFollowsThePrintersResolution)
{
    struct Case {
        int height, width, screenDpi, printerDpi;
        int printedHeight, printedWidth;
    } cases[] = {
        {-37, 0, 96, 1200, -463, 0},  // DejaVu Sans Mono 28 on a 1200 dpi printer (462.5 rounded)
        {-17, 0, 96, 1200, -213, 0},  // the built-in Courier
        {-17, 0, 96, 96, -17, 0},     // a printer of the screen's resolution
        {-20, 8, 96, 600, -125, 25},  // the width with half the ratio
        {20, 0, 96, 600, 63, 0},      // a positive height with half the ratio (62.5 rounded)
        {0, 0, 96, 1200, 0, 0},       // no size set: the font's own
        {-17, 0, 0, 1200, -17, 0},    // no screen resolution: nothing to scale by
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " at " + std::to_string(c.screenDpi) + " -> " +
                     std::to_string(c.printerDpi));
        LOGFONT screen;
        screen.height = c.height;
        screen.width = c.width;
        screen.weight = 700;
        screen.italic = 1;
        screen.charSet = 1;
        screen.pitchAndFamily = 0x31;
        screen.faceName = "DejaVu Sans Mono";
        LOGFONT expected = screen;
        expected.height = c.printedHeight;
        expected.width = c.printedWidth;
        EXPECT_EQ(ScaleFontToPrinter(screen, c.screenDpi, c.printerDpi), expected);
    }
}
