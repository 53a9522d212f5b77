// The application as the Options sheet sees it when its pages apply, and the commands that
// open the sheet (Tools > Options on its first page, Terminal Properties on the terminal's).
#pragma once

#include "ide/settings/ui/IOptionsHost.h"

class QWidget;

namespace ide {

class CIdeApp;

class CIdeOptionsHost : public IOptionsHost {
public:
    explicit CIdeOptionsHost(CIdeApp& app) : app_(app) {}

    void ApplyTerminalSettings(const TerminalSettings& settings, bool portSettingsChanged) override;
    void RestoreBoardMode() override;
    // Every open source document's views take the store's tab size and font.
    void ApplyEditorOptionsToDocuments() override;
    void RecreateDefaultProject() override;

    // Opens the sheet on a page; after OK applies it and says where the changes go.
    void OnOptions(int firstPage, QWidget* parent);

private:
    CIdeApp& app_;
};

} // namespace ide
