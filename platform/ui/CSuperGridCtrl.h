// A tree-grid control: rows with a text per column, rows under rows that expand and
// collapse, a number of data per row, and cells edited in place with a line edit, a
// drop-down list or a check box. The windows that use it derive from it and fill in the
// hooks: a click on a cell, Enter, drawing a cell, which cells may be edited, and the end of
// an in-place edit (the text the user left; the cell itself keeps its text unless the hook
// sets it). Items live in the control and are reached by handle; rows know their place in
// their parent, so large lists insert, find and remove children in linear time.
#pragma once

#include <QColor>
#include <QStringList>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <memory>

class QStyleOptionViewItem;

class CSuperGridCtrl : public QTreeView {
    Q_OBJECT
public:
    enum ControlType { kEdit = 0, kDropDownList = 1, kCheckBox = 2 };
    struct Item; // owned by the control; handles stay valid until the item is deleted

    explicit CSuperGridCtrl(QWidget* parent = nullptr);
    ~CSuperGridCtrl() override;

    void InsertColumns(const QStringList& titles, const QList<int>& widths);
    int GetColumnCount() const;

    // Appends an item with the texts of its columns (the first is the item's own text).
    Item* InsertRootItem(const QStringList& texts);
    Item* InsertItem(Item* parent, const QStringList& texts);
    void DeleteItem(Item* item);
    // Deletes, in one pass, the children of parent (null: the roots) that drop picks.
    void DeleteChildrenIf(Item* parent, const std::function<bool(Item*)>& drop);
    void DeleteAllItems();

    Item* GetParentItem(Item* item) const;
    // Children of an item; null stands for the roots.
    int GetChildCount(Item* parent) const;
    Item* GetChildItem(Item* parent, int index) const;
    // The first root, or child of parent, whose own text is text; null when none.
    Item* FindRootItem(const QString& text) const { return FindChildItem(nullptr, text); }
    Item* FindChildItem(Item* parent, const QString& text) const;

    QString GetItemText(Item* item, int column) const;
    void SetItemText(Item* item, int column, const QString& text);
    intptr_t GetItemData(Item* item) const;
    void SetItemData(Item* item, intptr_t data);
    // An item whose children come when it is expanded (the expanded signal) shows that it
    // can be expanded before it has any.
    void SetChildrenToCome(Item* item, bool toCome);
    ControlType GetControlType(Item* item, int column) const;
    void SetControlType(Item* item, int column, ControlType type);
    bool GetCheck(Item* item, int column) const;
    void SetCheck(Item* item, int column, bool checked);
    // A cell's text colour; an invalid colour gives the normal one.
    void SetItemColor(Item* item, int column, const QColor& color);
    QColor GetItemColor(Item* item, int column) const;

    void Expand(Item* item);
    void Collapse(Item* item);
    bool IsExpanded(Item* item) const;

    Item* GetSelectedItem() const;
    void SelectItem(Item* item, int column = 0);
    int GetCurrentColumn() const;

    // Starts an in-place edit of a cell; false when the cell cannot be edited.
    bool EditCell(Item* item, int column);
    // Opens the in-place drop-down list on a cell with these choices, the current one chosen.
    bool ShowDropDownList(Item* item, int column, const QStringList& choices, int current);
    // The in-place editor open now, or null.
    QWidget* GetEditor() const;

    QRect GetCellRect(Item* item, int column) const;
    QModelIndex IndexOf(Item* item, int column) const;
    Item* ItemOf(const QModelIndex& index) const;

protected:
    // Hooks. A click on a cell (after the selection moved there): true when handled; by
    // default a check-box cell toggles and ends as an edit with "1" or "0".
    virtual bool OnCellClick(Item* item, int column);
    // Enter on the current cell: true when handled; by default an editable cell with a text
    // is edited.
    virtual bool OnEnter(Item* item, int column);
    // Draws a cell itself: true when drawn.
    virtual bool DrawCell(QPainter* painter, const QStyleOptionViewItem& option, Item* item, int column);
    // Whether the in-place edit is offered on a cell; by default every cell but a check box.
    virtual bool CanEditCell(Item* item, int column) const;
    // The end of an in-place edit (not called when it was cancelled); by default the cell
    // takes the text.
    virtual void OnEndEdit(Item* item, int column, const QString& text);
    // A double click on a cell; by default the cell is edited when it can be.
    virtual void OnDoubleClick(Item* item, int column);

    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Model;
    class Delegate;
    friend class Delegate;
    friend class Model;

    // Default drawing of the check box and drop-down cells.
    void drawControl(QPainter* painter, const QStyleOptionViewItem& option, Item* item, int column) const;

    std::unique_ptr<Item> root_;
    Model* model_;
    Delegate* delegate_;
    QStringList dropChoices_; // of the drop-down list being opened
    int dropCurrent_ = -1;
};
