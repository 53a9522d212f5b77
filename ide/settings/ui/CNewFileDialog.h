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

class CNewFileDialog : public QDialog {
    Q_OBJECT
public:
    // The application's templates in its order; projectChanged runs after the file was
    // added to the project (the workspace tree is rebuilt).
    CNewFileDialog(const std::vector<platform::DocTemplate*>& templates, std::function<void()> projectChanged,
                   QWidget* parent = nullptr);

    const std::string& GetFilePath() const { return m_path; }
    platform::DocTemplate* GetDocTemplate() const { return m_chosen; }

    // The type names offered: a template with a File New name, narrowed to the filter's
    // types (";"-separated) when there is one; a filter that leaves none offers them all.
    static std::vector<std::size_t> OfferedTypes(const std::vector<std::string>& fileNewNames, const std::string& filter);

    QListWidget* TypeList() const { return m_types; }
    QCheckBox* AddToProject() const { return m_add; }
    QLineEdit* NameEdit() const { return m_nameEdit; }
    QLineEdit* LocationEdit() const { return m_locationEdit; }
    QPushButton* OkButton() const { return m_ok; }

    void accept() override;
    void reject() override;

private:
    std::string m_createdFolder;
    std::vector<std::string> m_typeNames;
    std::vector<platform::DocTemplate*> m_typeTemplates;
    std::function<void()> m_projectChanged;
    std::string m_path;
    platform::DocTemplate* m_chosen = nullptr;
    QListWidget* m_types;
    QCheckBox* m_add;
    QLineEdit* m_nameEdit;
    QLineEdit* m_locationEdit;
    QPushButton* m_ok;
};
