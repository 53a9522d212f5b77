// The editors of the property grid's value column: a line edit for texts, a spin box for
// numbers, a drop-down list (no typing) for choices, which takes a choice at once. An
// editor hands its value back only when it differs from the one shown.
#pragma once

#include <QStyledItemDelegate>

namespace brevik {

class PropertyGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Where the grid keeps a property's parts, in its value column.
    enum Role {
        EditorRole = Qt::UserRole + 1, // PropertyGrid::Editor as int
        OptionsRole,                   // QStringList of a choice
        OriginalRole,                  // the value the property was made with
        ItemDataRole,                  // the caller's number for the property
        NoteRole,                      // why the property is inactive or read-only
        InactiveRole,                  // bool: not a live setting
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace brevik
