// The item delegate of a list or tree whose items may have a text colour of their own (a
// changed value in red): that colour is drawn readable on the row's background, whatever the
// palette, as the view's own text colour is.
#pragma once

#include <QStyledItemDelegate>

namespace platform {

class ReadableItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace platform
