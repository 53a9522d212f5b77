// Where a main window comes up on the screens there are now. A size and place kept from an
// earlier run (on a larger screen, on one further right, on one no longer attached) are
// fitted into the available area of the screen the window lands on, as desktop programs do,
// so that its title bar, its edges and its status bar are on that screen; a window that
// already fits keeps its place and size.
#pragma once

#include <QMargins>
#include <QRect>

#include <cstddef>
#include <vector>

class QWidget;

namespace platform {

// The index of the area the rectangle overlaps most; `fallback` when it overlaps none.
std::size_t areaFor(const QRect& rect, const std::vector<QRect>& areas, std::size_t fallback);

// The window's rectangle (without its frame) moved, and shrunk where it is larger, so that
// with the frame around it it lies inside the area.
QRect fitIntoArea(const QRect& window, const QMargins& frame, const QRect& area);

// Gives a top-level window its normal rectangle (without its frame) fitted into the available
// area of the screen it overlaps most (the primary screen when it overlaps none), then
// maximises it there when asked; the fitted rectangle is the one it returns to from maximised.
void restoreWindowPlacement(QWidget& window, const QRect& normal, bool maximised);

// Gives a top-level window that the window manager places the size, made smaller where it
// does not fit into the available area of the primary screen.
void fitWindowSize(QWidget& window, const QSize& size);

} // namespace platform
