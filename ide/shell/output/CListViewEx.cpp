/*
 * A one-column list drawn straight onto a scroll area's viewport, with rows taken from ItemCount
 * and ItemText. The vertical scroll bar counts rows, not pixels: its value is the top row shown.
 * RowAt, RowRect and paintEvent turn that value into y positions through rowHeight. current_ holds
 * the selected row, or -1 for none. RowsAppended after items are added and RowsReset after they
 * are cleared keep the scroll range and the selection right.
 */
#include "ide/shell/output/CListViewEx.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>

namespace ide {

namespace {
constexpr int kTextIndent = 2;     // from the row's left edge
constexpr int kFitMargin = 4;      // kept free in the first column
// The horizontal range is set against this fixed width, whatever the longest text is.
constexpr int kColumnWidth = 1600; // the one column's width
} // namespace

CListViewEx::CListViewEx(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // One step is one row, so an arrow click scrolls by a single line.
    verticalScrollBar()->setSingleStep(1);
}

bool CListViewEx::IsRowHighlighted(int, bool selected) const
{
    return selected;
}

QString CListViewEx::FitTextWithEllipsis(const QString& text, int width, const QFontMetrics& metrics)
{
    // The text is cut to kMaxDrawnChars before any measuring, so a huge line costs no more to
    // measure than that.
    QString fitted = text.left(kMaxDrawnChars);
    if (metrics.horizontalAdvance(fitted) <= width)
        return fitted;
    const QString dots = QStringLiteral("...");
    // Binary search for the longest prefix that fits with the dots: the same result as
    // taking characters off one by one, without measuring every length.
    qsizetype lo = 0, hi = fitted.size();
    while (lo < hi) {
        // mid rounds up so that lo = mid always moves forward. With 10 characters, the search
        // tries 5, then 8 or 2, and so on, and ends on the longest prefix that fits with the dots.
        // That may be 0, giving just "...".
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(fitted.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return fitted.left(lo) + dots;
}

int CListViewEx::rowHeight() const
{
    // Each row is the font's height plus 2 pixels.
    return fontMetrics().height() + 2;
}

int CListViewEx::visibleRows() const
{
    // At least 1, so page steps and the scroll range stay sensible even when the viewport is
    // shorter than a row.
    return std::max(1, viewport()->height() / rowHeight());
}

void CListViewEx::updateScrollBars()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(visibleRows());
    // Each range change queues a call that shows or hides the bar: a row appended would queue
    // one (and wake the event loop) while a tool pours rows out. Only a change between "every
    // row fits" and "they do not" can show or hide the bar, and a growing range leaves the
    // value alone, so such a change goes without the signal.
    const int maximum = std::max(0, ItemCount() - visibleRows());
    // Raising the maximum from 30 to 31 goes quietly. Going from 0 to 1 lets the signal through,
    // because the bar must now appear.
    const bool quiet = maximum >= bar->maximum() && (maximum > 0) == (bar->maximum() > 0);
    // A QSignalBlocker made on a null pointer blocks nothing.
    const QSignalBlocker blocker(quiet ? bar : nullptr);
    bar->setRange(0, maximum);
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, kColumnWidth - viewport()->width()));
}

int CListViewEx::RowAt(const QPoint& pos) const
{
    if (pos.y() < 0)
        return -1;
    // For example, a row height of 16, a scroll value of 10 and y = 40 give row 12. A point below
    // the last item gives -1.
    const int row = verticalScrollBar()->value() + pos.y() / rowHeight();
    return row < ItemCount() ? row : -1;
}

QRect CListViewEx::RowRect(int row) const
{
    const int y = (row - verticalScrollBar()->value()) * rowHeight();
    // The rectangle moves left by the horizontal scroll and is never narrower than the column.
    return QRect(-horizontalScrollBar()->value(), y, std::max(kColumnWidth, viewport()->width()), rowHeight());
}

void CListViewEx::SetCurrentRow(int row)
{
    const int old = current_;
    current_ = row;
    // Both the old and the new row are repainted, so the old highlight is cleared.
    if (old >= 0)
        RowChanged(old);
    if (row >= 0)
        RowChanged(row);
}

void CListViewEx::EnsureVisible(int row)
{
    QScrollBar* bar = verticalScrollBar();
    // The list scrolls just far enough to bring the row to the top or bottom edge.
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + visibleRows())
        bar->setValue(row - visibleRows() + 1);
}

void CListViewEx::RowsAppended()
{
    updateScrollBars();
}

void CListViewEx::RowsReset()
{
    // The old rows are gone, so no row stays selected.
    current_ = -1;
    updateScrollBars();
    viewport()->update();
}

void CListViewEx::RowChanged(int row)
{
    viewport()->update(RowRect(row));
}

void CListViewEx::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    const QFontMetrics fm = fontMetrics();
    // Drawing starts at the row under the top of the area to repaint, not at the first visible
    // row.
    const int first = verticalScrollBar()->value() + event->rect().top() / rowHeight();
    const int count = ItemCount();
    for (int row = std::max(0, first); row < count; ++row) {
        const QRect rect = RowRect(row);
        if (rect.top() > event->rect().bottom())
            break;
        // The selection shows only while the list has focus. This is why gaining and losing focus
        // repaint the current row.
        const bool selected = row == current_ && hasFocus();
        const bool highlighted = IsRowHighlighted(row, selected);
        if (highlighted)
            painter.fillRect(rect, pal.highlight());
        painter.setPen(highlighted ? pal.highlightedText().color() : pal.text().color());
        const QString text = FitTextWithEllipsis(ItemText(row), kColumnWidth - kFitMargin, fm);
        painter.drawText(rect.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        if (row == current_ && hasFocus() && ShowFocusRect()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void CListViewEx::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void CListViewEx::mousePressEvent(QMouseEvent* event)
{
    const int row = RowAt(event->position().toPoint());
    if (row >= 0)
        SetCurrentRow(row);
    QAbstractScrollArea::mousePressEvent(event);
}

void CListViewEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click below the last row passes -1 on unchanged.
    RowDoubleClicked(RowAt(event->position().toPoint()));
    event->accept();
}

void CListViewEx::keyPressEvent(QKeyEvent* event)
{
    const int count = ItemCount();
    int row = current_;
    switch (event->key()) {
    // With no current row (-1), Up and Down both land on row 0.
    case Qt::Key_Up: row = std::max(0, row - 1); break;
    case Qt::Key_Down: row = std::min(count - 1, row + 1); break;
    case Qt::Key_PageUp: row = std::max(0, row - visibleRows()); break;
    case Qt::Key_PageDown: row = std::min(count - 1, row + visibleRows()); break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = count - 1; break;
    // Other keys go to the scroll area, so they never change the current row.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // In an empty list, row works out to -1 and nothing is selected or scrolled.
    if (count > 0) {
        SetCurrentRow(row);
        EnsureVisible(row);
    }
}

void CListViewEx::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (current_ >= 0)
        RowChanged(current_);
}

void CListViewEx::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (current_ >= 0)
        RowChanged(current_);
}

} // namespace ide
