// A download or a build that needs the terminal's device: the terminal's port is closed for
// it and opened again afterwards the way it was open (for the loader, or normally).
#pragma once

namespace ide {

class ITerminalPort;

class TerminalPortRelease {
public:
    // Closes the terminal's port; when the terminal is shown, remembers whether it was
    // connected and how, so that Reopen can open it again.
    TerminalPortRelease(ITerminalPort* terminal, bool shown);
    // Opens it again when it had been connected (once).
    void Reopen();
    bool WasConnected() const { return wasConnected_; }

private:
    ITerminalPort* terminal_;
    bool wasConnected_ = false;
    bool forLoader_ = false;
};

} // namespace ide
