// Pictures drawn from the Breeze icon theme's own SVG files, read where the theme is installed
// whatever theme the desktop has picked (or none): each drawn at every size a menu, a toolbar
// or a large icon takes on screens of scale 1 and 2, so none is a smaller picture blown up,
// with a pale grey picture for the disabled state so that a button that cannot be used looks it.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace platform {

// The Breeze drawing of a freedesktop icon name ("document-save"), its glyphs (the parts the
// theme draws in its text colour) in `glyphs`, or in the theme's own colour when that is not
// valid; a null icon when the theme is not installed or has no such drawing.
QIcon themeIcon(const QString& name, const QColor& glyphs = QColor());

} // namespace platform
