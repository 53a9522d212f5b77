#include "ide/editor/ui/CTooltipWnd.h"

#include "ide/editor/HintPlacement.h"

#include <QFontMetrics>
#include <QPainter>

CTooltipWnd::CTooltipWnd(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::ArrowCursor);
    setGeometry(0, 0, 10, 10);
    hide();
}

void CTooltipWnd::SetFont(const QFont& font)
{
    m_font = font;
    update();
}

void CTooltipWnd::Show(int x, int y, const std::string& text)
{
    m_text = text;
    const QSize size = QFontMetrics(m_font).size(Qt::TextSingleLine, QString::fromStdString(m_text));
    const int parentWidth = parentWidget() ? parentWidget()->width() : 0;
    const int left = FitInsideParent(x, size.width(), parentWidth);
    setGeometry(left - 2, y - 2, size.width() + 4, size.height() + 4);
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
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(m_font);
    painter.drawText(2, 2 + metrics.ascent(), QString::fromStdString(m_text));
}
