// What the main frame needs from the application around it: the profile its layout lives
// in, the application's commands, the debug session's state, the Help items, the settings
// it reads, and the output panes' host. The application provides it; tests fake it.
#pragma once

#include <string>
#include <vector>

namespace platform {
class CommandMap;
class Profile;
} // namespace platform

namespace ide {

class IOutputHost;
class ITerminalHost;

class IMainFrameHost {
public:
    virtual ~IMainFrameHost() = default;

    virtual const platform::Profile& GetProfile() = 0;
    // The application's command map: the last target of every command.
    virtual const platform::CommandMap* GetAppCommands() = 0;
    virtual IOutputHost* GetOutputHost() = 0;

    virtual bool HasDebugSession() = 0;
    // The application's debug test (a session can run commands).
    virtual bool CanDebug() = 0;
    virtual void StopFindInFiles() = 0;

    // The commands of the Help items (1500 + index), "{ROOTDIR}" not yet replaced.
    virtual std::vector<std::string> GetHelpItemCommands() = 0;
    // The installation root, without a trailing separator.
    virtual std::string GetRootDir() = 0;
    // Where the calculator program may be, first first; the first that exists is used.
    virtual std::vector<std::string> GetCalculatorCandidates() = 0;
    // The settings store's OpenDocumentMaximized.
    virtual int GetOpenDocumentMaximized() = 0;
    virtual void SetOpenDocumentMaximized(int value) = 0;
    // What the terminal window stands on; without it the frame's terminal bar stays empty.
    virtual ITerminalHost* GetTerminalHost() { return nullptr; }
    // Opens an HTML page of the kit in the program's own view; false when it could not.
    virtual bool OpenHtmlPage(const std::string& /*path*/) { return false; }
    // Before the frame closes: every modified document asks whether to save it; false when
    // the user cancelled (the frame stays open).
    virtual bool SaveAllModified() { return true; }
};

} // namespace ide
