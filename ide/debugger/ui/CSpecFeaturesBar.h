// The special features window: a docking window's content holding the special features grid.
#pragma once

#include "ide/debugger/ui/CSpecFeaturesGrid.h"

#include <QWidget>

namespace ide {

class CSpecFeaturesBar : public QWidget {
    Q_OBJECT
public:
    explicit CSpecFeaturesBar(QWidget* parent = nullptr);

    CSpecFeaturesGrid& Grid() { return *grid_; }

private:
    CSpecFeaturesGrid* grid_;
};

} // namespace ide
