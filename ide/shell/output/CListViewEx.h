// A list of text rows that paints itself: rows are highlighted by the view's own rule
// (IsRowHighlighted) across the full width, texts that do not fit end in "...", and the
// focus rectangle is drawn only where the view wants it (ShowFocusRect). Rows are one
// height and only the visible ones are painted, so appending a row costs the same however
// long the list is.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

class QFontMetrics;

namespace ide {

class CListViewEx : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CListViewEx(QWidget* parent = nullptr);

    // Rows are drawn with at most this many characters.
    static constexpr int kMaxDrawnChars = 259;

    virtual int ItemCount() const = 0;
    // The row's text as it is drawn: all of it, or at least its first kMaxDrawnChars
    // characters.
    virtual QString ItemText(int row) const = 0;
    // Whether a row is painted highlighted; the base: selected and the selection shown.
    virtual bool IsRowHighlighted(int row, bool selected) const;
    virtual bool ShowFocusRect() const { return true; }
    // A double click on a row (row -1: below the rows).
    virtual void RowDoubleClicked(int) {}

    // Characters come off the end until the rest plus "..." fits `width`; texts longer
    // than kMaxDrawnChars characters are cut to that many first.
    static QString FitTextWithEllipsis(const QString& text, int width, const QFontMetrics& metrics);

    // Row geometry in viewport coordinates; -1 where there is no row.
    int RowAt(const QPoint& viewportPos) const;
    QRect RowRect(int row) const;
    int CurrentRow() const { return current_; }
    // Makes the row the selected one with the focus state (-1: none).
    void SetCurrentRow(int row);
    // Scrolls so that the whole row is visible.
    void EnsureVisible(int row);

protected:
    // The owner tells the view what changed in its rows.
    void RowsAppended();
    void RowsReset();
    void RowChanged(int row);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int rowHeight() const;
    int visibleRows() const;
    void updateScrollBars();

    int current_ = -1;
};

} // namespace ide
