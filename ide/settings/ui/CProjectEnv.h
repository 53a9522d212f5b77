// The Environment page of the Project Settings sheet: the toolkit folder and the environment
// entries the build sets for the toolkit's programs. The entries are listed here and edited
// in the Toolkit Environment dialog, reached through "Properties" of the list's button.
#pragma once

#include "ide/settings/ui/CProjectPropertyPage.h"

#include <string>
#include <vector>

class QAction;
class QToolButton;

namespace ide {

class CProjectEnv : public CProjectPropertyPage {
    Q_OBJECT
public:
    explicit CProjectEnv(QWidget* parent = nullptr);

    void SetSettings(CProjectSettings* settings) override;
    void ApplySettings() override;

    // "&Browse": the folder browser for the toolkit folder.
    void OnBrowse();
    // How the browser ended: OK takes a chosen folder and marks the page modified, even
    // when nothing was chosen.
    void TakeBrowsedFolder(bool ok, const QString& folder);
    // "Properties": the Toolkit Environment dialog over the page's entries.
    void OnEnvironmentProperties();

    const std::vector<std::string>& Entries() const { return entries_; }
    QComboBox* EnvironmentList() const { return list_; }
    QAction* PropertiesAction() const { return properties_; }

private:
    void FillEnvironmentList();

    QLineEdit* folder_;
    QComboBox* list_;
    QToolButton* listButton_;
    QAction* properties_;
    std::vector<std::string> entries_;
};

} // namespace ide
