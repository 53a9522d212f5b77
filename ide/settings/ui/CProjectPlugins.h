// The "Visual Plugins" page of the Project Settings sheet: the project's visual plug-ins by
// ProgID. A plug-in is added only when its class is registered and its type information
// shows the three methods every plug-in offers; the list reaches the project when the
// sheet applies.
#pragma once

#include "ide/settings/ui/CProjectPropertyPage.h"

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace platform::automation {
struct Guid;
}

namespace ide {

class CProjectPlugins : public CProjectPropertyPage {
    Q_OBJECT
public:
    explicit CProjectPlugins(QWidget* parent = nullptr);

    // Keeps the settings and shows their plug-ins.
    void SetSettings(CProjectSettings* settings) override;
    // Writes the page's list into the settings and clears the modified mark.
    void ApplySettings() override;

    // Whether the plug-in library's type information describes the class's dispatch
    // interface with "StartDebugging", "EndDebugging" and "SetRegisters" (ids neither 0 nor -1).
    static bool CheckPluginTypeLib(const std::string& serverPath, const platform::automation::Guid& clsid);

    QListWidget* List() const { return list_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* DeleteButton() const { return delete_; }
    // The ProgIDs in the order they were added.
    const std::vector<std::string>& Plugins() const { return plugins_; }

private:
    void OnInitDialog();
    void OnAddPlugin();
    void OnDeletePlugin();

    QListWidget* list_;
    QPushButton* add_;
    QPushButton* delete_;
    std::vector<std::string> plugins_;
};

} // namespace ide
