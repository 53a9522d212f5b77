// What the serial terminal needs from the application around it: the settings store, the
// debug session's serial port, the board port it may have to take over, the Build pane,
// the board's run mode, and the application's record of whether the terminal is shown.
// The application provides it; tests fake it.
#pragma once

#include <string>

namespace ide {

class COptions;
class IDebugSerialSession;
class ITerminalPort;

class ITerminalHost {
public:
    virtual ~ITerminalHost() = default;

    virtual COptions& GetOptions() = 0;
    // The running debug session's serial port; null when no session exists.
    virtual IDebugSerialSession* GetDebugSerialSession() = 0;
    // Closes the application's board port when it holds the terminal's device (the loader's
    // port is the terminal's).
    virtual void ReleaseSharedBoardPort() = 0;
    // A line for the Build pane, not parsed.
    virtual void AddBuildLine(const std::string& line) = 0;

    virtual bool GetRunMode() = 0;
    // The run-mode flag and the Set Mode button.
    virtual void SetRunModeButton(bool run) = 0;
    virtual int SetBoardMode(int mode) = 0;

    virtual void SetTerminalShown(bool shown) = 0;
    // The terminal window, while it exists (null when it goes).
    virtual void SetTerminal(ITerminalPort* terminal) = 0;
};

} // namespace ide
