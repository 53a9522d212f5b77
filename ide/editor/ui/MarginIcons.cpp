#include "ide/editor/ui/MarginIcons.h"

#include "ide/editor/ui/LineMarks.h"

#include <QPainter>
#include <QPolygon>

#include <array>

namespace ide {

namespace {

QPixmap DrawIcon(int index)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == 0) { // execution: a yellow arrow
        p.setBrush(QColor(255, 255, 0));
        p.setPen(Qt::black);
        p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(8, 5), QPoint(8, 1), QPoint(14, 8), QPoint(8, 15), QPoint(8, 11),
                                QPoint(2, 11)}));
    } else if (index == 1 || index == MARGIN_ICON_COUNT - 1) { // breakpoint, invalid breakpoint
        p.setPen(QColor(128, 0, 0));
        p.setBrush(index == 1 ? QColor(255, 0, 0) : QColor(128, 128, 0));
        p.drawEllipse(QRect(2, 2, 12, 12));
    } else if (index == 2) { // error: a red cross
        p.setPen(QPen(QColor(255, 0, 0), 3));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
    } else { // bookmarks: numbered ones show their digit
        p.setPen(QColor(0, 0, 128));
        p.setBrush(QColor(0, 255, 255));
        p.drawRoundedRect(QRect(1, 1, 14, 14), 3, 3);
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

const QPixmap& MarginIcon(int index)
{
    static const std::array<QPixmap, MARGIN_ICON_COUNT> icons = [] {
        std::array<QPixmap, MARGIN_ICON_COUNT> all;
        for (int i = 0; i < MARGIN_ICON_COUNT; ++i)
            all[static_cast<size_t>(i)] = DrawIcon(i);
        return all;
    }();
    return icons[static_cast<size_t>(index)];
}

} // namespace ide
