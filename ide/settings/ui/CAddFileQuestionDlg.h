// The question asked when a file from outside the project folder is added to the project:
// copy it into the project folder (the default) or use it where it is.
#pragma once

#include <QDialog>

#include <string>

class QRadioButton;

class CAddFileQuestionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddFileQuestionDlg(const std::string& filePath, QWidget* parent = nullptr);

    // After OK: 1 to copy the file into the project folder, 0 to use the original.
    int GetCopyFlag() const { return m_copy; }
    QRadioButton* CopyButton() const { return m_copyButton; }
    QRadioButton* UseOriginalButton() const { return m_useButton; }

    void accept() override;

private:
    std::string m_path, m_folder, m_fileName;
    int m_copy = 1;
    QRadioButton* m_copyButton;
    QRadioButton* m_useButton;
};
