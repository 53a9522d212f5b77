/*
 * Carries out what the Options sheet applies: terminal settings, editor options for open sources,
 * the board mode and a fresh unnamed project. It also opens the sheet for the Options and Terminal
 * Properties commands. With no settings store, the sheet does not open; with no terminal or
 * document manager, the matching steps do nothing.
 */
#include "ide/shell/app/CIdeOptionsHost.h"

#include "ide/editor/ui/CSourceDoc.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/ui/COptionPages.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/terminal/ITerminalPort.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace ide {

void CIdeOptionsHost::ApplyTerminalSettings(const TerminalSettings& settings, bool portSettingsChanged)
{
    ITerminalPort* terminal = app_.GetTerminal();
    if (!terminal)
        return;
    terminal->ApplySettings(settings, true);
    // The port is reopened only when port settings changed and the terminal is connected.
    if (!portSettingsChanged || !terminal->IsConnected())
        return;
    // The loader mode is read before closing, so the port reopens in the mode it had before.
    const bool forLoader = terminal->IsLoaderMode();
    terminal->ClosePort();
    if (forLoader)
        terminal->OpenPortForLoader();
    else
        terminal->OpenPort();
}

void CIdeOptionsHost::ApplyEditorOptionsToDocuments()
{
    CDocManagerEx* manager = app_.GetDocManager();
    if (!manager)
        return;
    for (platform::Document* doc : manager->GetDocuments())
        if (auto* source = dynamic_cast<CSourceDoc*>(doc))
            source->ApplyOptionsToViews();
}

void CIdeOptionsHost::RestoreBoardMode()
{
    CDownloads& downloads = app_.GetDownloads();
    // Any nonzero run mode maps to board mode 1, and zero maps to 0.
    downloads.SetBoardMode(downloads.GetRunMode() ? 1 : 0);
}

void CIdeOptionsHost::RecreateDefaultProject()
{
    CProject* project = app_.GetCurrentProject();
    COptions* options = app_.GetOptions();
    // Only an unnamed project is replaced. The new one is built from the store's current build
    // toolkit defaults.
    if (!project || project->IsNamed() || !options)
        return;
    auto fresh = std::make_unique<CProject>();
    fresh->ApplyToolkitDefaults(options, options->buildToolkit);
    app_.SetCurrentProject(std::move(fresh));
}

void CIdeOptionsHost::OnOptions(int firstPage, QWidget* parent)
{
    COptions* options = app_.GetOptions();
    if (!options)
        return;
    COptionPages sheet(*options, this, parent, firstPage);
    // Cancel leaves the store as it was; changes are applied only after OK, and then the user is
    // told.
    if (sheet.exec() != QDialog::Accepted)
        return;
    sheet.ApplyChanges();
    platform::messageBox(platform::loadString(IDS_OPTIONS_APPLIED), {}, platform::MB_OK | platform::MB_ICONINFORMATION);
}

} // namespace ide
