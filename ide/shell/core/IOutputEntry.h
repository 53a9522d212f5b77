// The output entry: the one way the parts of `ide` write to the panes of the output window
// on the user-interface thread. The application implements it (the message goes to the main
// window and is handled before the call returns); the writers name a pane and a text, and
// never make or free a payload themselves.
#pragma once

#include "ide/shell/core/IdeMessages.h"

#include <cstdint>
#include <string>

namespace ide {

class IOutputEntry {
public:
    virtual ~IOutputEntry() = default;

    // Delivers one WM_IDE_OUTPUT message; its payload is taken (freed when no window handles
    // it). Always 0.
    virtual intptr_t OnIdeOutput(intptr_t wParam, intptr_t lParam) = 0;

    void Write(const OutputMessage& message) { OnIdeOutput(message.wParam, message.lParam); }
    void ClearPane(int pane) { Write(OutputClear(pane)); }
    void ShowPane(int pane) { Write(OutputShow(pane)); }
    void WriteText(int pane, std::string text) { Write(OutputText(pane, std::move(text))); }
    void WriteLocated(int pane, OutputLocatedText record) { Write(OutputLocated(pane, std::move(record))); }
};

} // namespace ide
