// The interactive side of `ide` after start-up: the message pump and the message boxes of
// the user-interface thread, the main frame made and shown (maximised on a first run), the
// command line's project or file opened, and the message loop until the frame closes.
#pragma once

#include "ide/shell/app/CIdeDocuments.h"
#include "ide/shell/app/CIdeFrameHost.h"
#include "ide/shell/frame/CMainFrame.h"
#include "platform/ui/QtMessagePresenter.h"
#include "platform/ui/UiMessagePump.h"

#include <memory>

namespace ide {

class CIdeApp;

class IdeMainWindow {
public:
    explicit IdeMainWindow(CIdeApp& app);
    ~IdeMainWindow(); // the application's output entry no longer reaches the frame

    // Makes and shows the frame; false when it could not be made (its message was shown).
    bool Create();
    // Runs the message loop until the frame is closed; the loop's result.
    int Run();

    CMainFrame& Frame() { return *frame_; }
    CIdeFrameHost& Host() { return host_; }

private:
    CIdeApp& app_;
    platform::UiMessagePump pump_;
    platform::QtMessagePresenter presenter_;
    CIdeFrameHost host_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CIdeDocuments> documents_;
};

} // namespace ide
