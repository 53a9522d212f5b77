// The application's Tools and Help menus: the user tools, the Help items of the machine
// hive, the help page, the ASCII chart, Customize Tools and the About box.
#include "ide/shell/CIdeApp.h"

#include "ide/shell/CAboutDlg.h"
#include "ide/shell/CAsciiChartDlg.h"
#include "ide/shell/CMainFrame.h"
#include "ide/shell/CToolsDlg.h"
#include "ide/shell/ToolsMenu.h"
#include "ide/shell/UserTools.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandMap.h"

#include <QAction>
#include <QMenuBar>

#include <filesystem>

namespace ide {

// Needs both the main frame and the profile; the user tools are read from the profile again on
// every rebuild, so the menu shows what is stored at that moment.
void CIdeApp::RebuildToolsMenu()
{
    if (frame_ && profile_)
        ide::RebuildToolsMenu(*frame_->menuBar(), frame_->Router(), ReadUserTools(*profile_));
}

void CIdeApp::LoadHelpMenuItems()
{
    // Both lists are emptied first, so loading again replaces the items instead of adding to them;
    // captions and commands are parallel lists, and entry i of one belongs to entry i of the
    // other.
    helpMenuCaptions.clear();
    helpMenuCommands.clear();
    if (auto key = platform::RegKey::open(platform::Hive::LocalMachine, machineRegistryKey + "\\Help Menu Items")) {
        // Items beyond the range of their command ids are left out.
        const size_t room = cmd::HELP_ITEM_LAST - cmd::HELP_ITEM_FIRST + 1;
        for (const std::string& name : key->subKeyNames()) {
            // The lists stop growing once they hold one item per help-item command id (first and
            // last both count, hence the +1).
            if (helpMenuCaptions.size() == room)
                break;
            auto item = key->openSubKey(name);
            auto caption = item ? item->readString("Caption") : std::nullopt;
            auto command = item ? item->readString("Command") : std::nullopt;
            // A subkey without a Caption or without a Command is skipped and does not use up a
            // command id.
            if (!caption || !command)
                continue;
            helpMenuCaptions.push_back(*caption);
            helpMenuCommands.push_back(*command);
        }
    }
    // Only the captions go to the frame; the commands stay in the application, where
    // CIdeFrameHost::GetHelpItemCommands reads them by the same index.
    if (frame_)
        frame_->SetHelpItems(helpMenuCaptions);
}

void CIdeApp::UpdateAboutMenuText()
{
    if (!frame_)
        return;
    // If the router has no action for the About command, the caption stays as it is.
    if (QAction* about = frame_->Router().action(cmd::ABOUT))
        about->setText(QStringLiteral("&About %1").arg(QString::fromStdString(platform::literalLabel(applicationName))));
}

bool CIdeApp::OnUserTool(unsigned id)
{
    // Ids outside the user-tool range, or no profile, give false so the caller knows the command
    // was not handled.
    if (!profile_ || id < cmd::USER_TOOL_FIRST || id > cmd::USER_TOOL_LAST)
        return false;
    const std::vector<UserTool> tools = ReadUserTools(*profile_);
    // The tool is found by its offset in the range, e.g. USER_TOOL_FIRST + 2 gives the third
    // stored tool; the list is read again so edits from Customize Tools count at once.
    const size_t index = id - cmd::USER_TOOL_FIRST;
    // An id past the stored tools, or a tool with an empty name or command, is not run.
    if (index >= tools.size() || tools[index].name.empty() || tools[index].command.empty())
        return false;
    // Without a shell and without waiting; the tool outlives the program.
    return platform::startDetached(UserToolCommandLine(tools[index]), tools[index].dir);
}

std::string CIdeApp::GetHelpPagePath() const
{
    return GetProgramSubfolder("help") + "/help.htm";
}

// The file is checked again when the command runs, not only when the menu state was last updated.
void CIdeApp::OnHelpTopics()
{
    if (docManager_ && OnUpdateHelpTopics())
        docManager_->OpenDocumentFile(GetHelpPagePath());
}

bool CIdeApp::OnUpdateHelpTopics() const
{
    // The error_code overload gives false for a missing or unreadable path instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(GetHelpPagePath(), ec);
}

void CIdeApp::OnAsciiChart()
{
    CAsciiChartDlg dialog(DialogParent());
    dialog.exec();
}

void CIdeApp::OnAddTool()
{
    if (!profile_)
        return;
    // The callback rebuilds the Tools menu, so tools added or changed in the dialog appear in the
    // menu.
    CToolsDlg dialog(*profile_, [this] { RebuildToolsMenu(); }, DialogParent());
    dialog.exec();
}

void CIdeApp::OnAbout()
{
    CAboutDlg dialog({applicationName, copyright, emailAddress, webAddress, icon}, DialogParent());
    dialog.exec();
}

void CIdeApp::AddToolsCommands(platform::CommandMap& commands)
{
    commands.on(cmd::ASCII_CHART, [this] { OnAsciiChart(); });
    commands.on(cmd::ADD_TOOL, [this] { OnAddTool(); });
    commands.on(cmd::ABOUT, [this] { OnAbout(); });
    // The range handler drops OnUserTool's result; an id it cannot run simply does nothing.
    commands.onRange(cmd::USER_TOOL_FIRST, cmd::USER_TOOL_LAST, [this](unsigned id) { OnUserTool(id); });
    // Help Topics and Help open the same page and are enabled only while that page exists.
    for (unsigned id : {cmd::HELP_TOPICS, cmd::HELP}) {
        commands.on(id, [this] { OnHelpTopics(); });
        commands.onUpdate(id, [this](platform::CommandUpdate& u) { u.enable(OnUpdateHelpTopics()); });
    }
}

} // namespace ide
