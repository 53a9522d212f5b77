/*
 * Supplies the value column's editors and moves values between them and the model. createEditor
 * picks the editor from the cell's EditorRole, setEditorData fills it from the edit role, and
 * setModelData writes back only a value that differs from the shown one. A choice commits and
 * closes its editor as soon as an item is activated.
 */
#include "panel/ui/PropertyGridDelegate.h"

#include "panel/ui/PropertyGrid.h"
#include "platform/ui/WholeValueEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <climits>

namespace brevik {

namespace {

PropertyGrid::Editor EditorOf(const QModelIndex& index)
{
    // The index must carry the Editor stored as an int under EditorRole.
    return static_cast<PropertyGrid::Editor>(index.data(PropertyGridDelegate::EditorRole).toInt());
}

} // namespace

QWidget* PropertyGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Only a property's value column is edited; labels and groups are not.
    if (index.column() != 1 || !index.data(EditorRole).isValid())
        return nullptr;
    switch (EditorOf(index)) {
    case PropertyGrid::Editor::Number: {
        auto* spin = new QSpinBox(parent);
        // The full int range, so a stored number is shown without being clamped.
        spin->setRange(INT_MIN, INT_MAX);
        spin->setFrame(false);
        return spin;
    }
    case PropertyGrid::Editor::Choice: {
        auto* combo = new QComboBox(parent);
        combo->addItems(index.data(OptionsRole).toStringList());
        // A choice takes effect when it is made, as in a drop-down list of a property grid.
        auto* self = const_cast<PropertyGridDelegate*>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    case PropertyGrid::Editor::Text:
        // Text editors are made after the switch.
        break;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    platform::takeValuesOfAnyLength(edit);
    return edit;
}

void PropertyGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(value.toInt());
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(combo->findText(value.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(value.toString());
}

void PropertyGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QVariant value;
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        value = spin->value();
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        value = combo->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && edit->isModified())
        value = edit->text(); // only what the user typed replaces the value
    // An untouched line edit leaves value invalid; like an unchanged value, it writes nothing, so
    // the model records no edit.
    if (!value.isValid() || value == index.data(Qt::EditRole))
        return;
    model->setData(index, value, Qt::EditRole);
}

} // namespace brevik
