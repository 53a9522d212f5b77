/*
 * A single-select, row-wise tree list that reports the row the user chose through rowClicked, for
 * mouse presses and for keys that move the selection.
 */
#include "ide/settings/ui/CEnvListCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ide {

CEnvListCtrl::CEnvListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
}

void CEnvListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the row is selected before the signal is emitted.
    QTreeWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        emit rowClicked(-1);
        return;
    }
    emit rowClicked(index.row());
}

void CEnvListCtrl::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex before = currentIndex();
    QTreeWidget::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    // Only a key that moved the current row onto a selected row is reported; a key that leaves the
    // row in place emits nothing.
    if (after.isValid() && after != before && selectionModel()->isSelected(after))
        emit rowClicked(after.row());
}

} // namespace ide
