/*
 * A two-column tree of labels and values, with a description pane under it. Top-level items are
 * groups and their children are properties. Each property keeps on its value column the editor
 * kind, choices, original value, item data, note and inactive flag, which the delegate and the
 * accessors read back. A property counts as modified, and is drawn bold, while its value differs
 * from the original. Only user edits emit propertyChanged: building and styling run under a signal
 * blocker, and setValue raises settingValue_ around its write.
 */
#include "panel/ui/PropertyGrid.h"

#include "panel/ui/PropertyGridDelegate.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevik {

namespace {

constexpr int kLabelColumn = 0;
constexpr int kValueColumn = 1;

// Groups are top-level items, so having a parent is what marks a property; a null item is not a
// property.
bool IsProperty(const QTreeWidgetItem* item)
{
    return item && item->parent() != nullptr;
}

} // namespace

PropertyGrid::PropertyGrid(QWidget* parent)
    : QWidget(parent), tree_(new QTreeWidget(this)), description_(new QLabel(this))
{
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({tr("Property"), tr("Value")});
    // The header stays so that the label column can be widened by dragging its edge.
    tree_->header()->setSectionResizeMode(kLabelColumn, QHeaderView::Interactive);
    tree_->header()->setSectionsMovable(false);
    tree_->setRootIsDecorated(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Through the view, only keys start editing; mouse clicks are handled by the event filter.
    tree_->setEditTriggers(QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    tree_->setItemDelegate(new PropertyGridDelegate(tree_));
    tree_->header()->setStretchLastSection(true);

    description_->setWordWrap(true);
    description_->setTextFormat(Qt::RichText);
    description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    description_->setFrameShape(QFrame::StyledPanel);
    // This leaves room for three lines of description plus a small margin.
    description_->setMinimumHeight(description_->fontMetrics().lineSpacing() * 3 + 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_, 1);
    layout->addWidget(description_);

    connect(tree_, &QTreeWidget::itemChanged, this, &PropertyGrid::onItemChanged);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Keys and F2 edit the value, whichever column was clicked.
        if (IsProperty(current) && tree_->currentColumn() != kValueColumn)
            tree_->setCurrentItem(current, kValueColumn);
        showDescription(current);
    });
    // Clicks are the grid's own: the view's handling would try to edit the clicked column,
    // which has no editor when it is the label, and an editor it already opens.
    tree_->viewport()->installEventFilter(this);
}

bool PropertyGrid::eventFilter(QObject* watched, QEvent* event)
{
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    // Only presses and double clicks on the viewport are examined; every other event passes on
    // unchanged.
    if (watched == tree_->viewport() && (doubleClick || event->type() == QEvent::MouseButtonPress)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        QTreeWidgetItem* item = tree_->itemAt(at);
        // A click on a value edits it at once, as in a property grid; a double click on the label too.
        if (mouse->button() == Qt::LeftButton && IsProperty(item) && (item->flags() & Qt::ItemIsEditable) &&
            (doubleClick || tree_->columnAt(at.x()) == kValueColumn)) {
            // A click handled here never reaches the view. Right clicks, and clicks on groups or
            // read-only properties, pass through.
            editValue(item);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QTreeWidgetItem* PropertyGrid::addGroup(const QString& name)
{
    auto* group = new QTreeWidgetItem(tree_, {name});
    // A group is only enabled, so it can be neither selected nor edited, and it spans both columns
    // as a heading.
    group->setFlags(Qt::ItemIsEnabled);
    group->setFirstColumnSpanned(true);
    QFont bold = group->font(kLabelColumn);
    bold.setBold(true);
    group->setFont(kLabelColumn, bold);
    group->setExpanded(true);
    return group;
}

QTreeWidgetItem* PropertyGrid::addProperty(QTreeWidgetItem* group, const QString& label, const QString& description,
                                           const QVariant& value, Editor editor, const QStringList& options,
                                           int itemData)
{
    // Signals are blocked so that filling the item does not emit itemChanged and mark it modified.
    const QSignalBlocker quiet(tree_);
    auto* property = new QTreeWidgetItem(group, {label});
    property->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    property->setToolTip(kLabelColumn, label);
    // The description is kept on the label column's UserRole, where showDescription reads it.
    property->setData(kLabelColumn, Qt::UserRole, description);
    QStringList choices = options;
    // A current value missing from the choices is put first so the editor can show it; for
    // example, options {"yes","no"} with value "auto" give {"auto","yes","no"}.
    if (editor == Editor::Choice && !choices.contains(value.toString()))
        choices.prepend(value.toString());
    property->setData(kValueColumn, PropertyGridDelegate::EditorRole, static_cast<int>(editor));
    property->setData(kValueColumn, PropertyGridDelegate::OptionsRole, choices);
    // The original and the current value start out equal, so a new property is not modified.
    property->setData(kValueColumn, PropertyGridDelegate::OriginalRole, value);
    property->setData(kValueColumn, PropertyGridDelegate::ItemDataRole, itemData);
    property->setData(kValueColumn, Qt::EditRole, value);
    return property;
}

QList<QTreeWidgetItem*> PropertyGrid::groups() const
{
    QList<QTreeWidgetItem*> list;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        list.append(tree_->topLevelItem(i));
    return list;
}

QList<QTreeWidgetItem*> PropertyGrid::properties(const QTreeWidgetItem* group) const
{
    QList<QTreeWidgetItem*> list;
    for (int i = 0; i < group->childCount(); ++i)
        list.append(group->child(i));
    return list;
}

QTreeWidgetItem* PropertyGrid::findProperty(const QString& label) const
{
    // Returns the first property with exactly that label, searching the groups in order, or null
    // when none matches.
    for (QTreeWidgetItem* group : groups())
        for (QTreeWidgetItem* property : properties(group))
            if (property->text(kLabelColumn) == label)
                return property;
    return nullptr;
}

void PropertyGrid::setPropertyNote(QTreeWidgetItem* property, const QString& note, bool inactive, bool readOnly)
{
    const QSignalBlocker quiet(tree_);
    property->setData(kValueColumn, PropertyGridDelegate::NoteRole, note);
    property->setData(kValueColumn, PropertyGridDelegate::InactiveRole, inactive);
    // This call only adds flags and styling and never removes them, so a later call with false
    // leaves the property read-only or greyed.
    if (readOnly)
        property->setFlags(property->flags() & ~Qt::ItemIsEditable);
    // An inactive property is greyed and italic in both columns; a read-only one is greyed in the
    // value column only.
    const QBrush grey = tree_->palette().brush(QPalette::Disabled, QPalette::Text);
    for (int column : {kLabelColumn, kValueColumn}) {
        if (inactive || (readOnly && column == kValueColumn))
            property->setForeground(column, grey);
        if (inactive) {
            QFont font = property->font(column);
            font.setItalic(true);
            property->setFont(column, font);
        }
    }
}

bool PropertyGrid::isInactive(const QTreeWidgetItem* property)
{
    return property->data(kValueColumn, PropertyGridDelegate::InactiveRole).toBool();
}

QVariant PropertyGrid::value(const QTreeWidgetItem* property)
{
    return property->data(kValueColumn, Qt::EditRole);
}

int PropertyGrid::itemData(const QTreeWidgetItem* property)
{
    return property->data(kValueColumn, PropertyGridDelegate::ItemDataRole).toInt();
}

bool PropertyGrid::isModified(const QTreeWidgetItem* property)
{
    return value(property) != property->data(kValueColumn, PropertyGridDelegate::OriginalRole);
}

void PropertyGrid::setValue(QTreeWidgetItem* property, const QVariant& value)
{
    // itemChanged fires synchronously inside setData. The flag makes onItemChanged ignore it, so a
    // value set by code emits no propertyChanged, while markModified still updates the bold.
    settingValue_ = true;
    property->setData(kValueColumn, Qt::EditRole, value);
    settingValue_ = false;
    markModified(property);
}

void PropertyGrid::editValue(QTreeWidgetItem* property)
{
    tree_->setCurrentItem(property, kValueColumn);
    tree_->editItem(property, kValueColumn);
}

void PropertyGrid::commitEditor()
{
    // An open editor has the focus inside the tree; closing it through its delegate keeps
    // what it holds.
    QWidget* focus = tree_->focusWidget();
    // There is nothing to commit unless a visible editor inside the tree holds the focus.
    if (!focus || focus == tree_ || focus->isHidden() || !tree_->isAncestorOf(focus))
        return;
    // commitData writes the editor's contents into the item first, and closeEditor then removes
    // the editor.
    emit tree_->itemDelegate()->commitData(focus);
    emit tree_->itemDelegate()->closeEditor(focus);
}

void PropertyGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The widths are set only once, at the first show, when the viewport has its real width.
    if (widthsSet_)
        return;
    widthsSet_ = true;
    // label = share * value and label + value = the whole width, unless a label needs more.
    const int width = tree_->viewport()->width();
    int needed = 0;
    for (QTreeWidgetItem* group : groups())
        for (QTreeWidgetItem* property : properties(group))
            needed = std::max(needed, QFontMetrics(property->font(kLabelColumn)).horizontalAdvance(property->text(kLabelColumn)));
    needed += 2 * tree_->indentation() + tree_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) * 2 + 8;
    // With labelShare_ 60 and a 480-pixel viewport, the label column is kept between 480*60/160 =
    // 180 and 320. A longest label needing 250 gets 250, and one needing 100 gets 180.
    tree_->setColumnWidth(kLabelColumn, std::clamp(needed, width * labelShare_ / (100 + labelShare_), width * 2 / 3));
}

void PropertyGrid::onItemChanged(QTreeWidgetItem* item, int column)
{
    if (column != kValueColumn || !IsProperty(item) || settingValue_)
        return;
    markModified(item);
    emit propertyChanged(item);
}

void PropertyGrid::markModified(QTreeWidgetItem* property)
{
    // setFont also emits itemChanged; with signals blocked, it cannot loop back into
    // onItemChanged.
    const QSignalBlocker quiet(tree_);
    QFont font = property->font(kValueColumn);
    // Both columns take the value column's font, made bold while the value is modified, so the
    // label shows the change too.
    font.setBold(isModified(property));
    property->setFont(kLabelColumn, font);
    property->setFont(kValueColumn, font);
}

void PropertyGrid::showDescription(QTreeWidgetItem* current)
{
    if (!IsProperty(current)) {
        description_->clear();
        return;
    }
    // The pane shows rich text, so the label, description and note are each HTML-escaped before
    // they go into the markup.
    QString text = QStringLiteral("<b>%1</b><br>%2")
                       .arg(current->text(kLabelColumn).toHtmlEscaped(),
                            current->data(kLabelColumn, Qt::UserRole).toString().toHtmlEscaped());
    const QString note = current->data(kValueColumn, PropertyGridDelegate::NoteRole).toString();
    if (!note.isEmpty())
        text += QStringLiteral("<br><i>%1</i>").arg(note.toHtmlEscaped());
    description_->setText(text);
}

} // namespace brevik
