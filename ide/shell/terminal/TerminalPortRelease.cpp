/*
 * Closes the terminal's port around a download or build and reopens it once, in loader or normal
 * mode, only when it was shown and connected.
 */
#include "ide/shell/terminal/TerminalPortRelease.h"

#include "ide/shell/terminal/ITerminalPort.h"

namespace ide {

TerminalPortRelease::TerminalPortRelease(ITerminalPort* terminal, bool shown) : terminal_(terminal)
{
    if (!terminal_)
        return;
    if (shown) {
        wasConnected_ = terminal_->IsConnected();
        forLoader_ = terminal_->IsLoaderMode();
        terminal_->ClosePort();
    }
    // An unshown terminal is closed too but remembers nothing, so Reopen skips it.
    if (terminal_->IsConnected())
        terminal_->ClosePort();
}

void TerminalPortRelease::Reopen()
{
    if (!terminal_ || !wasConnected_)
        return;
    wasConnected_ = false;
    if (forLoader_)
        terminal_->OpenPortForLoader();
    else
        terminal_->OpenPort();
}

} // namespace ide
