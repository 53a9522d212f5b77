/*
 * Builds the General page's one welcome-window checkbox and, when the dialog initialises, ties it
 * to the sheet through BindStartupCheckBox.
 */
#include "ide/settings/ui/COptionsGeneral.h"

#include "ide/settings/ui/StartupCheckBox.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ide {

COptionsGeneral::COptionsGeneral(QWidget* parent)
    : COptionPropertyPage(parent), showStartup_(new QCheckBox(QStringLiteral("&Show Welcome Window on start "), this))
{
    setObjectName(QStringLiteral("OptionsGeneral"));
    showStartup_->setObjectName(QStringLiteral("1126"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(showStartup_);
    layout->addStretch();
}

void COptionsGeneral::OnInitDialog()
{
    // The checkbox's state comes from this binding with Sheet(); the page has no SetOptions of its
    // own.
    BindStartupCheckBox(showStartup_, Sheet());
}

} // namespace ide
