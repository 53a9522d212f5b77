/*
 * Paints the rows of a list view through its own delegate. The delegate asks the view whether a
 * row is highlighted and whether to draw the focus rectangle. It fills the row out to the
 * viewport's width and draws the text, cut with FitTextWithEllipsis to the width of the row's
 * rectangle less a margin.
 */
#include "ide/shell/CListViewEx.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
constexpr int kMaxDrawnChars = 259;
constexpr int kTextIndent = 2; // from the row's left edge
constexpr int kFitMargin = 4;  // kept free in the first column
} // namespace

class CListViewEx::RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(CListViewEx* view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A selected row counts as selected while the view has focus, or while its selection mode
        // is anything but NoSelection.
        const bool selected = (option.state & QStyle::State_Selected) &&
                              (view_->hasFocus() || view_->selectionMode() != QAbstractItemView::NoSelection);
        const bool highlighted = view_->IsRowHighlighted(index.row(), selected);
        const QPalette& pal = option.palette;
        // The highlight runs to the right edge of the viewport, not just to the text's end.
        QRect rowRect = option.rect;
        // E.g. a row rectangle ending at x = 120 in a 300-pixel viewport is filled out to x = 300.
        rowRect.setRight(std::max(rowRect.right(), view_->viewport()->width()));
        painter->fillRect(rowRect, highlighted ? pal.highlight() : pal.base());
        painter->setPen(highlighted ? pal.highlightedText().color() : pal.text().color());

        const QRect textRect = option.rect.adjusted(kTextIndent, 0, 0, 0);
        // The text is fitted to the row's width less 4 pixels, and drawn 2 pixels in from the
        // row's left edge.
        const QString text = FitTextWithEllipsis(index.data(Qt::DisplayRole).toString(),
                                                 option.rect.width() - kFitMargin, option.fontMetrics);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);

        // The focus frame needs the item's focus, the view's focus, and the view's consent through
        // ShowFocusRect.
        if ((option.state & QStyle::State_HasFocus) && view_->hasFocus() && view_->ShowFocusRect()) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.rect = rowRect;
            view_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view_);
        }
    }

private:
    CListViewEx* view_;
};

CListViewEx::CListViewEx(QWidget* parent) : QListView(parent)
{
    setItemDelegate(new RowDelegate(this));
    setUniformItemSizes(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// The row index is unused here; subclasses may use it.
bool CListViewEx::IsRowHighlighted(int, bool selected) const
{
    return selected;
}

QString CListViewEx::FitTextWithEllipsis(const QString& text, int width, const QFontMetrics& metrics)
{
    // Text longer than 259 characters is cut first, and only that prefix is measured.
    QString fitted = text.left(kMaxDrawnChars);
    if (metrics.horizontalAdvance(fitted) <= width)
        return fitted;
    const QString dots = QStringLiteral("...");
    // Binary search for the longest prefix that fits with the dots: the same result as
    // taking characters off one by one, without measuring every length.
    qsizetype lo = 0, hi = fitted.size();
    while (lo < hi) {
        // Rounding mid up keeps the loop moving when hi = lo + 1; lo always names a prefix that
        // fits with the dots.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(fitted.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // When even "..." alone is too wide, lo stays 0 and the result is just "...".
    return fitted.left(lo) + dots;
}
