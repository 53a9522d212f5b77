// A list of text rows painted by the view itself: rows are highlighted by the view's own
// rule (IsRowHighlighted) across the full width, texts that do not fit end in "...", and
// the focus rectangle is drawn only where the view wants it (ShowFocusRect).
#pragma once

#include <QListView>
#include <QString>

class QFontMetrics;

class CListViewEx : public QListView {
    Q_OBJECT
public:
    explicit CListViewEx(QWidget* parent = nullptr);

    // Whether a row is painted highlighted; the base: selected and the selection shown.
    virtual bool IsRowHighlighted(int row, bool selected) const;
    virtual bool ShowFocusRect() const { return true; }

    // Characters come off the end until the rest plus "..." fits `width`; texts longer
    // than 259 characters are cut to 259 first.
    static QString FitTextWithEllipsis(const QString& text, int width, const QFontMetrics& metrics);

private:
    class RowDelegate;
};
