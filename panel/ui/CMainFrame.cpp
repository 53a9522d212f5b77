/*
 * Builds the main window around the tools view and sends commands to it. The constructor reads the
 * look and the recent-file list from the profile, connects the view's title and opened-script
 * signals, registers the frame's own commands, and gives the router a chain of the view's command
 * map followed by the frame's. It applies the look before the toolbar and menus are built, so
 * their pictures are drawn for that look, and only then starts the router's updates. The
 * recent-file entries are fixed actions whose texts UpdateRecentFileMenu rewrites whenever the
 * list changes.
 */
#include "panel/ui/CMainFrame.h"

#include "panel/ui/ApplicationLook.h"
#include "panel/ui/CAboutDlg.h"
#include "panel/ui/CToolsView.h"
#include "panel/ui/PanelPictures.h"
#include "panel/ui/ProgramInfo.h"
#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace brevik {

namespace {

// The profile section and key under which the chosen look's command id is stored.
constexpr const char* kWorkspace = "Workspace";
constexpr const char* kApplicationLook = "ApplicationLook";

} // namespace

// The initialiser list relies on declaration order: profile_ comes before look_ and recent_, so
// both read a profile that has already been moved in.
CMainFrame::CMainFrame(platform::Profile profile, std::string mapPath, QWidget* parent)
    : QMainWindow(parent), profile_(std::move(profile)),
      look_(static_cast<unsigned>(profile_.getInt(kWorkspace, kApplicationLook, cmd::APPLOOK_VS_2005))),
      view_(new CToolsView(std::move(mapPath), this)), router_(new platform::CommandRouter(this)), recent_(profile_)
{
    recent_.Read();
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QString::fromLatin1(ProgramName));
    // Brevik's own icon, on its dialogs and questions too (they take their owner's).
    setWindowIcon(QIcon(QStringLiteral(":/brevik/tessaly-brevik.svg")));
    setCentralWidget(view_);
    // Its dialogs and questions stay drawn over it, wherever they were asked from.
    platform::keepDialogsOverWindow(*this);
    view_->setFocus();
    platform::fitWindowSize(*this, QSize(640, 480));
    connect(view_, &CToolsView::titleChanged, this, &CMainFrame::SetTitle);
    // This fires for every successful read, whether from File Open or a recent entry, so the list
    // is added to and saved in one place.
    connect(view_, &CToolsView::scriptOpened, this, [this](const QString& path) {
        recent_.Add(path.toStdString());
        recent_.Write();
        UpdateRecentFileMenu();
    });

    commands_.on(cmd::APP_EXIT, [this] { close(); });
    commands_.on(cmd::ABOUT, [this] { OnAppAbout(); });
    commands_.on(cmd::VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    commands_.onUpdate(cmd::VIEW_STATUS_BAR, [this](platform::CommandUpdate& u) { u.setCheck(!statusBar()->isHidden()); });
    // All look ids share one handler, and the id equal to look_ is the one shown checked.
    commands_.onRange(cmd::APPLOOK_FIRST, cmd::APPLOOK_LAST, [this](unsigned id) { OnApplicationLook(id); });
    commands_.onUpdateRange(cmd::APPLOOK_FIRST, cmd::APPLOOK_LAST,
                            [this](platform::CommandUpdate& u) { u.setCheck(u.id() == look_); });
    // File commands are found in the view's map and the frame's own commands in commands_.
    router_->setChain([this] { return platform::CommandChain{&view_->commandMap(), &commands_}; });

    // This must come before CreateToolBar, because PanelPicture draws each picture for the
    // application palette in effect at that moment.
    OnApplicationLook(look_);
    CreateToolBar();
    // CreateMenus must follow CreateToolBar, because it uses toolBar_ and the actions the toolbar
    // step registered with the router.
    CreateMenus();
    statusBar()->showMessage(tr("Ready"));
    router_->updateAll();
    router_->startIdleUpdates();
}

void CMainFrame::CreateToolBar()
{
    using platform::CommandInfo;
    router_->add(CommandInfo{cmd::FILE_OPEN, tr("&Open...\tCtrl+O"), tr("Open an environment script"),
                             {QKeySequence(Qt::CTRL | Qt::Key_O)}, PanelPicture(*this, "document-open", QStyle::SP_DialogOpenButton), {}});
    router_->add(CommandInfo{cmd::FILE_SAVE, tr("&Save\tCtrl+S"), tr("Save the changes to the script"),
                             {QKeySequence(Qt::CTRL | Qt::Key_S)}, PanelPicture(*this, "document-save", QStyle::SP_DialogSaveButton), {}});
    router_->add(CommandInfo{cmd::FILE_SAVE_AS, tr("Save &As..."), tr("Save the script under a new name"), {}, {}, {}});
    router_->add(CommandInfo{cmd::APP_EXIT, tr("E&xit\tCtrl+Q"), tr("Quit the application; asks to save the changes"),
                             {QKeySequence(Qt::CTRL | Qt::Key_Q)}, {}, {}});
    router_->add(CommandInfo{cmd::ABOUT, tr("&About Brevik..."), tr("Program information and version"), {},
                             PanelPicture(*this, "help-about", QStyle::SP_MessageBoxQuestion), {}});
    router_->add(CommandInfo{cmd::VIEW_STATUS_BAR, tr("&Status Bar"), tr("Show or hide the status bar"), {}, {}, {}});

    toolBar_ = addToolBar(tr("Standard"));
    toolBar_->setObjectName(QStringLiteral("Standard"));
    toolBar_->addAction(router_->action(cmd::FILE_OPEN));
    toolBar_->addAction(router_->action(cmd::FILE_SAVE));
    toolBar_->addSeparator();
    toolBar_->addAction(router_->action(cmd::ABOUT));
}

void CMainFrame::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(router_->action(cmd::FILE_OPEN));
    file->addAction(router_->action(cmd::FILE_SAVE));
    file->addAction(router_->action(cmd::FILE_SAVE_AS));
    file->addSeparator();
    // Each slot gets an empty action here. Its lambda captures only the index, so a click opens
    // whichever file is at that place in the list when it is clicked.
    for (size_t i = 0; i < recentActions_.size(); ++i) {
        recentActions_[i] = file->addAction(QString());
        connect(recentActions_[i], &QAction::triggered, this, [this, i] { OnOpenRecentFile(i); });
    }
    UpdateRecentFileMenu();
    file->addSeparator();
    file->addAction(router_->action(cmd::APP_EXIT));

    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    QMenu* bars = viewMenu->addMenu(tr("&Toolbars and Docking Windows"));
    bars->addAction(toolBar_->toggleViewAction());
    toolBar_->toggleViewAction()->setText(tr("&Standard"));
    viewMenu->addAction(router_->action(cmd::VIEW_STATUS_BAR));
    QMenu* looks = viewMenu->addMenu(tr("&Application Look"));
    // The group makes the look actions exclusive, and the router's update handler chooses which
    // one is checked from look_.
    auto* radio = new QActionGroup(looks);
    for (const ApplicationLookInfo& look : ApplicationLooks()) {
        QAction* a = router_->add(platform::CommandInfo{look.command, QString::fromLatin1(look.menuText), {}, {}, {}, {}});
        a->setCheckable(true);
        radio->addAction(a);
        looks->addAction(a);
    }

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(router_->action(cmd::ABOUT));

    for (QMenu* menu : {file, viewMenu, looks, help})
        router_->watch(menu);
}

void CMainFrame::UpdateRecentFileMenu()
{
    const std::vector<std::string>& files = recent_.files();
    std::vector<std::string> names;
    for (const std::string& file : files)
        names.push_back(QFileInfo(QString::fromStdString(file)).fileName().toStdString());
    // The menu texts carry only the numbered file name; the full path goes to the status tip and
    // the tool tip.
    const std::vector<std::string> texts = platform::numberedMenuTexts(names);
    for (size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_[i];
        if (i < files.size()) {
            const QString path = QString::fromStdString(files[i]);
            action->setText(QString::fromStdString(texts[i]));
            action->setStatusTip(path);
            action->setToolTip(path);
        } else {
            action->setText(tr("&Recent File"));
            action->setStatusTip({});
        }
        // Slots past the end of the list are hidden, except the first, which stays visible and
        // disabled as a placeholder when the list is empty. For example, with one file, slot 0 is
        // enabled and the rest are hidden.
        action->setVisible(i < files.size() || i == 0);
        action->setEnabled(i < files.size());
    }
}

void CMainFrame::OnOpenRecentFile(size_t index)
{
    // The index is checked against the list as it is now. A cancelled question about unsaved
    // changes ends here, and nothing is opened.
    if (index >= recent_.files().size() || !view_->SaveModified())
        return;
    // The path is copied rather than referenced, because a successful OpenScript emits
    // scriptOpened, whose handler adds to recent_ and may change the list.
    const std::string path = recent_.files()[index];
    // OpenScript has already shown its message by this point; the unreadable entry is dropped, and
    // the list is saved and redrawn.
    if (!view_->OpenScript(path)) {
        recent_.Remove(path);
        recent_.Write();
        UpdateRecentFileMenu();
    }
}

void CMainFrame::OnApplicationLook(unsigned command)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    look_ = command;
    ApplyApplicationLook(command);
    // The look is stored every time, so the constructor's call writes back the value it just read.
    profile_.writeInt(kWorkspace, kApplicationLook, static_cast<int>(command));
    QApplication::restoreOverrideCursor();
}

void CMainFrame::SetTitle(const QString& text)
{
    setWindowTitle(text);
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Unsaved changes are never dropped unasked; a cancel or a failed save keeps the window.
    if (view_->SaveModified())
        event->accept();
    else
        event->ignore();
}

} // namespace brevik
