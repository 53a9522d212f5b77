// The choice of a new project's first source file among the files of a template folder:
// one radio button per file, captioned with its name without extension.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QRadioButton;
class QVBoxLayout;

namespace ide {

class CCreateFileOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCreateFileOptionsDlg(QWidget* parent = nullptr);

    // The template file names, given before the dialog is shown.
    void SetFileList(const std::vector<std::string>& files);
    // After OK: the chosen file's full name, with its extension.
    const std::string& GetChosenFile() const { return chosen_; }
    const std::vector<QRadioButton*>& Choices() const { return choices_; }

    void accept() override;

private:
    std::vector<std::string> files_;
    std::vector<QRadioButton*> choices_;
    std::string chosen_;
    QVBoxLayout* list_;
};

} // namespace ide
