// Asked when a lone file is compiled and project files in its folder already hold it: open
// one of those projects or make a new one (the dialog then ends with kCreateNewProject).
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QRadioButton;

namespace ide {

class CExistingProjectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCreateNewProject = 115;

    explicit CExistingProjectDlg(const std::vector<std::string>& projects, QWidget* parent = nullptr);

    // After OK: the chosen entry of the list.
    const std::string& GetChosenPath() const { return chosen_; }
    QListWidget* List() const { return list_; }
    QRadioButton* OpenExistingButton() const { return open_; }
    QRadioButton* CreateNewButton() const { return create_; }

    void accept() override;

private:
    std::vector<std::string> projects_;
    std::string chosen_;
    QListWidget* list_;
    QRadioButton* open_;
    QRadioButton* create_;
};

} // namespace ide
