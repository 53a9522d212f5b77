// The source view's small hint window: one line of text in the view's font on a pale green
// ground inside a dark blue frame, placed at a point of the view and pulled left so that it
// stays inside it. The code hints and the debugger's variable values use it.
#pragma once

#include <QFont>
#include <QWidget>

#include <string>

namespace ide {

class CTooltipWnd : public QWidget {
    Q_OBJECT
public:
    // A hidden child of the parent (the view's client area) at (0, 0), 10 x 10.
    explicit CTooltipWnd(QWidget* parent);

    void SetFont(const QFont& font);
    const QFont& GetFont() const { return font_; }
    // The text at (x, y) of the parent, in a window 4 pixels larger than the text and 2
    // pixels up and left of the point; moved left to end 24 pixels inside the parent when
    // it would reach past that.
    void Show(int x, int y, const std::string& text);
    void Hide();
    const std::string& GetText() const { return text_; }

    static QColor BackgroundColor() { return QColor(230, 255, 230); }
    static QColor FrameColor() { return QColor(0, 0, 180); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QFont font_;
    std::string text_;
};

} // namespace ide
