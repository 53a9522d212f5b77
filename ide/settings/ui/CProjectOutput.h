// The Output page of the Project Settings sheet: the program file the build makes (or the
// extension that names it after the project), and the command that turns the linker's file
// into it.
#pragma once

#include "ide/settings/ui/CProjectPropertyPage.h"

namespace ide {

class CProjectOutput : public CProjectPropertyPage {
    Q_OBJECT
public:
    explicit CProjectOutput(QWidget* parent = nullptr);

    void SetSettings(CProjectSettings* settings) override;
    void ApplySettings() override;

    // "Browse": an open-file dialog for the output file; OK takes its choice.
    void OnBrowse();
    // How the dialog ended: OK makes the chosen path the output file.
    void TakeBrowsedFile(bool ok, const QString& path);

private:
    QLineEdit* file_;
    QLineEdit* extension_;
    QLineEdit* command_;
};

} // namespace ide
