// The Properties dialog of a project item or a source document: its absolute path and its
// path relative to the project, both read-only, and a Close button.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

namespace ide {

class CPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPropertiesDlg(QWidget* parent = nullptr);

    // Set before the dialog is shown.
    void SetAbsolutePath(const std::string& path);
    void SetRelativePath(const std::string& path);

    QLineEdit* AbsolutePathEdit() const { return absolute_; }
    QLineEdit* RelativePathEdit() const { return relative_; }

private:
    QLineEdit* absolute_;
    QLineEdit* relative_;
};

} // namespace ide
