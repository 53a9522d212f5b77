// The Compiler page of the Project Settings sheet: the command templates that compile a C
// source and assemble an assembler source, the assembler sources' extension and the object
// files' extension.
#pragma once

#include "ide/settings/ui/CProjectPropertyPage.h"

namespace ide {

class CProjectCompiler : public CProjectPropertyPage {
    Q_OBJECT
public:
    explicit CProjectCompiler(QWidget* parent = nullptr);

    void SetSettings(CProjectSettings* settings) override;
    void ApplySettings() override;

private:
    QLineEdit* compile_;
    QLineEdit* asm_;
    QLineEdit* asmExtension_;
    QLineEdit* objExtension_;
};

} // namespace ide
