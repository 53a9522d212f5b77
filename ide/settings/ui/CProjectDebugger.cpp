/*
 * Maps four integer simulate flags of CProjectSettings onto checkboxes. SetSettings checks a box
 * for any nonzero flag, and ApplySettings writes each box back as exactly 1 or 0 and clears the
 * modified mark.
 */
#include "ide/settings/ui/CProjectDebugger.h"

#include "ide/settings/CProjectSettings.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ide {

CProjectDebugger::CProjectDebugger(QWidget* parent)
    : CProjectPropertyPage(parent),
      interrupts_(MakeCheckBox("1126", "Simulate &Interrupts",
                               "The simulator raises the device's interrupts while the program runs")),
      timers_(MakeCheckBox("1159", "Simulate &Timers", "The simulator counts the device's timers while the program runs")),
      comports_(MakeCheckBox("1160", "Simulate &Serial Ports",
                             "The simulated serial port talks to the terminal window while the program runs")),
      portsHw_(MakeCheckBox("1161", "&Use Hardware Ports in Simulation",
                            "The simulated program's port accesses reach the hardware ports"))
{
    setObjectName(QStringLiteral("ProjectDebugger"));
    auto* layout = new QVBoxLayout(this);
    // The boxes are stacked in the order listed, and the stretch below keeps them at the top.
    for (QCheckBox* box : {interrupts_, timers_, comports_, portsHw_})
        layout->addWidget(box);
    layout->addStretch();
}

void CProjectDebugger::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    // Any nonzero value, for example 2, shows checked and is stored back as 1 if the box is left
    // checked.
    interrupts_->setChecked(settings->simulateInterrupts != 0);
    timers_->setChecked(settings->simulateTimers != 0);
    comports_->setChecked(settings->simulateComports != 0);
    portsHw_->setChecked(settings->simulatePortsHw != 0);
}

void CProjectDebugger::ApplySettings()
{
    settings_->simulateInterrupts = interrupts_->isChecked() ? 1 : 0;
    settings_->simulateTimers = timers_->isChecked() ? 1 : 0;
    settings_->simulateComports = comports_->isChecked() ? 1 : 0;
    settings_->simulatePortsHw = portsHw_->isChecked() ? 1 : 0;
    SetModified(false);
}

} // namespace ide
