// The Debugger page of the Project Settings sheet: the four simulate switches a debug
// session hands to the simulator.
#pragma once

#include "ide/settings/ui/CProjectPropertyPage.h"

class QCheckBox;

namespace ide {

class CProjectDebugger : public CProjectPropertyPage {
    Q_OBJECT
public:
    explicit CProjectDebugger(QWidget* parent = nullptr);

    void SetSettings(CProjectSettings* settings) override;
    void ApplySettings() override;

private:
    QCheckBox* interrupts_;
    QCheckBox* timers_;
    QCheckBox* comports_;
    QCheckBox* portsHw_;
};

} // namespace ide
