#include "ide/shell/app/IdeMainWindow.h"

#include "ide/shell/output/CBuildOutput.h"
#include "ide/debugger/SimDeviceCatalogue.h"
#include "ide/debugger/ui/CCallstackBar.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/app/VariableWindowsLink.h"
#include "ide/settings/ui/CProjectPages.h"
#include "ide/settings/ui/CTreeViewFile.h"
#include "ide/shell/frame/CChildFrame.h"
#include "ide/shell/app/CommandLineOptions.h"
#include "ide/shell/app/MemoryWindowsLink.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocumentFrame.h"
#include "platform/ui/DocumentView.h"

#include <QMdiArea>
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/CIdeDebugHost.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStatusBar>

namespace ide {

IdeMainWindow::IdeMainWindow(CIdeApp& app) : app_(app), host_(app)
{
}

IdeMainWindow::~IdeMainWindow()
{
    // The documents' windows go with the frame: the documents go first.
    app_.GetBuildHost().SetDocuments(nullptr);
    app_.GetDebugHost().SetDocuments(nullptr);
    SetSourceBreakpoints(nullptr);
    if (CDocManagerEx* docs = app_.GetDocManager()) {
        docs->CloseAllDocuments();
        docs->SetFrameFactory({});
        docs->SetDialogParent(nullptr);
        docs->SetLastFolderAccess({});
    }
    app_.SetProjectSettingsSheet({});
    app_.SetMainWindow({});
    app_.SetMainFrame(nullptr);
    app_.GetBuildHost().SetBuildPane(nullptr, {});
    DisconnectMemoryWindows(app_.GetDebugHost());
    CIdeDebugHost& debug = app_.GetDebugHost();
    debug.SetFrame(nullptr);
    debug.SetCallStackWindow(nullptr);
    debug.SetVariablesWindow(nullptr);
    debug.SetSpecialFeaturesWindow(nullptr);
    debug.SetVariableTooltip({});
    CSourceView::SetVariableValueSource({});
}

bool IdeMainWindow::Create()
{
    QApplication::setApplicationName(QString::fromStdString(app_.GetBranding().applicationName));
    // Without a desktop theme (a bare session, offscreen) the freedesktop icons of Adwaita
    // keep the toolbars in one style; Qt's own icons stand in for any it lacks.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        QStringList paths = QIcon::themeSearchPaths();
        const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
        for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (!paths.contains(dir + QStringLiteral("/icons")))
                paths << dir + QStringLiteral("/icons");
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    // A project stands from the start (the frame's commands read it); the command line's
    // project or file replaces it once the frame can show documents.
    if (!app_.GetCurrentProject())
        app_.CreateDefaultProject();
    // The kit's icon for every window of the program (a document window's, at the left of the
    // menu bar while it is maximised, too); a branding library's stands over the main window's.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tessaly/tessaly.svg")));
    // The desktop entry the desktop finds the program's launcher and icon by (on Wayland the
    // only way the window gets its icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("tessaly-ide"));
    frame_ = std::make_unique<CMainFrame>(host_);
    if (frame_->OnCreate() != 0)
        return false;
    if (const QString branded = QString::fromStdString(app_.GetBranding().icon); !branded.isEmpty() && QFileInfo::exists(branded))
        frame_->setWindowIcon(QIcon(branded));
    app_.SetMainWindow(frame_->Handle());
    CBuildOutput* build = frame_->GetBuildOutput();
    app_.GetBuildHost().SetBuildPane(build, build->Handle());
    ConnectMemoryWindows(app_, *frame_);
    app_.GetDebugHost().SetFrame(frame_.get());
    app_.GetDebugHost().SetCallStackWindow(frame_->CallStackBar());
    ConnectVariableWindows(app_, *frame_);
    // The Set Mode button shows the mode the board was last switched to.
    QObject::connect(&frame_->Router(), &platform::CommandRouter::updated, frame_.get(), [this, shown = -1]() mutable {
        const int run = app_.GetDownloads().GetRunMode() ? 1 : 0;
        if (shown == run)
            return;
        shown = run;
        frame_->SetButtonImage(cmd::SET_MODE, shown ? "system-run" : "media-playlist-repeat");
    });
    if (CDocManagerEx* docs = app_.GetDocManager()) {
        documents_ = std::make_unique<CIdeDocuments>(app_, *docs, [this]() -> platform::Document* {
            auto* sub = qobject_cast<platform::DocumentFrame*>(frame_->MdiArea()->activeSubWindow());
            return sub ? sub->GetActiveDocument() : nullptr;
        });
        app_.GetBuildHost().SetDocuments(documents_.get());
        app_.GetDebugHost().SetDocuments(documents_.get());
        SetSourceBreakpoints(documents_.get());
        docs->SetDialogParent(frame_.get());
        docs->SetFrameFactory([this](platform::Document&) -> platform::DocumentFrame* { return CChildFrame::Create(*frame_); });
        docs->SetLastFolderAccess([this]() -> std::string& {
            static std::string none;
            CProject* project = app_.GetCurrentProject();
            return project ? project->lastBrowseDirectory : none;
        });
    }
    app_.SetMainFrame(frame_.get());
    app_.SetProjectSettingsSheet([this] {
        CProject* project = app_.GetCurrentProject();
        COptions* options = app_.GetOptions();
        const SimDeviceCatalogue simDevices;
        return project && options && CProjectPages::Edit(*project, *options, simDevices, frame_.get());
    });
    app_.GetToolsAndHelp().RebuildToolsMenu();
    app_.GetToolsAndHelp().LoadHelpMenuItems();
    app_.GetToolsAndHelp().UpdateAboutMenuText();
    if (auto* tree = qobject_cast<CTreeViewFile*>(frame_->WorkspaceTree())) {
        tree->openDocument = [this](const std::string& path) {
            if (CDocManagerEx* docs = app_.GetDocManager())
                if (platform::Document* doc = docs->OpenDocumentFile(path); doc && !doc->GetViews().empty())
                    if (platform::DocumentFrame* child = doc->GetViews().front()->GetParentFrame())
                        child->ActivateFrame();
        };
        tree->projectMenu = [this] { return frame_->ProjectMenu(); };
    }
    frame_->Router().updateAll();
    frame_->show();
    // The command line is carried out over the shown window, so that what it has to say (a
    // project that cannot be opened) stands over the program, not over an empty screen.
    app_.OpenCommandLine();
    app_.RefreshWorkspace();
    // The commands' states follow the project just opened at once, not at the next idle time.
    frame_->Router().updateAll();
    return true;
}

int IdeMainWindow::Run()
{
    // The program ends with its frame: a window a visual plug-in left open (or any other
    // top-level window) does not keep it running, nor the debug session inside it.
    // (exit, not quit: quit asks every window to close first and gives up when one stays.)
    QObject::connect(frame_.get(), &CMainFrame::closed, qApp, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

} // namespace ide
