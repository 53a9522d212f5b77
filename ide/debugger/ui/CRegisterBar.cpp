/*
 * Builds the registers window as a margin-free vertical layout whose only widget, the registers
 * list, fills the bar.
 */
#include "ide/debugger/ui/CRegisterBar.h"

#include "ide/debugger/ui/CRegListCtrl.h"

#include <QVBoxLayout>

namespace ide {

CRegisterBar::CRegisterBar(QWidget* parent) : QWidget(parent), list_(new CRegListCtrl(this))
{
    setObjectName(QStringLiteral("RegisterBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
}

} // namespace ide
