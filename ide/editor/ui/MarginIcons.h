// The 16 x 16 icons of the selection margin, one per mark in the order of MarginIconForFlags:
// execution, breakpoint, error, bookmarks 1-9, bookmark 0, unnamed bookmark, invalid
// breakpoint, drawn to stand out from the margin's colour. Drawn once for each colour, shared
// by every view.
#pragma once

#include <QColor>
#include <QPixmap>

namespace ide {

const QPixmap& MarginIcon(int index, const QColor& margin);

} // namespace ide
