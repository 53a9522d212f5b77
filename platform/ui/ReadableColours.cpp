/*
 * Adapts QColor to the RGB contrast functions. The conversions keep red, green and blue only, so
 * results are opaque.
 */
#include "platform/ui/ReadableColours.h"

namespace platform {

namespace {

Rgb toRgb(const QColor& colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

QColor toQColor(Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

} // namespace

QColor readableText(const QColor& colour, const QColor& background)
{
    const Rgb rgb = toRgb(colour);
    // The contrast asked for is the one textContrastOf derives from the colour itself.
    return toQColor(readableOn(rgb, toRgb(background), textContrastOf(rgb)));
}

QColor visiblePicture(const QColor& colour, const QColor& background, double contrast)
{
    return toQColor(readableOn(toRgb(colour), toRgb(background), contrast));
}

bool isDarkPalette(const QPalette& palette)
{
    return isDark(toRgb(palette.color(QPalette::Window)));
}

} // namespace platform
