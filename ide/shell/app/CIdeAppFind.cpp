// The application's Find in Files command: each search gets a new engine (the previous one
// stopped first) and the dialog; closing the main frame stops the search and frees the
// output it has queued.
#include "ide/shell/app/CIdeApp.h"

#include "ide/shell/find/CFindInFiles.h"
#include "ide/shell/find/CFindInFilesDlg.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandMap.h"

namespace ide {

void CIdeApp::OnFindInFiles()
{
    // The earlier search's queued hits stay: they land before the new search clears its pane.
    findInFiles_.reset();
    findInFiles_ = std::make_unique<CFindInFiles>();
    CFindInFilesDlg dialog(findHost_, *findInFiles_, DialogParent());
    dialog.exec();
}

void CIdeApp::StopFindInFiles()
{
    if (!findInFiles_)
        return;
    findInFiles_->Stop();
    findInFiles_.reset();
    platform::Message message;
    while (platform::MessageQueue::current().peek(message, WM_IDE_OUTPUT, WM_IDE_OUTPUT, platform::PeekMode::Remove))
        FreeOutputPayload(message.wParam, message.lParam);
}

void CIdeApp::AddFindCommands(platform::CommandMap& commands)
{
    commands.on(cmd::FIND_IN_FILES, [this] { OnFindInFiles(); });
}

} // namespace ide
