/*
 * Builds the main frame around the application and tears it down again. Create picks an icon theme
 * and opens a project named on the command line, or else a default one. It then creates the frame
 * and registers it, the build pane, the debug host and the document manager's hooks with the
 * application. The destructor closes all documents and then clears those registrations. Run enters
 * the Qt event loop.
 */
#include "ide/shell/IdeMainWindow.h"

#include "ide/shell/CBuildOutput.h"
#include "ide/debugger/ui/CCallstackBar.h"
#include "ide/shell/CChildFrame.h"
#include "ide/shell/CIdeApp.h"
#include "ide/shell/CIdeDebugHost.h"
#include "ide/shell/FrameCommandIds.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QIcon>
#include <QStatusBar>

IdeMainWindow::IdeMainWindow(CIdeApp& app) : app_(app), host_(app)
{
}

IdeMainWindow::~IdeMainWindow()
{
    // The documents' windows go with the frame: the documents go first.
    if (CDocManagerEx* docs = app_.GetDocManager()) {
        docs->CloseAllDocuments();
        // The frame factory and the folder access both capture this window, so they are cleared
        // along with the dialog parent while the window still exists.
        docs->SetFrameFactory({});
        docs->SetDialogParent(nullptr);
        docs->SetLastFolderAccess({});
    }
    app_.SetMainWindow({});
    app_.GetBuildHost().SetBuildPane(nullptr, {});
    CIdeDebugHost& debug = app_.GetDebugHost();
    debug.SetFrame(nullptr);
    debug.SetCallStackWindow(nullptr);
}

bool IdeMainWindow::Create()
{
    QApplication::setApplicationName(QString::fromStdString(app_.applicationName));
    // Without a desktop theme (a bare session, offscreen) the freedesktop icons of Adwaita
    // keep the toolbars in one style; Qt's own icons stand in for any it lacks.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        QStringList paths = QIcon::themeSearchPaths();
        // When XDG_DATA_DIRS is unset the two usual folders are used. Each folder's "icons"
        // subfolder is appended unless it is already on the search path.
        const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
        for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (!paths.contains(dir + QStringLiteral("/icons")))
                paths << dir + QStringLiteral("/icons");
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    openCommandLineProject();
    if (!app_.GetCurrentProject()) {
        // With no project file open an unnamed default project stands.
        auto project = std::make_unique<CProject>();
        if (COptions* options = app_.GetOptions())
            project->ApplyToolkitDefaults(options, options->buildToolkit);
        app_.SetCurrentProject(std::move(project));
    }
    frame_ = std::make_unique<CMainFrame>(host_);
    // A nonzero result from OnCreate means failure, and Create returns before anything is
    // registered with the application.
    if (frame_->OnCreate() != 0)
        return false;
    app_.SetMainWindow(frame_->Handle());
    CBuildOutput* build = frame_->GetBuildOutput();
    app_.GetBuildHost().SetBuildPane(build, build->Handle());
    frame_->SetHelpItems(app_.helpMenuCaptions);
    app_.GetDebugHost().SetFrame(frame_.get());
    app_.GetDebugHost().SetCallStackWindow(frame_->CallStackBar());
    // The Set Mode button shows the mode the board was last switched to.
    QObject::connect(&frame_->Router(), &platform::CommandRouter::updated, frame_.get(), [this, shown = -1]() mutable {
        if (shown == app_.runMode)
            return;
        shown = app_.runMode;
        frame_->SetButtonImage(cmd::SET_MODE, shown ? "system-run" : "media-playlist-repeat");
    });
    if (CDocManagerEx* docs = app_.GetDocManager()) {
        docs->SetDialogParent(frame_.get());
        docs->SetFrameFactory([this](platform::Document&) -> platform::DocumentFrame* { return CChildFrame::Create(*frame_); });
        docs->SetLastFolderAccess([this]() -> std::string& {
            // With no project the caller still gets a valid reference, to one static string that
            // every such call shares.
            static std::string none;
            CProject* project = app_.GetCurrentProject();
            return project ? project->lastBrowseDirectory : none;
        });
    }
    if (app_.GetCurrentProject()->IsNamed())
        frame_->setWindowTitle(QString::fromStdString(app_.applicationName + " - " + app_.GetCurrentProject()->GetProjectName()));
    frame_->show();
    return true;
}

void IdeMainWindow::openCommandLineProject()
{
    std::string path;
    // The arguments are joined with blanks to rebuild a path that was split at its blanks. Only a
    // path whose extension is "prj" in any letter case, such as "My Proj.PRJ", is opened.
    for (const std::string& a : app_.GetCommandLine())
        path += (path.empty() ? "" : " ") + a;
    const auto dot = path.rfind('.');
    if (dot == std::string::npos)
        return;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != "prj")
        return;
    auto project = std::make_unique<CProject>();
    // On failure the current project stays unchanged, and Create then sets up the default project
    // if there is none.
    if (project->Open(path) != 0) {
        platform::messageBox("Error opening the project.", app_.applicationName, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    app_.SetCurrentProject(std::move(project));
}

int IdeMainWindow::Run()
{
    return QApplication::exec();
}
