// The Pre-Build page of the Project Settings sheet: the command run before a build compiles.
#pragma once

#include "ide/settings/ui/CProjectPropertyPage.h"

namespace ide {

class CProjectPreBuild : public CProjectPropertyPage {
    Q_OBJECT
public:
    explicit CProjectPreBuild(QWidget* parent = nullptr);

    void SetSettings(CProjectSettings* settings) override;
    void ApplySettings() override;

private:
    QLineEdit* command_;
};

} // namespace ide
