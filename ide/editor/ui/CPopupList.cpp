/*
 * Shows the follow-up words as a framed list box at a point of the parent, sized by the widest
 * entry and kept inside the parent. Choosing the selected row by key or double click hides the
 * list and emits Chosen through a queued call. Hide gives the focus back to the parent only when
 * the list held it.
 */
#include "ide/editor/ui/CPopupList.h"

#include "ide/editor/HintPlacement.h"

#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>

namespace ide {

CPopupList::CPopupList(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::Box);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setGeometry(0, 0, 10, 10);
    hide();
}

void CPopupList::SetFont(const QFont& font)
{
    font_ = font;
    setFont(font);
}

void CPopupList::ShowAt(int x, int y)
{
    // A list still open from an earlier word shows only the new entries.
    clear();
    // Widths are measured with the font given to SetFont, so SetFont must come before ShowAt for
    // the size to match the drawn text.
    const QFontMetrics metrics(font_);
    int widest = 0;
    for (const std::string& entry : entries_) {
        const QString text = QString::fromStdString(entry);
        addItem(text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const int width = PopupListWidth(widest);
    const int parentWidth = parentWidget() ? parentWidget()->width() : 0;
    setGeometry(FitInsideParent(x, width, parentWidth), y, width, kPopupListHeight);
    show();
    raise();
}

void CPopupList::Hide()
{
    // The focus is read before hide(), because hiding the list can move the focus elsewhere.
    const bool hadFocus = hasFocus();
    hide();
    clear();
    if (hadFocus && parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

void CPopupList::ChooseCurrent()
{
    const int row = currentRow();
    // The row must be inside entries_ as well as selected, since the entries may have been
    // refilled after ShowAt built the rows.
    if (row < 0 || row >= static_cast<int>(entries_.size()) || !item(row)->isSelected())
        return;
    const QString text = QString::fromStdString(entries_[static_cast<std::size_t>(row)]);
    // The text is captured by value and the signal is queued, so receivers run after Hide below
    // has emptied and hidden the list.
    QMetaObject::invokeMethod(this, [this, text] { emit Chosen(text); }, Qt::QueuedConnection);
    Hide();
}

bool CPopupList::event(QEvent* e)
{
    // The keys that move in the list and choose from it are the list's, not the menus'.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        // A plain key, with or without Shift, is claimed here so that it reaches keyPressEvent
        // instead of firing a menu shortcut.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            e->accept();
            return true;
        }
    }
    return QListWidget::event(e);
}

void CPopupList::focusInEvent(QFocusEvent* e)
{
    QListWidget::focusInEvent(e);
    // Selecting the first row on focus lets Space or Enter choose at once.
    if (count() > 0)
        setCurrentRow(0);
}

void CPopupList::keyPressEvent(QKeyEvent* e)
{
    // The base handler runs first so arrow keys move the current row before Space or Enter chooses
    // it.
    QListWidget::keyPressEvent(e);
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        ChooseCurrent();
        e->accept();
    }
}

void CPopupList::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListWidget::mouseDoubleClickEvent(e);
    ChooseCurrent();
}

} // namespace ide
