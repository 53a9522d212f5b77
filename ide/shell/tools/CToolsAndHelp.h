// The Tools and Help menus: the user tools, the Help items of the machine hive, the help
// page, the ASCII chart, Customize Tools and the About box. The frame keeps one menu bar
// whatever document is active, so the menus are filled once at start-up and the Tools menu
// again after Customize Tools. The application owns one.
#pragma once

#include <string>
#include <vector>

namespace platform {
class CommandMap;
}

namespace ide {

class IToolsHost;

class CToolsAndHelp {
public:
    explicit CToolsAndHelp(IToolsHost& host) : host_(host) {}

    void RebuildToolsMenu();
    // The Help items read from the machine hive, shown in the Help menu.
    void LoadHelpMenuItems();
    void UpdateAboutMenuText();
    // Starts the tool of the id without a shell and without waiting; true when it started.
    bool OnUserTool(unsigned id);
    // The kit's help page, opened in the HTML view; enabled only when the page exists.
    std::string GetHelpPagePath() const;
    void OnHelpTopics();
    bool OnUpdateHelpTopics() const;
    void OnAsciiChart();
    void OnAddTool();
    void OnAbout();
    void AddToolsCommands(platform::CommandMap& commands);

    // The Help items: their captions in the menu and the commands they run, one to one.
    const std::vector<std::string>& GetHelpMenuCaptions() const { return helpMenuCaptions_; }
    const std::vector<std::string>& GetHelpMenuCommands() const { return helpMenuCommands_; }
    void SetHelpMenuItems(std::vector<std::string> captions, std::vector<std::string> commands);

private:
    IToolsHost& host_;
    std::vector<std::string> helpMenuCaptions_;
    std::vector<std::string> helpMenuCommands_;
};

} // namespace ide
