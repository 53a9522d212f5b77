/*
 * Converts between the stored font description and QFont in both directions.
 */
#include "ide/settings/ui/LogFontConversion.h"

#include <cstdlib>

namespace ide {

QFont LogFontToQFont(const LOGFONT& lf)
{
    QFont font(QString::fromStdString(lf.faceName));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The size of the height field is used whatever its sign; a height of 0 keeps Qt's default
    // size.
    if (lf.height != 0)
        font.setPixelSize(std::abs(lf.height));
    // Weights of 600 and above become bold; all others become normal.
    font.setWeight(lf.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.italic != 0);
    font.setUnderline(lf.underline != 0);
    font.setStrikeOut(lf.strikeOut != 0);
    return font;
}

LOGFONT QFontToLogFont(const QFont& font, LOGFONT base)
{
    // The face name is cut to 31 characters.
    base.faceName = font.family().toStdString().substr(0, 31);
    // A font sized in points is converted at 96 pixels per inch and rounded: 10 pt gives 10 × 96 /
    // 72 + 0.5 = 13.83, stored as 13.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
    // The height is always stored as a negative value.
    base.height = -pixels;
    base.weight = font.bold() ? 700 : 400;
    base.italic = font.italic() ? 1 : 0;
    base.underline = font.underline() ? 1 : 0;
    base.strikeOut = font.strikeOut() ? 1 : 0;
    return base;
}

} // namespace ide
