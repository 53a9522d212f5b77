/*
 * A tree-shaped grid built on QTreeView. Item nodes, owned by their parents, hold each column's
 * text, control type, check state and color, and an invisible root_ stands for the top level. The
 * nested Model exposes the items by storing each Item pointer in its indexes, and every structural
 * or cell change goes through it (append, removeChildren, reset, cellChanged), so the view is told
 * with the matching begin/end pair or dataChanged. The Delegate paints cells, letting the virtual
 * DrawCell go first and then adding a check box or drop-down arrow. It also builds a line edit or
 * combo box as the editor and hands the result to OnEndEdit, while the mouse and key handlers pass
 * clicks, double-clicks and Return to the overridable OnCellClick, OnDoubleClick and OnEnter.
 */
#include "platform/ui/CSuperGridCtrl.h"

#include "platform/ui/ReadableItemDelegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <vector>

// Children are held by unique_ptr, so removing an item destroys its whole subtree; Item pointers
// handed out, and those kept in model indexes, are valid only while the item stays in the tree.
struct CSuperGridCtrl::Item {
    Item* parent = nullptr;
    // Must equal the item's position in parent->children, because index() and indexOf() build
    // indexes from it; every removal renumbers the rows behind it.
    int row = 0; // its place among its parent's children
    std::vector<QString> texts;
    // controls and checks hold one byte per column. A cell past a vector's end reads as its
    // default: kEdit, unchecked, an invalid color, empty text.
    std::vector<uint8_t> controls;
    std::vector<uint8_t> checks;
    std::vector<QColor> colors;
    intptr_t data = 0;
    // hasChildren reports such an item as expandable, so the view draws its expand arrow before
    // any child exists.
    bool childrenToCome = false; // expandable before it has children
    std::vector<std::unique_ptr<Item>> children;
    // The children by their own text (the first of equal ones), built on first look-up and
    // dropped when the children change otherwise than by appending.
    std::unique_ptr<QHash<QString, Item*>> byText;

    template <typename T>
    static T at(const std::vector<T>& cells, int column, T fallback)
    {
        // For example, with two texts, column 3 or column -1 gives the fallback.
        return column >= 0 && column < static_cast<int>(cells.size()) ? cells[column] : fallback;
    }
    template <typename T>
    static void put(std::vector<T>& cells, int column, T value)
    {
        if (column < 0)
            return;
        // Writing column 3 into an empty vector makes four cells; the first three hold default
        // values.
        if (column >= static_cast<int>(cells.size()))
            cells.resize(column + 1);
        cells[column] = std::move(value);
    }
    void renumberFrom(std::size_t first)
    {
        for (std::size_t i = first; i < children.size(); ++i)
            children[i]->row = static_cast<int>(i);
    }
};

// --- the model -----------------------------------------------------------------------------

class CSuperGridCtrl::Model : public QAbstractItemModel {
public:
    explicit Model(CSuperGridCtrl& grid) : QAbstractItemModel(&grid), grid(grid) {}

    Item* itemOf(const QModelIndex& index) const
    {
        // The invalid index stands for root_, so the top-level rows are the root's children.
        return index.isValid() ? static_cast<Item*>(index.internalPointer()) : grid.root_.get();
    }
    QModelIndex indexOf(Item* item, int column) const
    {
        // Null and root_ both map to the invalid index, which makes parent() of a top-level row
        // the invalid parent that Qt expects.
        if (!item || item == grid.root_.get())
            return {};
        return createIndex(item->row, column, item);
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        Item* p = itemOf(parent);
        // Bounds are checked against the parent's children and the column titles; a request out of
        // range gets an invalid index.
        if (row < 0 || row >= static_cast<int>(p->children.size()) || column < 0 || column >= columns.size())
            return {};
        return createIndex(row, column, p->children[row].get());
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        return indexOf(itemOf(child)->parent, 0);
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // Only column 0 carries children, so tree structure hangs off the first column alone.
        if (parent.column() > 0)
            return 0;
        return static_cast<int>(itemOf(parent)->children.size());
    }
    int columnCount(const QModelIndex&) const override { return static_cast<int>(columns.size()); }
    bool hasChildren(const QModelIndex& parent) const override
    {
        return rowCount(parent) > 0 || (parent.column() <= 0 && itemOf(parent)->childrenToCome);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        Item* item = itemOf(index);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // A check-box cell shows no text; drawControl paints its box.
            if (Item::at<uint8_t>(item->controls, index.column(), kEdit) == kCheckBox)
                return {};
            return Item::at<QString>(item->texts, index.column(), {});
        case Qt::ForegroundRole: {
            const QColor color = Item::at<QColor>(item->colors, index.column(), {});
            // An invalid color returns no value, so the view uses its palette's text color.
            return color.isValid() ? QVariant(color) : QVariant();
        }
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns.size())
            return columns[section];
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // CanEditCell is virtual, so a subclass decides per cell; by default every cell except a
        // check box is editable.
        if (grid.CanEditCell(itemOf(index), index.column()))
            flags |= Qt::ItemIsEditable;
        return flags;
    }
    void cellChanged(Item* item, int column)
    {
        const QModelIndex at = indexOf(item, column);
        emit dataChanged(at, at);
    }
    void setColumns(const QStringList& titles)
    {
        // Changing the columns resets the model, so the view drops all of its indexes.
        beginResetModel();
        columns = titles;
        endResetModel();
    }
    void reset(const std::function<void()>& change)
    {
        beginResetModel();
        // The change runs between begin and end, so the view never asks for items that are already
        // gone.
        change();
        endResetModel();
    }

    Item* append(Item* parent, const QStringList& texts)
    {
        // A new row is always appended at the end, and beginInsertRows runs before the child is
        // pushed, as Qt requires.
        const int row = static_cast<int>(parent->children.size());
        beginInsertRows(indexOf(parent, 0), row, row);
        auto item = std::make_unique<Item>();
        item->parent = parent;
        item->row = row;
        item->texts.assign(texts.begin(), texts.end());
        Item* added = item.get();
        parent->children.push_back(std::move(item));
        // An existing text index is updated, but only when no earlier child holds the same text,
        // which keeps "first of equal ones"; an index not yet built is left for FindChildItem to
        // build.
        if (parent->byText) {
            const QString own = texts.isEmpty() ? QString() : texts[0];
            if (!parent->byText->contains(own))
                parent->byText->insert(own, added);
        }
        endInsertRows();
        return added;
    }
    // Removes the children whose flag is set, each run of neighbours at once, last run first.
    void removeChildren(Item* parent, const std::vector<char>& drop)
    {
        const QModelIndex parentIndex = indexOf(parent, 0);
        // Worked example: with drop {0,1,1,0,1}, row 4 goes first and then rows 1-2. Working from
        // the end means removing a run never shifts the rows that drop still marks.
        int end = static_cast<int>(drop.size());
        bool removed = false;
        while (end > 0) {
            while (end > 0 && !drop[end - 1])
                --end;
            int first = end;
            while (first > 0 && drop[first - 1])
                --first;
            if (first == end)
                break;
            // Each run of neighbours is removed with a single begin/end pair, so a run of 1000
            // rows is one notification rather than 1000.
            beginRemoveRows(parentIndex, first, end - 1);
            parent->children.erase(parent->children.begin() + first, parent->children.begin() + end);
            // Rows after the run move up before the view hears of the end of the removal.
            parent->renumberFrom(first);
            endRemoveRows();
            removed = true;
            end = first;
        }
        if (removed)
            parent->byText.reset();
    }

    QStringList columns;

private:
    CSuperGridCtrl& grid;
};

// --- the delegate: drawing hooks and in-place editors -----------------------------------------

class CSuperGridCtrl::Delegate : public platform::ReadableItemDelegate {
public:
    explicit Delegate(CSuperGridCtrl& grid) : platform::ReadableItemDelegate(&grid), grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        Item* item = grid.ItemOf(index);
        // When DrawCell returns true it replaces the whole default painting, including the check
        // box or arrow.
        if (item && grid.DrawCell(painter, option, item, index.column()))
            return;
        platform::ReadableItemDelegate::paint(painter, option, index);
        if (item)
            grid.drawControl(painter, option, item, index.column());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        Item* item = grid.ItemOf(index);
        // Only drop-down cells get a combo; its choices and starting index come from what
        // ShowDropDownList last stored.
        if (item && grid.GetControlType(item, index.column()) == kDropDownList) {
            auto* combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("SuperGridDropDown"));
            combo->addItems(grid.dropChoices_);
            combo->setCurrentIndex(grid.dropCurrent_);
            // Choosing an item ends the edit with it.
            connect(combo, &QComboBox::activated, this, [this, combo](int) {
                // commitData and closeEditor are emitted through a non-const pointer because
                // createEditor is const. Emitting them makes the view call setModelData and then
                // close the combo, so one pick finishes the edit.
                auto* self = const_cast<Delegate*>(this);
                emit self->commitData(combo);
                emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
            });
            return combo;
        }
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("SuperGridEdit"));
        edit->setFrame(false);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Only a line edit is filled here; the combo took its starting index when it was built.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(index.data(Qt::EditRole).toString());
            edit->selectAll();
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        Item* item = grid.ItemOf(index);
        if (!item)
            return;
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        // The text is not written to the model here but goes through OnEndEdit, which a subclass
        // can override to check or transform it; by default it is stored with SetItemText.
        grid.OnEndEdit(item, index.column(), text);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The editor covers exactly the cell, and the line edit has no frame, so it sits flush
        // with the grid lines.
        editor->setGeometry(option.rect);
    }

private:
    CSuperGridCtrl& grid;
};

// --- the control ------------------------------------------------------------------------------

CSuperGridCtrl::CSuperGridCtrl(QWidget* parent)
    : QTreeView(parent), root_(std::make_unique<Item>()), model_(new Model(*this)), delegate_(new Delegate(*this))
{
    setModel(model_);
    setItemDelegate(delegate_);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the edit key (F2) opens editors on the view's own; clicks, double-clicks and Return go
    // through this class's handlers instead.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(true);
}

CSuperGridCtrl::~CSuperGridCtrl()
{
    // The view lets go of the model before the items go.
    setModel(nullptr);
}

void CSuperGridCtrl::InsertColumns(const QStringList& titles, const QList<int>& widths)
{
    model_->setColumns(titles);
    // Widths beyond the number of titles are ignored; columns without a width keep the view's
    // default.
    for (int i = 0; i < widths.size() && i < titles.size(); ++i)
        setColumnWidth(i, widths[i]);
}

int CSuperGridCtrl::GetColumnCount() const
{
    return static_cast<int>(model_->columns.size());
}

CSuperGridCtrl::Item* CSuperGridCtrl::InsertRootItem(const QStringList& texts)
{
    return model_->append(root_.get(), texts);
}

CSuperGridCtrl::Item* CSuperGridCtrl::InsertItem(Item* parent, const QStringList& texts)
{
    return model_->append(parent ? parent : root_.get(), texts);
}

void CSuperGridCtrl::DeleteItem(Item* item)
{
    if (!item || item == root_.get())
        return;
    Item* parent = item->parent;
    // Even a single deletion takes the shared removal path, so rows are renumbered and the text
    // index is dropped the same way.
    std::vector<char> drop(parent->children.size(), 0);
    drop[item->row] = 1;
    model_->removeChildren(parent, drop);
}

void CSuperGridCtrl::DeleteChildrenIf(Item* parent, const std::function<bool(Item*)>& drop)
{
    Item* p = parent ? parent : root_.get();
    std::vector<char> flags(p->children.size(), 0);
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = drop(p->children[i].get()) ? 1 : 0;
    model_->removeChildren(p, flags);
}

void CSuperGridCtrl::DeleteAllItems()
{
    // Clearing inside one model reset avoids notifying the view of the removals row by row.
    model_->reset([this] {
        root_->children.clear();
        root_->byText.reset();
    });
}

CSuperGridCtrl::Item* CSuperGridCtrl::GetParentItem(Item* item) const
{
    // A top-level item reports null, the same null the methods accept to mean the root.
    return item && item->parent != root_.get() ? item->parent : nullptr;
}

int CSuperGridCtrl::GetChildCount(Item* parent) const
{
    return static_cast<int>((parent ? parent : root_.get())->children.size());
}

CSuperGridCtrl::Item* CSuperGridCtrl::GetChildItem(Item* parent, int index) const
{
    Item* p = parent ? parent : root_.get();
    return index >= 0 && index < static_cast<int>(p->children.size()) ? p->children[index].get() : nullptr;
}

CSuperGridCtrl::Item* CSuperGridCtrl::FindChildItem(Item* parent, const QString& text) const
{
    Item* p = parent ? parent : root_.get();
    // The text index is built on the first look-up; appends keep it current, and any other change
    // to the children drops it.
    if (!p->byText) {
        p->byText = std::make_unique<QHash<QString, Item*>>();
        p->byText->reserve(static_cast<qsizetype>(p->children.size()));
        for (const auto& child : p->children) {
            const QString own = Item::at<QString>(child->texts, 0, {});
            if (!p->byText->contains(own))
                p->byText->insert(own, child.get());
        }
    }
    // Among children with equal text, the first one is found; no match gives null.
    return p->byText->value(text, nullptr);
}

QString CSuperGridCtrl::GetItemText(Item* item, int column) const
{
    return item ? Item::at<QString>(item->texts, column, {}) : QString();
}

void CSuperGridCtrl::SetItemText(Item* item, int column, const QString& text)
{
    // An unchanged text returns early, so the view gets no needless dataChanged.
    if (!item || Item::at<QString>(item->texts, column, {}) == text)
        return;
    Item::put(item->texts, column, text);
    // Column 0's text is the key for FindChildItem, so the parent's index must be rebuilt.
    if (column == 0)
        item->parent->byText.reset();
    model_->cellChanged(item, column);
}

intptr_t CSuperGridCtrl::GetItemData(Item* item) const
{
    return item ? item->data : 0;
}

void CSuperGridCtrl::SetItemData(Item* item, intptr_t data)
{
    if (item)
        item->data = data;
}

void CSuperGridCtrl::SetChildrenToCome(Item* item, bool toCome)
{
    if (!item || item->childrenToCome == toCome)
        return;
    item->childrenToCome = toCome;
    // Column 0 is reported as changed, so the view repaints the row that carries the arrow.
    model_->cellChanged(item, 0);
}

CSuperGridCtrl::ControlType CSuperGridCtrl::GetControlType(Item* item, int column) const
{
    return item ? static_cast<ControlType>(Item::at<uint8_t>(item->controls, column, kEdit)) : kEdit;
}

void CSuperGridCtrl::SetControlType(Item* item, int column, ControlType type)
{
    if (!item)
        return;
    // Switching a cell to kCheckBox also hides its text, because data() returns nothing for it,
    // and makes it non-editable through CanEditCell.
    Item::put<uint8_t>(item->controls, column, static_cast<uint8_t>(type));
    model_->cellChanged(item, column);
}

bool CSuperGridCtrl::GetCheck(Item* item, int column) const
{
    return item && Item::at<uint8_t>(item->checks, column, 0) != 0;
}

void CSuperGridCtrl::SetCheck(Item* item, int column, bool checked)
{
    if (!item || GetCheck(item, column) == checked)
        return;
    Item::put<uint8_t>(item->checks, column, checked ? 1 : 0);
    model_->cellChanged(item, column);
}

void CSuperGridCtrl::SetItemColor(Item* item, int column, const QColor& color)
{
    if (!item || Item::at<QColor>(item->colors, column, {}) == color)
        return;
    Item::put(item->colors, column, color);
    model_->cellChanged(item, column);
}

QColor CSuperGridCtrl::GetItemColor(Item* item, int column) const
{
    return item ? Item::at<QColor>(item->colors, column, {}) : QColor();
}

void CSuperGridCtrl::Expand(Item* item)
{
    expand(IndexOf(item, 0));
}

void CSuperGridCtrl::Collapse(Item* item)
{
    collapse(IndexOf(item, 0));
}

bool CSuperGridCtrl::IsExpanded(Item* item) const
{
    return isExpanded(IndexOf(item, 0));
}

CSuperGridCtrl::Item* CSuperGridCtrl::GetSelectedItem() const
{
    const QModelIndex current = currentIndex();
    // Any column of the current row gives the same item.
    return current.isValid() ? ItemOf(current) : nullptr;
}

void CSuperGridCtrl::SelectItem(Item* item, int column)
{
    const QModelIndex at = IndexOf(item, column);
    // An invalid index, from null or the root, clears the current cell; scrolling happens only for
    // a real cell.
    setCurrentIndex(at);
    if (at.isValid())
        scrollTo(at);
}

int CSuperGridCtrl::GetCurrentColumn() const
{
    return currentIndex().column();
}

bool CSuperGridCtrl::EditCell(Item* item, int column)
{
    const QModelIndex at = IndexOf(item, column);
    if (!at.isValid() || !CanEditCell(item, column))
        return false;
    setCurrentIndex(at);
    scrollTo(at);
    // AllEditTriggers lets this call open an editor even though the view's own triggers allow only
    // the edit key; false means the view opened none.
    return edit(at, QAbstractItemView::AllEditTriggers, nullptr);
}

bool CSuperGridCtrl::ShowDropDownList(Item* item, int column, const QStringList& choices, int current)
{
    if (GetControlType(item, column) != kDropDownList)
        return false;
    dropChoices_ = choices;
    // An index outside the choices becomes -1, so the combo starts with nothing chosen.
    dropCurrent_ = current >= 0 && current < choices.size() ? current : -1;
    if (!EditCell(item, column))
        return false;
    // EditCell has just made this cell current and opened its editor, so GetEditor finds the
    // combo, and the list pops open at once.
    if (auto* combo = qobject_cast<QComboBox*>(GetEditor()))
        combo->showPopup();
    return true;
}

QWidget* CSuperGridCtrl::GetEditor() const
{
    const QModelIndex current = currentIndex();
    // indexWidget returns the editor open at the current cell, if there is one.
    return current.isValid() ? indexWidget(current) : nullptr;
}

QRect CSuperGridCtrl::GetCellRect(Item* item, int column) const
{
    return visualRect(IndexOf(item, column));
}

QModelIndex CSuperGridCtrl::IndexOf(Item* item, int column) const
{
    return model_->indexOf(item, column);
}

CSuperGridCtrl::Item* CSuperGridCtrl::ItemOf(const QModelIndex& index) const
{
    // Indexes from another model give null, so their internal pointer is never read as an Item.
    return index.isValid() && index.model() == model_ ? static_cast<Item*>(index.internalPointer()) : nullptr;
}

bool CSuperGridCtrl::OnCellClick(Item* item, int column)
{
    if (GetControlType(item, column) != kCheckBox)
        return false;
    // The check flips, and the new state is reported as "1" or "0" through OnEndEdit, the same
    // path a finished text edit takes.
    const bool checked = !GetCheck(item, column);
    SetCheck(item, column, checked);
    OnEndEdit(item, column, checked ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

bool CSuperGridCtrl::OnEnter(Item* item, int column)
{
    // Returning false for an empty cell lets keyPressEvent hand the key on to QTreeView.
    if (!item || GetItemText(item, column).isEmpty())
        return false;
    return EditCell(item, column);
}

bool CSuperGridCtrl::DrawCell(QPainter*, const QStyleOptionViewItem&, Item*, int)
{
    return false;
}

bool CSuperGridCtrl::CanEditCell(Item* item, int column) const
{
    // Check-box cells change by clicking, not through an editor.
    return GetControlType(item, column) != kCheckBox;
}

void CSuperGridCtrl::OnEndEdit(Item* item, int column, const QString& text)
{
    SetItemText(item, column, text);
}

void CSuperGridCtrl::OnDoubleClick(Item* item, int column)
{
    EditCell(item, column);
}

void CSuperGridCtrl::drawControl(QPainter* painter, const QStyleOptionViewItem& option, Item* item, int column) const
{
    const ControlType type = GetControlType(item, column);
    if (type == kCheckBox) {
        QStyleOptionButton box;
        box.rect = option.rect;
        box.state = QStyle::State_Enabled | (GetCheck(item, column) ? QStyle::State_On : QStyle::State_Off);
        const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        // The box is placed 2 pixels from the cell's left edge and centred vertically, sized to
        // the style's indicator width; this replaces the cell-sized rect set above.
        box.rect = QRect(option.rect.left() + 2, option.rect.center().y() - side / 2, side, side);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
    } else if (type == kDropDownList) {
        const int side = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        QStyleOption arrow;
        // The arrow fills a strip as wide as a scroll bar at the cell's right edge, over the full
        // cell height.
        arrow.rect = QRect(option.rect.right() - side + 1, option.rect.top(), side, option.rect.height());
        arrow.state = QStyle::State_Enabled;
        arrow.palette = option.palette;
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
    }
}

void CSuperGridCtrl::keyPressEvent(QKeyEvent* event)
{
    // While an editor is open, Return stays with the editor and the view, so it can finish the
    // edit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        const QModelIndex current = currentIndex();
        if (Item* item = ItemOf(current); item && OnEnter(item, current.column())) {
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void CSuperGridCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // The cell is found before the base handler runs, since that handler may change the current
    // state.
    const QModelIndex at = indexAt(event->position().toPoint());
    QTreeView::mouseReleaseEvent(event);
    // A release that left the view editing, or one from any button but the left, is not treated as
    // a cell click.
    if (event->button() != Qt::LeftButton || !at.isValid() || state() == EditingState)
        return;
    // A click on the expand arrow of the first column is no click on the cell.
    if (at.column() == 0) {
        const QRect cell = visualRect(at);
        // Left of the cell's rect in column 0 lie the indentation and the branch arrow.
        if (event->position().x() < cell.left())
            return;
    }
    if (Item* item = ItemOf(at))
        OnCellClick(item, at.column());
}

void CSuperGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (Item* item = ItemOf(at); item && event->button() == Qt::LeftButton) {
        // The base handler is skipped for a row, so a double-click on an item neither expands nor
        // collapses it; the current cell is set first, so that EditCell works on the clicked cell.
        setCurrentIndex(at);
        OnDoubleClick(item, at.column());
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}
