// The fixed colours of the views, made to read on the palette they are shown on: a text colour
// chosen for white paper keeps the contrast it has there (up to what body text needs) on any
// background, a picture's colour (an icon's strokes, a mark) at least 3:1. On a white
// background both are the colours themselves; on a dark one they are lighter.
#pragma once

#include "platform/ColourContrast.h"

#include <QColor>
#include <QPalette>

namespace platform {

QColor readableText(const QColor& colour, const QColor& background);
// A picture that must keep its contrast on shades near the background (a button the style
// draws lighter or darker when checked or pressed) asks for more than 3:1.
QColor visiblePicture(const QColor& colour, const QColor& background, double contrast = kPictureContrast);

// Whether the palette's window colour is a dark one (white reads better on it than black).
bool isDarkPalette(const QPalette& palette);

} // namespace platform
