// The pictures of the main frame's commands: drawings of the Breeze icon theme, read from the
// theme's own files where it is installed (whatever theme the desktop has picked, or none),
// each drawn in the colour of its kind of command, made light enough or dark enough to stand
// out from the application palette's toolbar colour, with a faint grey picture for the
// disabled state so that a button that cannot be used looks it.
#pragma once

#include <QIcon>
#include <QList>
#include <QStyle>

class QAction;

namespace ide {

// The Breeze drawing of a freedesktop icon name ("document-save"), coloured for the palette
// in force when it is made; the style's standard picture (fallback) when the theme has no such
// drawing or is not installed, and a null icon when there is neither.
QIcon CommandIcon(const char* name, QStyle::StandardPixmap fallback = QStyle::SP_CustomBase);

// Gives the action that picture, and keeps on it what the picture is made from, so that it can
// be drawn again for another palette.
void SetCommandIcon(QAction* action, const char* name, QStyle::StandardPixmap fallback = QStyle::SP_CustomBase);
// Draws the pictures SetCommandIcon gave again, for the palette in force now (the desktop's
// colour scheme changed); the other actions are left as they are.
void RecolourCommandIcons(const QList<QAction*>& actions);

} // namespace ide
