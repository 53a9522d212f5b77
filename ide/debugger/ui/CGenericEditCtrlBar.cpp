/*
 * A read-mostly text pane with a fixed-pitch font and both scroll bars always shown, whose text is
 * replaced whole while the vertical scroll position is carried over.
 */
#include "ide/debugger/ui/CGenericEditCtrlBar.h"

#include <QFontDatabase>
#include <QScrollBar>

namespace ide {

CGenericEditCtrlBar::CGenericEditCtrlBar(QWidget* parent) : QPlainTextEdit(parent)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Courier is tried first, then the system fixed font's family.
    font.setFamilies({QStringLiteral("Courier"), font.family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

void CGenericEditCtrlBar::SetText(const std::string& text)
{
    const int firstVisible = verticalScrollBar()->value();
    setPlainText(QString::fromStdString(text));
    // The earlier scroll value is restored, but a view at the top moves down one line.
    verticalScrollBar()->setValue(firstVisible == 0 ? 1 : firstVisible);
}

} // namespace ide
