/*
 * Builds the special features window as a margin-free vertical layout whose only widget, the grid,
 * fills the bar.
 */
#include "ide/debugger/ui/CSpecFeaturesBar.h"

#include <QVBoxLayout>

namespace ide {

CSpecFeaturesBar::CSpecFeaturesBar(QWidget* parent) : QWidget(parent), grid_(new CSpecFeaturesGrid(this))
{
    setObjectName(QStringLiteral("SpecFeaturesBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

} // namespace ide
