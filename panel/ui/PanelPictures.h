// Brevik's pictures (toolbar buttons, section icons): the Breeze icon theme's drawings, drawn
// for screens of scale 1 and 2 alike, their glyphs in the text colour of the widget that shows
// them so that they stand out on a light palette and a dark one; the style's own picture
// where the theme is not installed.
#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

namespace brevik {

// The drawing of a freedesktop icon name ("document-open") for the widget; a null icon when
// the theme has none.
QIcon PanelPicture(const QWidget& widget, const char* name);
// The same, or the style's picture `fallback` when the theme has none.
QIcon PanelPicture(const QWidget& widget, const char* name, QStyle::StandardPixmap fallback);

} // namespace brevik
