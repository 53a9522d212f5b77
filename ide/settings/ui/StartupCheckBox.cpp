/*
 * Binds a check box to the sheet's show-startup value in both directions: toggling writes 1 or 0,
 * and the sheet's change signal sets the box again.
 */
#include "ide/settings/ui/StartupCheckBox.h"

#include "ide/settings/ui/COptionPages.h"

#include <QCheckBox>

namespace ide {

void BindStartupCheckBox(QCheckBox* box, COptionPages* sheet)
{
    if (!sheet)
        return;
    box->setChecked(sheet->ShowStartupDialog() != 0);
    QObject::connect(box, &QCheckBox::toggled, sheet, [sheet](bool on) { sheet->SetShowStartupDialog(on ? 1 : 0); });
    QObject::connect(sheet, &COptionPages::showStartupDialogChanged, box, [box](int value) { box->setChecked(value != 0); });
}

} // namespace ide
