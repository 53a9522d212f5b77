/*
 * Gives Find in Files the application's profile, settings, current project and recent search
 * folders, plus the source view of the focused document window.
 */
#include "ide/shell/app/CIdeFindHost.h"

#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/frame/CMainFrame.h"
#include "platform/ui/DocumentFrame.h"

#include <QMdiArea>

namespace ide {

const platform::Profile& CIdeFindHost::GetProfile()
{
    return *app_.GetProfile();
}

COptions* CIdeFindHost::GetOptions()
{
    return app_.GetOptions();
}

CProject* CIdeFindHost::GetCurrentProject()
{
    return app_.GetCurrentProject();
}

CRecentProjectList* CIdeFindHost::GetRecentSearchFolders()
{
    return app_.GetRecentSearchFolders();
}

CSourceView* CIdeFindHost::GetActiveSourceView()
{
    CMainFrame* frame = app_.GetMainFrame();
    // With no main frame or MDI area yet, there is no active view.
    if (!frame || !frame->MdiArea())
        return nullptr;
    auto* child = qobject_cast<platform::DocumentFrame*>(frame->MdiArea()->currentSubWindow());
    // The result is also null when the current subwindow is not a document frame or its active
    // view is not a source view.
    return child ? dynamic_cast<CSourceView*>(child->GetActiveView()) : nullptr;
}

} // namespace ide
