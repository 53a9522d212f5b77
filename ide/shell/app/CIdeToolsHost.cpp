/*
 * Forwards each Tools and Help menu request to the application object it was made with, so those
 * menus reach the profile, frame, branding, folders and documents only through this interface.
 */
#include "ide/shell/app/CIdeToolsHost.h"

#include "ide/shell/app/CIdeApp.h"

namespace ide {

const platform::Profile* CIdeToolsHost::GetProfile()
{
    return app_.GetProfile();
}

CMainFrame* CIdeToolsHost::GetMainFrame()
{
    return app_.GetMainFrame();
}

QWidget* CIdeToolsHost::DialogParent()
{
    return app_.DialogParent();
}

const Branding& CIdeToolsHost::GetBranding()
{
    return app_.GetBranding();
}

std::string CIdeToolsHost::GetProgramSubfolder(const std::string& part)
{
    return app_.GetProgramSubfolder(part);
}

void CIdeToolsHost::OpenDocument(const std::string& path)
{
    // Without a document manager the request is dropped, and the opened document, or its absence,
    // is not reported back.
    if (CDocManagerEx* manager = app_.GetDocManager())
        manager->OpenDocumentFile(path);
}

} // namespace ide
