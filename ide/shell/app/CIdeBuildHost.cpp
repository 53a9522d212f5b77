/*
 * Adapts the application object to the build engine's host interface. Settings, project, message
 * boxes, downloads and wraps go straight to the application. Build output goes to the pane
 * installed by SetBuildPane, or through AddText here into the application's output entry.
 * PostGotoFirstError uses the stored view handle only when it is non-null.
 */
#include "ide/shell/app/CIdeBuildHost.h"

#include "ide/build/BuildOutputText.h"
#include "ide/settings/ResultCodes.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/MessageBox.h"

namespace ide {

void CIdeBuildHost::SetBuildPane(IBuildOutputSink* pane, platform::WindowHandle view)
{
    pane_ = pane;
    // A null handle leaves PostGotoFirstError with nothing to post to, even when a pane object was
    // set.
    paneView_ = std::move(view);
}

COptions& CIdeBuildHost::GetOptions() { return *app_.GetOptions(); }

CProject& CIdeBuildHost::GetProject() { return *app_.GetCurrentProject(); }

void CIdeBuildHost::ClearAndShowBuildPane()
{
    // The pane is cleared before it is shown, so the new build's output starts on an empty pane.
    app_.ClearPane(IDE_PANE_BUILD);
    app_.ShowPane(IDE_PANE_BUILD);
}

void CIdeBuildHost::PostGotoFirstError()
{
    if (paneView_)
        platform::postMessage(paneView_, WM_IDE_GOTO_FIRST_ERROR, 0, 0);
}

BuildAnswer CIdeBuildHost::ShowMessage(const std::string& text, BuildBox box, BuildIcon icon, bool defaultNo)
{
    // Any box kind other than YesNo or YesNoCancel means a lone OK button. For example, YesNo with
    // Question and defaultNo gives MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2.
    unsigned style = box == BuildBox::YesNo ? platform::MB_YESNO
                     : box == BuildBox::YesNoCancel ? platform::MB_YESNOCANCEL
                                                    : platform::MB_OK;
    switch (icon) {
    case BuildIcon::Information: style |= platform::MB_ICONINFORMATION; break;
    case BuildIcon::Warning: style |= platform::MB_ICONWARNING; break;
    case BuildIcon::Error: style |= platform::MB_ICONERROR; break;
    case BuildIcon::Question: style |= platform::MB_ICONQUESTION; break;
    }
    if (defaultNo)
        style |= platform::MB_DEFBUTTON2;
    // Any result other than Yes, No or Cancel, such as OK from an MB_OK box, maps to
    // BuildAnswer::Ok.
    switch (platform::messageBox(text, app_.GetBranding().applicationName, style)) {
    case platform::IDYES: return BuildAnswer::Yes;
    case platform::IDNO: return BuildAnswer::No;
    case platform::IDCANCEL: return BuildAnswer::Cancel;
    default: return BuildAnswer::Ok;
    }
}

int CIdeBuildHost::DownloadAfterBuild(const std::string& downloadFile)
{
    return app_.GetDownloads().DownloadAfterBuild(downloadFile);
}

void CIdeBuildHost::AddText(const std::string& text, bool parse)
{
    CProject* project = app_.GetCurrentProject();
    // With no project open, MakeBuildOutputLines gets an empty toolkit name.
    std::string toolkit = project ? project->GetToolkitName() : std::string();
    for (BuildOutputLine& row : MakeBuildOutputLines(text, parse, toolkit)) {
        // Rows with a parsed location keep their file and line; the rest are written as plain
        // text.
        if (row.location)
            app_.WriteLocated(IDE_PANE_BUILD, {row.location->file, row.text, row.location->line});
        else
            app_.WriteText(IDE_PANE_BUILD, row.text);
    }
}

int CIdeBuildHost::WrapFileInDefaultProject()
{
    const std::optional<std::string> path = GetDocuments().GetActiveSourceDocumentPath();
    // A missing or empty active path gives kProjectNotCreated without calling the application.
    return path && !path->empty() ? app_.WrapFileInDefaultProject(*path) : kProjectNotCreated;
}

} // namespace ide
