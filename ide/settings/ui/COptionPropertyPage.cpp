/*
 * Runs a page's OnInitDialog once, on Initialize or its first show, whichever comes first.
 */
#include "ide/settings/ui/COptionPropertyPage.h"

namespace ide {

void COptionPropertyPage::Initialize()
{
    if (initialized_)
        return;
    OnInitDialog();
    initialized_ = true;
}

void COptionPropertyPage::showEvent(QShowEvent* event)
{
    Initialize();
    QWidget::showEvent(event);
}

} // namespace ide
