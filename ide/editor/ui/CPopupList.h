// The source view's follow-up list: a small list box of the words that may follow the word
// just typed. It holds the offered words until the next fill; Space, Enter or a double click
// chooses the selected word, which is handed to the view after the list has hidden.
#pragma once

#include <QFont>
#include <QListWidget>

#include <string>
#include <vector>

namespace ide {

class CPopupList : public QListWidget {
    Q_OBJECT
public:
    // A hidden child of the parent (the view's client area), 10 x 10, framed, with a
    // vertical scroll bar.
    explicit CPopupList(QWidget* parent);

    void SetFont(const QFont& font);
    // The words offered; the view fills it before ShowAt.
    std::vector<std::string>& GetEntries() { return entries_; }
    const std::vector<std::string>& GetEntries() const { return entries_; }

    // Lists the entries (and only they) in their order at (x, y) of the parent, 100 pixels high and as wide
    // as the widest entry plus 20 (at least 150), pulled left to end 24 pixels inside the
    // parent when it would reach past that.
    void ShowAt(int x, int y);
    // Hides the list and empties the list box (the entries stay); the focus goes back to
    // the parent when the list had it.
    void Hide();
    // With an entry selected: the list hides and Chosen follows from the event loop, as a
    // posted message would; nothing without a selection.
    void ChooseCurrent();

signals:
    void Chosen(const QString& text);

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QFont font_;
    std::vector<std::string> entries_;
};

} // namespace ide
