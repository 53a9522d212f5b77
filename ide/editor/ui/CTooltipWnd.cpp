/*
 * Shows one line of text in a small child window of the view and paints it. Show sizes the window
 * from the text's extent in the stored font and places it against the parent's width. paintEvent
 * draws the text at the same 2-pixel inset that Show adds around it, so SetFont must come before
 * Show for the size to match the painting.
 */
#include "ide/editor/ui/CTooltipWnd.h"

#include "ide/editor/HintPlacement.h"

#include <QFontMetrics>
#include <QPainter>

namespace ide {

CTooltipWnd::CTooltipWnd(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::ArrowCursor);
    setGeometry(0, 0, 10, 10);
    hide();
}

void CTooltipWnd::SetFont(const QFont& font)
{
    font_ = font;
    update();
}

void CTooltipWnd::Show(int x, int y, const std::string& text)
{
    text_ = text;
    // Worked example: a 50 x 14 text at (100, 40) that needs no move gives a 54 x 18 window at
    // (98, 38).
    const QSize size = QFontMetrics(font_).size(Qt::TextSingleLine, QString::fromStdString(text_));
    // Without a parent the width is 0.
    const int parentWidth = parentWidget() ? parentWidget()->width() : 0;
    const int left = FitInsideParent(x, size.width(), parentWidth);
    setGeometry(left - 2, y - 2, size.width() + 4, size.height() + 4);
    // Repaints even when the window is already visible, so a new text replaces the old one in
    // place.
    update();
    if (!isVisible()) {
        show();
        raise();
    }
}

void CTooltipWnd::Hide()
{
    hide();
}

void CTooltipWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(FrameColor(), 1));
    painter.setBrush(BackgroundColor());
    // Shrunk by one pixel so that the 1-pixel frame's right and bottom edges fall inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font_);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font_);
    painter.drawText(2, 2 + metrics.ascent(), QString::fromStdString(text_));
}

} // namespace ide
