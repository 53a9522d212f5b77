/*
 * Rescales a font's height and width from screen resolution to printer resolution, with rounding.
 */
#include "ide/editor/ui/PrintFont.h"

#include <cmath>

namespace ide {

namespace {

// value * numerator / denominator, rounded to the nearest whole number.
int Scale(int value, long long numerator, long long denominator)
{
    // A zero or negative resolution leaves the value unscaled instead of dividing by it.
    if (denominator <= 0)
        return value;
    return static_cast<int>(std::llround(static_cast<double>(value) * static_cast<double>(numerator) /
                                         static_cast<double>(denominator)));
}

} // namespace

LOGFONT ScaleFontToPrinter(const LOGFONT& screenFont, int screenDpi, int printerDpi)
{
    LOGFONT font = screenFont;
    // Worked example at 96 to 600 dpi: a height of -16 becomes -100, and a height of 16 becomes 16
    // * 600 / 192 = 50.
    font.height = Scale(font.height, printerDpi, font.height < 0 ? screenDpi : 2LL * screenDpi);
    font.width = Scale(font.width, printerDpi, 2LL * screenDpi);
    return font;
}

} // namespace ide
