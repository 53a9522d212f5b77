// The Linker page of the Project Settings sheet: the command template that links the object
// files, and the extensions of the project's files that go to the linker as they are.
#pragma once

#include "ide/settings/ui/CProjectPropertyPage.h"

namespace ide {

class CProjectLinker : public CProjectPropertyPage {
    Q_OBJECT
public:
    explicit CProjectLinker(QWidget* parent = nullptr);

    void SetSettings(CProjectSettings* settings) override;
    void ApplySettings() override;

private:
    QLineEdit* link_;
    QLineEdit* extensions_;
};

} // namespace ide
