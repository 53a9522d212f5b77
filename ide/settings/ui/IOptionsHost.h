// What the Options sheet needs from the application when its pages apply: the terminal
// window takes new settings, the board goes back into its mode, open source documents take
// the editor options, and the unnamed default project follows the new defaults.
#pragma once

namespace ide {

struct TerminalSettings;

class IOptionsHost {
public:
    virtual ~IOptionsHost() = default;
    // Hands the terminal window its new settings with the port applied; when its port is
    // open and the port settings changed, it is closed and opened again the way it was.
    virtual void ApplyTerminalSettings(const TerminalSettings& settings, bool portSettingsChanged) = 0;
    // Puts the board into the application's current run mode again.
    virtual void RestoreBoardMode() = 0;
    virtual void ApplyEditorOptionsToDocuments() = 0;
    // When the current project is the unnamed default project, makes it again from the
    // new defaults.
    virtual void RecreateDefaultProject() = 0;
};

} // namespace ide
