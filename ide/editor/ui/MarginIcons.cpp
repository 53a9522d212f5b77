#include "ide/editor/ui/MarginIcons.h"

#include "ide/editor/ui/LineMarks.h"
#include "platform/ui/ReadableColours.h"

#include <QPainter>
#include <QPolygon>

#include <array>
#include <map>

namespace ide {

namespace {

using Icons = std::array<QPixmap, MARGIN_ICON_COUNT>;

// The pen and brush of a shape: its outline and fill as they are where the outline stands out
// from the margin (a light margin); on a margin it does not stand out from (a dark one), both
// are moved until they do, so the shape shows whatever the palette.
void SetShapeColours(QPainter& p, const QColor& margin, const QColor& outline, const QColor& fill)
{
    const bool outlineShows = platform::visiblePicture(outline, margin) == outline;
    p.setPen(outlineShows ? outline : platform::visiblePicture(outline, margin));
    p.setBrush(outlineShows ? fill : platform::visiblePicture(fill, margin));
}

QPixmap DrawIcon(int index, const QColor& margin)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == 0) { // execution: a yellow arrow
        SetShapeColours(p, margin, Qt::black, QColor(255, 255, 0));
        p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(8, 5), QPoint(8, 1), QPoint(14, 8), QPoint(8, 15), QPoint(8, 11),
                                QPoint(2, 11)}));
    } else if (index == 1 || index == MARGIN_ICON_COUNT - 1) { // breakpoint, invalid breakpoint
        SetShapeColours(p, margin, QColor(128, 0, 0), index == 1 ? QColor(255, 0, 0) : QColor(128, 128, 0));
        p.drawEllipse(QRect(2, 2, 12, 12));
    } else if (index == 2) { // error: a red cross, all of it on the margin
        p.setPen(QPen(platform::visiblePicture(QColor(255, 0, 0), margin), 3));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
    } else { // bookmarks: numbered ones show their digit, on the bookmark's own fill
        const QColor navy(0, 0, 128);
        SetShapeColours(p, margin, navy, QColor(0, 255, 255));
        p.drawRoundedRect(QRect(1, 1, 14, 14), 3, 3);
        p.setPen(navy);
        if (index <= 12) {
            int digit = index == 12 ? 0 : index - 2;
            QFont f = p.font();
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QString::number(digit));
        }
    }
    return pm;
}

} // namespace

const QPixmap& MarginIcon(int index, const QColor& margin)
{
    // A desktop has a palette or two: the icons of each margin colour are drawn once.
    static std::map<QRgb, Icons> drawn;
    auto [found, added] = drawn.try_emplace(margin.rgb());
    if (added)
        for (int i = 0; i < MARGIN_ICON_COUNT; ++i)
            found->second[static_cast<size_t>(i)] = DrawIcon(i, margin);
    return found->second[static_cast<size_t>(index)];
}

} // namespace ide
