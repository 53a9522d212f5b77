// The Customize Tools dialog (Tools > Add Tool): the user's tool list with a name, command,
// arguments and working folder each; tools are added, replaced by name, removed and moved up
// and down, and OK writes the list to the profile in its order and rebuilds the Tools menu.
#pragma once

#include "ide/shell/tools/UserTools.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ide {

class CToolsDlg : public QDialog {
    Q_OBJECT
public:
    // rebuildMenu runs after OK has written the list.
    CToolsDlg(const platform::Profile& profile, std::function<void()> rebuildMenu, QWidget* parent = nullptr);

    const std::vector<UserTool>& Tools() const { return tools_; }
    // The tool whose values the fields hold; -1 for none.
    int LoadedTool() const { return loaded_; }

    void OnAdd();
    void OnRemove();
    void OnNew();
    void OnUp() { Move(-1); }
    void OnDown() { Move(+1); }
    void OnBrowse();
    // Double click: the fields go back into the tool loaded before, then the selected tool
    // is loaded. False, with nothing changed, when the fields cannot go back (their name is
    // refused, or another tool has it).
    bool LoadSelected();
    void accept() override;

private:
    UserTool Fields() const;
    void SetFields(const UserTool& tool);
    void ClearFields();
    // The highlighted tool's row; -1 when no row is highlighted.
    int SelectedRow() const;
    void UpdateButtons();
    void Move(int step);
    // Adds or replaces the tool in the fields; false, with a message, when its name is refused.
    bool AddFields();

    const platform::Profile& profile_;
    std::function<void()> rebuildMenu_;
    std::vector<UserTool> tools_;
    int loaded_ = -1;
    QListWidget* list_;
    QLineEdit* name_;
    QLineEdit* command_;
    QLineEdit* arg_;
    QLineEdit* dir_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
};

} // namespace ide
