// The General page of the Options sheet: whether the welcome window shows at start-up.
#pragma once

#include "ide/settings/ui/COptionPropertyPage.h"

class QCheckBox;

namespace ide {

class COptionsGeneral : public COptionPropertyPage {
    Q_OBJECT
public:
    explicit COptionsGeneral(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;

private:
    QCheckBox* showStartup_;
};

} // namespace ide
