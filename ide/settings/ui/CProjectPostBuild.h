// The Post-Build page of the Project Settings sheet: the command run after a build and the
// condition under which it runs.
#pragma once

#include "ide/settings/ui/CProjectPropertyPage.h"

#include <string>

namespace ide {

class CProjectPostBuild : public CProjectPropertyPage {
    Q_OBJECT
public:
    explicit CProjectPostBuild(QWidget* parent = nullptr);

    void SetSettings(CProjectSettings* settings) override;
    void ApplySettings() override;

private:
    QLineEdit* command_;
    QComboBox* condition_;
    // The condition as stored until the user picks one: a stored text that names no item
    // stays as it is.
    std::string conditionText_;
};

} // namespace ide
