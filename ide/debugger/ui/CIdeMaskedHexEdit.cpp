#include "ide/debugger/ui/CIdeMaskedHexEdit.h"

#include <QKeyEvent>

namespace ide {

CIdeMaskedHexEdit::CIdeMaskedHexEdit(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("Address%1").arg(kControlId));
    // "0x" and eight hexadecimal digits, each of which may stay blank.
    setInputMask(QStringLiteral("\\0\\xhhhhhhhh;_"));
    setText(QStringLiteral("0x00000000"));
}

void CIdeMaskedHexEdit::keyPressEvent(QKeyEvent* e)
{
    QLineEdit::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        entered_ = true;
        if (entered)
            entered();
        e->accept();
    }
}

} // namespace ide
