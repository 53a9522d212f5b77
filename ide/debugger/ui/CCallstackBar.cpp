#include "ide/debugger/ui/CCallstackBar.h"

#include <QTextCursor>

namespace ide {

CCallstackBar::CCallstackBar(QWidget* parent) : CGenericEditCtrlBar(parent)
{
    setObjectName(QStringLiteral("Callstack%1").arg(kControlId));
    setReadOnly(true);
    // Read-only, yet the text can be selected and copied with the keyboard too.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void CCallstackBar::SetText(const std::string& text)
{
    CGenericEditCtrlBar::SetText(text);
    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
}

} // namespace ide
