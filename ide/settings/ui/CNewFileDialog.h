// File > New: the user picks a document type, a file name and a folder; the dialog creates
// the empty file, adds it to the named project on request and hands back the path and the
// document template, with which the document manager opens it.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class DocTemplate;
}

namespace ide {

class CNewFileDialog : public QDialog {
    Q_OBJECT
public:
    // The application's templates in its order; projectChanged runs after the file was
    // added to the project (the workspace tree is rebuilt).
    CNewFileDialog(const std::vector<platform::DocTemplate*>& templates, std::function<void()> projectChanged,
                   QWidget* parent = nullptr);

    const std::string& GetFilePath() const { return path_; }
    platform::DocTemplate* GetDocTemplate() const { return chosen_; }

    // The type names offered: a template with a File New name, narrowed to the filter's
    // types (";"-separated) when there is one; a filter that leaves none offers them all.
    static std::vector<std::size_t> OfferedTypes(const std::vector<std::string>& fileNewNames, const std::string& filter);

    QListWidget* TypeList() const { return types_; }
    QCheckBox* AddToProject() const { return add_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QLineEdit* LocationEdit() const { return locationEdit_; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;
    void reject() override;

private:
    std::string createdFolder_;
    std::vector<std::string> typeNames_;
    std::vector<platform::DocTemplate*> typeTemplates_;
    std::function<void()> projectChanged_;
    std::string path_;
    platform::DocTemplate* chosen_ = nullptr;
    QListWidget* types_;
    QCheckBox* add_;
    QLineEdit* nameEdit_;
    QLineEdit* locationEdit_;
    QPushButton* ok_;
};

} // namespace ide
