// Pictures drawn from the Breeze icon theme's own SVG files, read where the theme is installed
// whatever theme the desktop has picked (or none): each drawn at every size a menu, a toolbar
// or a large icon takes on screens of scale 1 and 2, so none is a smaller picture blown up,
// standing out from the palette it is shown on, light or dark, with a faint grey picture near
// the palette's window colour for the disabled state so that a button that cannot be used
// looks it.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QString>

namespace platform {

// What becomes of the theme's coloured marks (a breakpoint's red dot, a step's blue arrow).
enum class ThemeMarks {
    AsDrawn,     // kept: the full-colour pictures, whose colours are their own
    StandingOut, // moved as the glyphs are: the one-colour pictures of commands
};

// The Breeze drawing of a freedesktop icon name ("document-save") for a toolbar or window of
// the palette. Its glyphs (the parts the theme draws in its text colour) are in `glyphs`, or in
// the theme's own text colour when that is not valid, moved as little as makes them stand out
// from the palette's window and button colours (3:1 with some to spare, for a checked or
// pressed button the style draws a shade off). A null icon when the theme is not installed or
// has no such drawing.
QIcon themeIcon(const QString& name, const QPalette& palette, const QColor& glyphs = QColor(),
                ThemeMarks marks = ThemeMarks::AsDrawn);

} // namespace platform
