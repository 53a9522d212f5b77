/*
 * Connects the Tools and Help commands to their actions. User tools are read from the profile
 * again each time the menu is rebuilt or a tool runs. Help menu items come from registry subkeys
 * under the branding's machine key. The About, ASCII chart and Add Tool dialogs run modally.
 * Actions that need the frame or the profile do nothing when the host has none, and Help Topics is
 * enabled only while the help page exists in the program's help subfolder.
 */
#include "ide/shell/tools/CToolsAndHelp.h"

#include "ide/shell/tools/Branding.h"
#include "ide/shell/tools/CAboutDlg.h"
#include "ide/shell/tools/CAsciiChartDlg.h"
#include "ide/shell/frame/CMainFrame.h"
#include "ide/shell/tools/CToolsDlg.h"
#include "ide/shell/tools/IToolsHost.h"
#include "ide/shell/tools/ToolsMenu.h"
#include "ide/shell/tools/UserTools.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandMap.h"

#include <QAction>
#include <QMenuBar>

#include <filesystem>

namespace ide {

void CToolsAndHelp::RebuildToolsMenu()
{
    CMainFrame* frame = host_.GetMainFrame();
    const platform::Profile* profile = host_.GetProfile();
    // Rereading the profile on each rebuild keeps the menu in step with what the tools dialog
    // saved.
    if (frame && profile)
        ide::RebuildToolsMenu(*frame->menuBar(), frame->Router(), ReadUserTools(*profile));
}

void CToolsAndHelp::LoadHelpMenuItems()
{
    std::vector<std::string> captions;
    std::vector<std::string> commands;
    const std::string& machineKey = host_.GetBranding().machineRegistryKey;
    if (auto key = platform::RegKey::open(platform::Hive::LocalMachine, machineKey + "\\Help Menu Items")) {
        // Items beyond the range of their command ids are left out.
        const size_t room = cmd::HELP_ITEM_LAST - cmd::HELP_ITEM_FIRST + 1;
        for (const std::string& name : key->subKeyNames()) {
            if (captions.size() == room)
                break;
            auto item = key->openSubKey(name);
            auto caption = item ? item->readString("Caption") : std::nullopt;
            auto command = item ? item->readString("Command") : std::nullopt;
            // A subkey lacking either value is skipped, which keeps captions and commands the same
            // length and matched by index.
            if (!caption || !command)
                continue;
            captions.push_back(*caption);
            commands.push_back(*command);
        }
    }
    // Called even when the key cannot be opened, so earlier items are replaced by empty lists.
    SetHelpMenuItems(std::move(captions), std::move(commands));
}

void CToolsAndHelp::SetHelpMenuItems(std::vector<std::string> captions, std::vector<std::string> commands)
{
    helpMenuCaptions_ = std::move(captions);
    helpMenuCommands_ = std::move(commands);
    // The lists are stored even when there is no frame.
    if (CMainFrame* frame = host_.GetMainFrame())
        frame->SetHelpItems(helpMenuCaptions_);
}

void CToolsAndHelp::UpdateAboutMenuText()
{
    CMainFrame* frame = host_.GetMainFrame();
    if (!frame)
        return;
    if (QAction* about = frame->Router().action(cmd::ABOUT))
        about->setText(QStringLiteral("&About %1").arg(QString::fromStdString(platform::literalLabel(host_.GetBranding().applicationName))));
}

bool CToolsAndHelp::OnUserTool(unsigned id)
{
    const platform::Profile* profile = host_.GetProfile();
    if (!profile || id < cmd::USER_TOOL_FIRST || id > cmd::USER_TOOL_LAST)
        return false;
    const std::vector<UserTool> tools = ReadUserTools(*profile);
    // Ids map to tools by offset: USER_TOOL_FIRST + 2 runs the third tool, and entries past the
    // list or lacking a name or command are refused.
    const size_t index = id - cmd::USER_TOOL_FIRST;
    if (index >= tools.size() || tools[index].name.empty() || tools[index].command.empty())
        return false;
    // Without a shell and without waiting; the tool outlives the program.
    return platform::startDetached(UserToolCommandLine(tools[index]), tools[index].dir);
}

std::string CToolsAndHelp::GetHelpPagePath() const
{
    return host_.GetProgramSubfolder("help") + "/help.htm";
}

void CToolsAndHelp::OnHelpTopics()
{
    // Checks the file again, so a missing help page opens nothing even when the command arrives
    // without an update pass.
    if (OnUpdateHelpTopics())
        host_.OpenDocument(GetHelpPagePath());
}

bool CToolsAndHelp::OnUpdateHelpTopics() const
{
    std::error_code ec;
    // The error_code overload turns a failing check into false instead of an exception.
    return std::filesystem::is_regular_file(GetHelpPagePath(), ec);
}

void CToolsAndHelp::OnAsciiChart()
{
    // Stack-owned and modal: the dialog lives only while exec() runs.
    CAsciiChartDlg dialog(host_.DialogParent());
    dialog.exec();
}

void CToolsAndHelp::OnAddTool()
{
    const platform::Profile* profile = host_.GetProfile();
    if (!profile)
        return;
    // The dialog gets RebuildToolsMenu as a callback, so it can refresh the Tools menu.
    CToolsDlg dialog(*profile, [this] { RebuildToolsMenu(); }, host_.DialogParent());
    dialog.exec();
}

void CToolsAndHelp::OnAbout()
{
    const Branding& brand = host_.GetBranding();
    CAboutDlg dialog({brand.applicationName, brand.copyright, brand.emailAddress, brand.webAddress, brand.icon},
                     host_.DialogParent());
    dialog.exec();
}

void CToolsAndHelp::AddToolsCommands(platform::CommandMap& commands)
{
    commands.on(cmd::ASCII_CHART, [this] { OnAsciiChart(); });
    commands.on(cmd::ADD_TOOL, [this] { OnAddTool(); });
    commands.on(cmd::ABOUT, [this] { OnAbout(); });
    // One handler covers the whole user tool id range, and OnUserTool's result is dropped here.
    commands.onRange(cmd::USER_TOOL_FIRST, cmd::USER_TOOL_LAST, [this](unsigned id) { OnUserTool(id); });
    // Both help commands share one action and one enable rule.
    for (unsigned id : {cmd::HELP_TOPICS, cmd::HELP}) {
        commands.on(id, [this] { OnHelpTopics(); });
        commands.onUpdate(id, [this](platform::CommandUpdate& u) { u.enable(OnUpdateHelpTopics()); });
    }
}

} // namespace ide
