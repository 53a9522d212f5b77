#include "platform/ui/TypedTextCombo.h"

#include "platform/ui/WholeValueEdit.h"

#include <QComboBox>

namespace platform {

void makeTypedTextCombo(QComboBox* box)
{
    // setEditable makes the line edit and its completer, so the completer goes after it.
    box->setEditable(true);
    box->lineEdit()->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    takeValuesOfAnyLength(box->lineEdit());
}

} // namespace platform
