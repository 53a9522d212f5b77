/*
 * Adapts the generic tree grid to the variables window: it sets up four columns and passes edits
 * and double clicks on to the owning CDebugVarsBar, which decides what may be edited and writes
 * values.
 */
#include "ide/debugger/ui/CDebugVariableGrid.h"

#include "ide/debugger/ui/CDebugVarsBar.h"

#include <QKeyEvent>

namespace ide {

CDebugVariableGrid::CDebugVariableGrid(CDebugVarsBar& bar, QWidget* parent) : CSuperGridCtrl(parent), bar_(bar)
{
    setObjectName(QStringLiteral("VariableGrid%1").arg(kControlId));
    InsertColumns({QStringLiteral("Name"), QStringLiteral("Values"), QStringLiteral("Address"),
                   QStringLiteral("Memory Type")},
                  {140, 70, 60, 120});
}

bool CDebugVariableGrid::CanEditCell(Item* item, int column) const
{
    // Only child rows without children can be edited, not the two roots; the item's data is its
    // row's index in the bar.
    return column == kValue && GetParentItem(item) && GetChildCount(item) == 0 && bar_.CanEditRow(GetItemData(item));
}

bool CDebugVariableGrid::OnEnter(Item* item, int column)
{
    // Enter edits only a value that is shown.
    if (column != kValue || GetItemText(item, kValue).isEmpty())
        return false;
    EditCell(item, column);
    return true;
}

void CDebugVariableGrid::OnEndEdit(Item* item, int column, const QString& text)
{
    if (column == kValue)
        bar_.OnValueEdited(GetItemData(item), text);
}

void CDebugVariableGrid::OnDoubleClick(Item* item, int)
{
    // OnExtend acts on the selected item and checks again whether it can be extended.
    if (GetParentItem(item) && GetChildCount(item) == 0)
        bar_.OnExtend();
}

void CDebugVariableGrid::keyPressEvent(QKeyEvent* event)
{
    // Delete is taken here so the base grid never handles it.
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        return;
    }
    CSuperGridCtrl::keyPressEvent(event);
}

} // namespace ide
