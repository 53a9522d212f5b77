// The 16 x 16 icons of the selection margin, one per mark in the order of MarginIconForFlags:
// execution, breakpoint, error, bookmarks 1-9, bookmark 0, unnamed bookmark, invalid
// breakpoint. Drawn once, shared by every view.
#pragma once

#include <QPixmap>

namespace ide {

const QPixmap& MarginIcon(int index);

} // namespace ide
