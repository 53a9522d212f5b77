// The pictures of the main frame's commands: drawings of the Breeze icon theme, read from the
// theme's own files where it is installed (whatever theme the desktop has picked, or none),
// each drawn in the colour of its kind of command, with a pale grey picture for the disabled
// state so that a button that cannot be used looks it.
#pragma once

#include <QIcon>
#include <QStyle>

namespace ide {

// The Breeze drawing of a freedesktop icon name ("document-save"), coloured; the style's
// standard picture (fallback) when the theme has no such drawing or is not installed, and a
// null icon when there is neither.
QIcon CommandIcon(const char* name, QStyle::StandardPixmap fallback = QStyle::SP_CustomBase);

} // namespace ide
