// Asked when a lone file is compiled and project files in its folder already hold it: open
// one of those projects or make a new one (the dialog then ends with kCreateNewProject).
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QRadioButton;

class CExistingProjectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCreateNewProject = 115;

    explicit CExistingProjectDlg(const std::vector<std::string>& projects, QWidget* parent = nullptr);

    // After OK: the chosen entry of the list.
    const std::string& GetChosenPath() const { return m_chosen; }
    QListWidget* List() const { return m_list; }
    QRadioButton* OpenExistingButton() const { return m_open; }
    QRadioButton* CreateNewButton() const { return m_create; }

    void accept() override;

private:
    std::vector<std::string> m_projects;
    std::string m_chosen;
    QListWidget* m_list;
    QRadioButton* m_open;
    QRadioButton* m_create;
};
