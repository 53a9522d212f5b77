// What download and the board's mode switch need from the application around them: the
// output entry (the Loader and Build panes), the settings store, the build engine with its
// process runner and folder stack (a download may first build), and the terminal whose port
// a loader may share. The application provides it.
#pragma once

namespace ide {

class CBuildEngine;
class CFolderStack;
class COptions;
class IOutputEntry;
class ITerminalPort;
class ProcessRunner;

class IDownloadHost {
public:
    virtual ~IDownloadHost() = default;

    virtual IOutputEntry& Output() = 0;
    // Null while there is none.
    virtual COptions* GetOptions() = 0;
    virtual CBuildEngine& GetBuildEngine() = 0;
    // Before the build that a download of a missing file asks for.
    virtual void ClearAndShowBuildPane() = 0;
    virtual ProcessRunner& GetProcessRunner() = 0;
    virtual CFolderStack& GetFolderStack() = 0;
    // The terminal window while it exists, and whether it is shown.
    virtual ITerminalPort* GetTerminal() = 0;
    virtual bool IsTerminalShown() = 0;
};

} // namespace ide
