/*
 * Recolours an item's own text colour so it reads on the background actually painted under it.
 */
#include "platform/ui/ReadableItemDelegate.h"

#include "platform/ui/ReadableColours.h"

namespace platform {

void ReadableItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Items with no foreground colour of their own keep what the style set.
    if (!index.data(Qt::ForegroundRole).isValid())
        return;
    QColor background = option->palette.color((option->features & QStyleOptionViewItem::Alternate) ? QPalette::AlternateBase
                                                                                                   : QPalette::Base);
    // A solid brush from the item's background role is what gets painted, so it overrides the
    // palette's base or alternate colour.
    if (option->backgroundBrush.style() == Qt::SolidPattern)
        background = option->backgroundBrush.color();
    option->palette.setColor(QPalette::Text, readableText(option->palette.color(QPalette::Text), background));
}

} // namespace platform
