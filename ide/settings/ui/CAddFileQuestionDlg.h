// The question asked when a file from outside the project folder is added to the project:
// copy it into the project folder (the default) or use it where it is.
#pragma once

#include <QDialog>

#include <string>

class QRadioButton;

namespace ide {

class CAddFileQuestionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddFileQuestionDlg(const std::string& filePath, QWidget* parent = nullptr);

    // After OK: 1 to copy the file into the project folder, 0 to use the original.
    int GetCopyFlag() const { return copy_; }
    QRadioButton* CopyButton() const { return copyButton_; }
    QRadioButton* UseOriginalButton() const { return useButton_; }

    void accept() override;

private:
    std::string path_, folder_, fileName_;
    int copy_ = 1;
    QRadioButton* copyButton_;
    QRadioButton* useButton_;
};

} // namespace ide
