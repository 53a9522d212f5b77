#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// The part of the window manager's frame that must be on the screen too: the title bar above
// the window, with its buttons. The window manager tells its frame only once the window is
// shown; until then the style's title bar height stands for it. (Borders of a few pixels
// may lie over the screen's edge: nothing is reached there.)
QMargins frameOf(const QWidget& window)
{
    return QMargins(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

// One axis: the start and length of the window inside the length the area leaves it.
std::pair<int, int> fitAxis(int start, int length, int areaStart, int room)
{
    length = std::clamp(length, 1, std::max(room, 1));
    start = std::clamp(start, areaStart, areaStart + std::max(room, 1) - length);
    return {start, length};
}

} // namespace

std::size_t areaFor(const QRect& rect, const std::vector<QRect>& areas, std::size_t fallback)
{
    std::size_t best = fallback;
    long long bestOverlap = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const QRect overlap = rect.intersected(areas[i]);
        const long long size = overlap.isEmpty() ? 0 : static_cast<long long>(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            best = i;
            bestOverlap = size;
        }
    }
    return best;
}

QRect fitIntoArea(const QRect& window, const QMargins& frame, const QRect& area)
{
    const QRect inner = area.marginsRemoved(frame);
    const auto [x, width] = fitAxis(window.x(), window.width(), inner.x(), inner.width());
    const auto [y, height] = fitAxis(window.y(), window.height(), inner.y(), inner.height());
    return QRect(x, y, width, height);
}

void restoreWindowPlacement(QWidget& window, const QRect& normal, bool maximised)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.setGeometry(normal);
    } else {
        std::vector<QRect> areas;
        for (QScreen* s : screens)
            areas.push_back(s->geometry());
        const std::size_t primary = static_cast<std::size_t>(screens.indexOf(screen));
        screen = screens.at(static_cast<qsizetype>(areaFor(normal, areas, primary)));
        window.setGeometry(fitIntoArea(normal, frameOf(window), screen->availableGeometry()));
    }
    window.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
}

void fitWindowSize(QWidget& window, const QSize& size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(size);
        return;
    }
    const QRect area = screen->availableGeometry();
    window.resize(fitIntoArea(QRect(area.topLeft(), size), frameOf(window), area).size());
}

} // namespace platform
