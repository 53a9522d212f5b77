// The Toolkit Environment dialog: edits a copy of a project's environment entries. A row
// chosen in the list shows its name and value; Set replaces the entry of that name or adds
// one, Delete removes the chosen entry. The opener takes the entries after OK.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace ide {

class CEnvListCtrl;

class CToolkitEnvDlg : public QDialog {
    Q_OBJECT
public:
    explicit CToolkitEnvDlg(const std::vector<std::string>& entries, QWidget* parent = nullptr);

    void GetEntries(std::vector<std::string>& out) const { out = entries_; }

    void OnRowClicked(int index);
    void OnSet();
    void OnDelete();

    CEnvListCtrl* List() const { return list_; }
    QLineEdit* VariableEdit() const { return variable_; }
    QLineEdit* ValueEdit() const { return value_; }
    QPushButton* SetButton() const { return set_; }
    QPushButton* DeleteButton() const { return delete_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rows anew, the chosen entry's row selected.
    void FillList();

    int current_ = -1; // the chosen entry, -1 for none
    QPushButton* delete_;
    QLineEdit* variable_;
    QLineEdit* value_;
    QPushButton* set_;
    std::vector<std::string> entries_;
    CEnvListCtrl* list_;
};

} // namespace ide
