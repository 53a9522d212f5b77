/*
 * Builds and runs the main window: OnCreate makes the document area with its tab bar, the
 * commands, menus, toolbars, status bar and docking windows, and commands are routed through a
 * chain of the active view, its document, the frame's own map and the application's. WM_IDE_OUTPUT
 * messages reaching the frame's target are handed to the output tab. Which docking windows show is
 * kept as two masks, one for editing and one for debugging, saved with the dock layout and the
 * window placement in the profile when the frame closes. OnCreate must run before the frame is
 * used: mdi_, the bars, menus and panes stay null or empty until then, and created_ gates the
 * saving on close.
 */
#include "ide/shell/frame/CMainFrame.h"

#include "ide/settings/ui/CTreeViewFile.h"
#include "ide/debugger/ui/CCallstackBar.h"
#include "ide/debugger/ui/CDebugVarsBar.h"
#include "ide/debugger/ui/CSpecFeaturesBar.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/terminal/CTerminalBar.h"
#include "ide/debugger/ui/CMemoryBar.h"
#include "ide/debugger/ui/CRegisterBar.h"
#include "ide/shell/terminal/ITerminalHost.h"
#include "ide/shell/frame/CommandIcons.h"
#include "ide/shell/frame/IMainFrameHost.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/StringHelpers.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/DockLayout.h"
#include "platform/ui/ToolWindows.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentFrame.h"
#include "platform/ui/DocumentView.h"
#include "platform/ui/MenuTexts.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/WindowListMenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace ide {

namespace {

// The status bar's text while no command's fly-by text stands there.
const QString kIdleMessage = QStringLiteral("Ready");

// The profile sections of the window placement, of the two masks and of the dock layout.
constexpr const char* kSettings = "Settings";
constexpr const char* kSummary = "Bar State-Summary";
constexpr const char* kBarState = "Bar State";

// id is the bar's command, bit its flag in the two masks; cx is the width placeBars gives a bar at
// the sides, cy the height of one at the bottom.
struct BarSpec {
    int id;
    int bit;
    const char* caption;
    Qt::DockWidgetArea area;
    int cx, cy;
};

// The docking windows: id, mask bit, caption, first side and size.
constexpr BarSpec kBars[] = {
    {cmd::BAR_WORKSPACE, BAR_WORKSPACE, "Workspace", Qt::LeftDockWidgetArea, 200, 400},
    {cmd::BAR_OUTPUT, BAR_OUTPUT, "Output", Qt::BottomDockWidgetArea, 200, 200},
    {cmd::BAR_TERMINAL, BAR_TERMINAL, "Terminal", Qt::RightDockWidgetArea, 200, 200},
    {cmd::BAR_MEMORY, BAR_MEMORY, "Memory", Qt::RightDockWidgetArea, 200, 150},
    {cmd::BAR_VARIABLES, BAR_VARIABLES, "Variables", Qt::BottomDockWidgetArea, 300, 150},
    {cmd::BAR_REGISTERS, BAR_REGISTERS, "Registers", Qt::RightDockWidgetArea, 200, 150},
    {cmd::BAR_CALLSTACK, BAR_CALLSTACK, "Callstack", Qt::BottomDockWidgetArea, 200, 150},
    {cmd::BAR_SPECIAL_FEATURES, BAR_SPECIAL_FEATURES, "Special Features", Qt::RightDockWidgetArea, 150, 300},
};

QString toQ(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// The output tab exists from construction, before OnCreate; the target answers only WM_IDE_OUTPUT,
// with the output tab's result, and gives 0 for any other message.
CMainFrame::CMainFrame(IMainFrameHost& host)
    : host_(host),
      output_(new COutputTab(this)),
      target_([this](const platform::Message& m) -> intptr_t {
          if (m.id == WM_IDE_OUTPUT)
              return OnIdeOutput(m.wParam, m.lParam);
          return 0;
      }),
      router_(this)
{
    setObjectName(QStringLiteral("MainFrame"));
    // The chain is built anew each time the router asks, so it always follows the active document
    // window.
    router_.setChain([this] { return chain(); });
}

// The document area outlives this body (it goes with the base class): nothing it signals
// while it goes may reach the frame's members or the tab bar any more.
CMainFrame::~CMainFrame()
{
    // The docking windows hide as the base class takes them down: their signals must not
    // reach this frame's handlers any more.
    for (const auto& [id, bar] : bars_)
        disconnect(bar, nullptr, this, nullptr);
    // mdi_ is null when OnCreate never ran, and then there is nothing to disconnect.
    if (mdi_) {
        disconnect(mdi_, nullptr, this, nullptr);
        disconnect(mdi_, nullptr, &tabs_, nullptr);
        // Each sub-window signals the tab bar itself, so those links are cut one by one.
        for (QMdiSubWindow* w : mdi_->subWindowList())
            disconnect(w, nullptr, &tabs_, nullptr);
    }
    // The terminal's dock hides while the windows go: nothing of that reaches the frame.
    if (terminal_) {
        // The terminal dock's visibility handler calls the host, which must not happen while the
        // frame goes.
        disconnect(Bar(cmd::BAR_TERMINAL), nullptr, this, nullptr);
        disconnect(terminal_, nullptr, this, nullptr);
    }
}

platform::CommandChain CMainFrame::chain() const
{
    platform::CommandChain c;
    // Without an active document window the chain holds only the frame's and the application's
    // commands.
    if (mdi_ && mdi_->activeSubWindow()) {
        auto* frame = qobject_cast<platform::DocumentFrame*>(mdi_->activeSubWindow());
        auto* target = dynamic_cast<platform::CommandTarget*>(mdi_->activeSubWindow()->widget());
        // When the window's widget takes no commands, the frame's active view is tried instead.
        if (!target && frame)
            target = dynamic_cast<platform::CommandTarget*>(frame->GetActiveView());
        if (target)
            c.push_back(target->commandMap());
        if (frame)
            if (platform::Document* doc = frame->GetActiveDocument())
                c.push_back(doc->commandMap());
    }
    // The frame's commands come after the document's and before the application's.
    c.push_back(&commands_);
    c.push_back(host_.GetAppCommands());
    return c;
}

// Returns 0, or -1 when the output window's views cannot be made; created_ is then left false.
int CMainFrame::OnCreate()
{
    setWindowTitle(QApplication::applicationName());
    setDockNestingEnabled(true);
    // The left and right docking areas take the bottom corners, so bottom bars sit between the
    // side bars.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    // The document area with the tab bar above it.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabs_.setParent(central);
    layout->addWidget(&tabs_);
    // The tab bar sits above the document area, which takes all the height left.
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);

    // The placement is applied before any bar or menu is built.
    readPlacement();
    buildCommands();
    buildMenus();
    buildToolBars();
    buildStatusBar();

    // Workspace: one tab "Files" with the project tree.
    auto* workspaceTabs = new QTabWidget;
    workspaceTabs->setTabPosition(QTabWidget::South);
    workspaceTabs->setDocumentMode(true);
    workspaceTree_ = new CTreeViewFile;
    workspaceTabs->addTab(workspaceTree_, CommandIcon("folder", QStyle::SP_DirIcon), QStringLiteral("Files"));
    makeBar(cmd::BAR_WORKSPACE, QStringLiteral("Workspace"), Qt::LeftDockWidgetArea, workspaceTabs);

    // Any nonzero result of CreateViews is a failure and ends creation.
    if (output_->CreateViews(host_.GetOutputHost()) != 0) {
        platform::messageBox("Error creating Output window", "", platform::MB_OK | platform::MB_ICONERROR);
        return -1;
    }
    output_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(output_, &QWidget::customContextMenuRequested, this, [this] { viewMenu_->exec(QCursor::pos()); });
    // The output tab is itself the dock, so it is registered here rather than made by makeBar,
    // with its context menu connected just above.
    bars_[cmd::BAR_OUTPUT] = output_;
    addDockWidget(Qt::BottomDockWidgetArea, output_);
    output_->ShowTab(1);
    // Tab 1 is shown first, so tab 0 is the one left current.
    output_->ShowTab(0);

    // The terminal, then the debugger's windows: their contents come with their subsystem.
    if (ITerminalHost* terminalHost = host_.GetTerminalHost()) {
        terminal_ = new CTerminalBar(*terminalHost);
        terminal_->AddCommands(commands_);
        connect(terminal_, &CTerminalBar::connectionChanged, this, &CMainFrame::showConnection);
    }
    // Every bar but the workspace and the output gets its dock here: the call stack gets its own
    // content, the terminal its bar when there is one, all others an empty widget.
    for (const auto& b : kBars)
        if (b.id != cmd::BAR_WORKSPACE && b.id != cmd::BAR_OUTPUT)
            makeBar(b.id, QString::fromLatin1(b.caption), b.area,
                    b.id == cmd::BAR_CALLSTACK ? (callStack_ = new CCallstackBar)
                    : b.id == cmd::BAR_TERMINAL && terminal_ ? static_cast<QWidget*>(terminal_)
                                                            : new QWidget);
    // Four of those empty widgets are then deleted and replaced by the debugger windows, which are
    // kept in their members.
    for (auto [id, content] : {std::pair<int, QWidget*>{cmd::BAR_VARIABLES, variables_ = new CDebugVarsBar},
                               {cmd::BAR_SPECIAL_FEATURES, specFeatures_ = new CSpecFeaturesBar},
                               {cmd::BAR_MEMORY, memory_ = new CMemoryBar},
                               {cmd::BAR_REGISTERS, registers_ = new CRegisterBar}}) {
        delete Bar(id)->widget();
        Bar(id)->setWidget(content);
    }
    if (terminal_)
        connect(Bar(cmd::BAR_TERMINAL), &QDockWidget::visibilityChanged, this, [this] {
            // The host learns each change of the terminal dock's visibility.
            host_.GetTerminalHost()->SetTerminalShown(!Bar(cmd::BAR_TERMINAL)->isHidden());
        });
    // The editing layout: only the workspace and the output shown.
    placeBars(false);

    // A bar the layout leaves floating, and any the user floats, stays drawn over the frame;
    // so does every dialog and question, wherever it was asked from.
    platform::keepToolWindowsOverWindow(*this);
    platform::keepDialogsOverWindow(*this);
    const platform::Profile& profile = host_.GetProfile();
    // The default edit mask is applied, the saved dock layout is laid over it, and the masks read
    // from the profile (the current ones as defaults) are applied again.
    ApplyControlBarsMask(false);
    platform::loadDockLayout(*this, profile, kBarState);
    editMask_ = profile.getInt(kSummary, "EditControlBarsMask", editMask_);
    debugMask_ = profile.getInt(kSummary, "DebugControlBarsMask", debugMask_);
    ApplyControlBarsMask(false);
    // The layout and masks now in force are written straight back to the profile.
    platform::saveDockLayout(*this, profile, kBarState);
    profile.writeInt(kSummary, "EditControlBarsMask", editMask_);
    profile.writeInt(kSummary, "DebugControlBarsMask", debugMask_);

    // The tab bar is installed only once all bars are in place.
    tabs_.Install(this, mdi_, c_MDITabs::kTop);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::OnUpdateFrameTitle);
    connect(&router_, &platform::CommandRouter::updated, this, &CMainFrame::updateStatusPanes);
    router_.startIdleUpdates();
    router_.updateAll();
    // Set only at the very end: a failed OnCreate leaves the frame closing without asking to save
    // and without writing any settings.
    created_ = true;
    return 0;
}

QDockWidget* CMainFrame::makeBar(int id, const QString& caption, Qt::DockWidgetArea area, QWidget* content)
{
    auto* bar = new QDockWidget(caption, this);
    // Each bar gets an object name of its own, "Bar" followed by its id.
    bar->setObjectName(QStringLiteral("Bar%1").arg(id));
    bar->setAllowedAreas(Qt::AllDockWidgetAreas);
    bar->setWidget(content);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this] { viewMenu_->exec(QCursor::pos()); });
    addDockWidget(area, bar);
    // A later call with the same id replaces the earlier bar in bars_.
    bars_[id] = bar;
    return bar;
}

void CMainFrame::placeBars(bool debugging)
{
    QList<QDockWidget*> horizontal, vertical;
    QList<int> widths, heights;
    for (const auto& b : kBars) {
        QDockWidget* bar = Bar(b.id);
        // Special Features keeps its place and visibility whatever the layout.
        if (!bar || b.id == cmd::BAR_SPECIAL_FEATURES)
            continue;
        addDockWidget(b.area, bar);
        bar->setFloating(false);
        const bool always = b.id == cmd::BAR_WORKSPACE || b.id == cmd::BAR_OUTPUT;
        // Workspace and output always show; every other bar only in the debugging layout.
        bar->setVisible(always || debugging);
        // Bottom bars are sized by height (cy), the others by width (cx): Memory goes to the
        // right, 200 wide.
        if (b.area == Qt::BottomDockWidgetArea) {
            vertical << bar;
            heights << b.cy;
        } else {
            horizontal << bar;
            widths << b.cx;
        }
    }
    resizeDocks(horizontal, widths, Qt::Horizontal);
    resizeDocks(vertical, heights, Qt::Vertical);
}

QDockWidget* CMainFrame::Bar(int id) const
{
    // Null for an id with no bar, as for any id before OnCreate.
    auto it = bars_.find(id);
    return it == bars_.end() ? nullptr : it->second;
}

QToolBar* CMainFrame::ToolBar(int id) const
{
    auto it = toolBars_.find(id);
    return it == toolBars_.end() ? nullptr : it->second;
}

QLabel* CMainFrame::StatusPane(unsigned id) const
{
    auto it = panes_.find(id);
    return it == panes_.end() ? nullptr : it->second;
}

CBuildOutput* CMainFrame::GetBuildOutput() const
{
    return output_->BuildOutput();
}

COutputListView* CMainFrame::GetOutputView(int n) const
{
    // A pane number past the last pane falls back to pane 0.
    return output_->View(n >= COutputTab::kPaneCount ? 0 : n);
}

intptr_t CMainFrame::OnIdeOutput(intptr_t wParam, intptr_t lParam)
{
    return output_->HandleOutputMessage(wParam, lParam);
}

// --- masks ------------------------------------------------------------------------------

int CMainFrame::ComputeControlBarsMask() const
{
    // The bits of every bar not hidden; with only the workspace and the output shown, that is
    // BAR_WORKSPACE | BAR_OUTPUT.
    int mask = 0;
    for (const auto& b : kBars)
        if (QDockWidget* bar = Bar(b.id); bar && !bar->isHidden())
            mask |= b.bit;
    return mask;
}

void CMainFrame::SaveControlBarsMask(bool debug)
{
    (debug ? debugMask_ : editMask_) = ComputeControlBarsMask();
}

void CMainFrame::ApplyControlBarsMask(bool debug)
{
    // Every bar whose bit is clear is hidden, the workspace and the output included.
    const int mask = debug ? debugMask_ : editMask_;
    for (const auto& b : kBars)
        if (QDockWidget* bar = Bar(b.id))
            bar->setVisible((mask & b.bit) != 0);
}

void CMainFrame::OnDefaultBarPositions()
{
    // The debugging layout only when a session runs and it can debug.
    placeBars(host_.HasDebugSession() && host_.CanDebug());
    dockToolBars();
}

// --- placement --------------------------------------------------------------------------

void CMainFrame::readPlacement()
{
    const platform::Profile& p = host_.GetProfile();
    // A missing value gives 3, maximised; 2, which savePlacement writes for a minimised frame, is
    // read as 1, so the frame never opens minimised.
    int showCmd = p.getInt(kSettings, "wp.showCmd", 3);
    if (showCmd == 2)
        showCmd = 1;
    // Right and bottom are stored one past the edge, so 1 is taken off each for QRect's inclusive
    // corners.
    const QRect normal(QPoint(p.getInt(kSettings, "wp.left", 0), p.getInt(kSettings, "wp.top", 0)),
                       QPoint(p.getInt(kSettings, "wp.right", 0) - 1, p.getInt(kSettings, "wp.bottom", 0) - 1));
    // A placement kept from a larger screen (or another one) is fitted into this one's.
    if (normal.width() > 50 && normal.height() > 50) {
        platform::restoreWindowPlacement(*this, normal, showCmd == 3);
    } else {
        platform::fitWindowSize(*this, QSize(1024, 720));
        setWindowState(showCmd == 3 ? Qt::WindowMaximized : Qt::WindowNoState);
    }
}

void CMainFrame::savePlacement() const
{
    const platform::Profile& p = host_.GetProfile();
    // 3 for maximised, 2 for minimised, 1 otherwise, as readPlacement reads them.
    const int showCmd = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    // The restored geometry when Qt knows one, else the present geometry.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    // The other placement keys are written as 0; right and bottom get one past the edge.
    const std::pair<const char*, int> values[] = {
        {"wp.showCmd", showCmd},
        {"wp.flags", 0},
        {"wp.ptMinPosition.x", 0},
        {"wp.ptMinPosition.y", 0},
        {"wp.ptMaxPosition.x", 0},
        {"wp.ptMaxPosition.y", 0},
        {"wp.left", normal.left()},
        {"wp.right", normal.right() + 1},
        {"wp.top", normal.top()},
        {"wp.bottom", normal.bottom() + 1},
    };
    for (const auto& [name, value] : values)
        p.writeInt(kSettings, name, value);
}

// --- closing ----------------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A declined save keeps the frame open and writes nothing.
    if (created_ && !host_.SaveAllModified()) {
        event->ignore();
        return;
    }
    OnClose();
    event->accept();
    // Emitted only once the close has been accepted and the settings written.
    emit closed();
}

void CMainFrame::changeEvent(QEvent* event)
{
    // A palette change recolours the icons of every command action.
    if (event->type() == QEvent::PaletteChange)
        RecolourCommandIcons(router_.findChildren<QAction*>());
    QMainWindow::changeEvent(event);
}

void CMainFrame::OnClose()
{
    // Nothing is saved for a frame whose OnCreate has not completed.
    if (!created_)
        return;
    const platform::Profile& profile = host_.GetProfile();
    // Only the mask of the current mode is taken from the bars now shown; the other keeps its last
    // value.
    SaveControlBarsMask(host_.HasDebugSession());
    profile.writeInt(kSummary, "EditControlBarsMask", editMask_);
    profile.writeInt(kSummary, "DebugControlBarsMask", debugMask_);
    platform::saveDockLayout(*this, profile, kBarState);
    savePlacement();
    // The search is stopped and the terminal's port closed after the settings are written.
    host_.StopFindInFiles();
    if (terminal_)
        terminal_->ClosePort();
}

// --- title and tabs ---------------------------------------------------------------------

void CMainFrame::OnUpdateFrameTitle()
{
    const QString app = QApplication::applicationName();
    QMdiSubWindow* active = mdi_ ? mdi_->activeSubWindow() : nullptr;
    setWindowTitle(active ? app + QStringLiteral(" - [") + active->windowTitle() + QStringLiteral("]") : app);
    tabs_.Update();
}

void CMainFrame::SetButtonImage(unsigned id, const char* iconName)
{
    if (QAction* a = router_.action(id))
        SetCommandIcon(a, iconName);
}

// --- help items and the calculator --------------------------------------------------------

void CMainFrame::SetHelpItems(const std::vector<std::string>& captions)
{
    // Every action carrying data but the end separator is removed, which takes away the help items
    // an earlier call added.
    for (QAction* a : helpMenu_->actions())
        if (a != helpItemsEnd_ && a->data().isValid())
            helpMenu_->removeAction(a);
    // A caption is shown as the installation wrote it, with a letter the menu's other items leave.
    std::string letters = platform::menuLetters(*helpMenu_);
    // Captions past the last help item id are dropped.
    for (size_t i = 0; i < captions.size() && cmd::HELP_ITEM_FIRST + i <= cmd::HELP_ITEM_LAST; ++i) {
        const unsigned id = cmd::HELP_ITEM_FIRST + static_cast<unsigned>(i);
        const QString text = toQ(platform::labelWithFreeLetter(captions[i], letters));
        QAction* a = router_.add({id, text, QStringLiteral("Opens ") + toQ(captions[i]), {}, {}, {}});
        SetCommandIcon(a, "help-contents", QStyle::SP_DialogHelpButton);
        a->setText(text);
        // The data marks the item, so the next call removes it again.
        a->setData(id);
        // Each new item goes just above the second separator, so the items keep the captions'
        // order.
        helpMenu_->insertAction(helpItemsEnd_, a);
    }
}

void CMainFrame::openHelpItem(unsigned id)
{
    const std::vector<std::string> commands = host_.GetHelpItemCommands();
    const size_t index = id - cmd::HELP_ITEM_FIRST;
    // An id with no command behind it does nothing.
    if (index >= commands.size())
        return;
    std::string command = commands[index];
    const std::string root = host_.GetRootDir();
    // Each "{ROOTDIR}" (9 characters) is replaced by the root, and the search goes on after the
    // inserted text: "{ROOTDIR}/doc/index.htm" with root "/opt/k" becomes "/opt/k/doc/index.htm".
    for (size_t pos = command.find("{ROOTDIR}"); pos != std::string::npos; pos = command.find("{ROOTDIR}", pos + root.size()))
        command.replace(pos, 9, root);
    // The kit's pages open in the program's own view when the desktop has no program for
    // them; "File not found" is said only of a file that is not there.
    const QString path = toQ(platform::shellOpenFile(command));
    const bool exists = !path.isEmpty() && QFileInfo::exists(path);
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool page = exists && (suffix == QLatin1String("htm") || suffix == QLatin1String("html"));
    // An existing .htm or .html page with no desktop program is opened by the host; anything else
    // goes to the desktop.
    if (page && !platform::hasDesktopHandler(path.toStdString())) {
        if (host_.OpenHtmlPage(path.toStdString()))
            return;
    } else if (platform::shellOpen(command)) {
        return;
    }
    // Reached only when opening failed: a file that exists gets the no-program message, anything
    // else "File not found".
    if (exists)
        platform::messageBox("The desktop has no program that opens " + command + ".", "", platform::MB_OK);
    else
        platform::messageBox("File not found : " + command, "", platform::MB_OK);
}

// --- status bar ---------------------------------------------------------------------------

void CMainFrame::updateStatusPanes()
{
    const platform::CommandChain c = chain();
    for (auto& [id, label] : panes_) {
        // The connection pane follows the terminal's link instead, in showConnection.
        if (id == cmd::PANE_CONNECTION)
            continue;
        const platform::CommandUpdate state = platform::routeUpdate(c, id);
        // A pane whose update gives no answer is disabled; the line and column text is cleared
        // whenever the pane is disabled.
        const bool on = state.enabled.value_or(false);
        label->setEnabled(on);
        if (id == cmd::PANE_LINE_COLUMN)
            label->setText(on && state.text ? toQ(*state.text) : QString());
    }
    showConnection();
}

void CMainFrame::showConnection()
{
    // The terminal's link can close without the terminal closing it (a debug session that
    // ends takes its link along): the pane says what the link is now, like the commands.
    QLabel* pane = StatusPane(cmd::PANE_CONNECTION);
    // Without the pane or a terminal the pane keeps its text.
    if (!pane || !terminal_)
        return;
    const bool connected = terminal_->IsConnected();
    pane->setText(connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
    pane->setEnabled(connected);
}

void CMainFrame::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // Each text is the pane's widest sample: it fixes the label's minimum width, 12 pixels more
    // than the text.
    const std::pair<unsigned, const char*> panes[] = {
        {cmd::PANE_LINE_COLUMN, "Ln 000, Col 000"}, {cmd::PANE_CONNECTION, "Disconnected"},
        {cmd::INDICATOR_CAPS, "CAP"}, {cmd::INDICATOR_NUM, "NUM"}, {cmd::INDICATOR_SCRL, "SCRL"},
        {cmd::INDICATOR_OVR, "OVR"},
    };
    for (const auto& [id, text] : panes) {
        auto* label = new QLabel(QString::fromLatin1(text), bar);
        label->setObjectName(QStringLiteral("Pane%1").arg(id));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
        label->setEnabled(false);
        bar->addPermanentWidget(label);
        panes_[id] = label;
    }
    // The idle text stands whenever no fly-by text does: a toolbar button or a menu item takes
    // its text away when the mouse leaves it.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& text) {
        // Only an empty message brings back the idle text, so showing it does not fire this again.
        if (text.isEmpty())
            bar->showMessage(kIdleMessage);
    });
    bar->showMessage(kIdleMessage);
}

// --- commands, menus and toolbars ---------------------------------------------------------

namespace {

struct Item {
    unsigned id;
    const char* text;
    const char* status;
    QKeySequence key;
    // Without an icon name the command gets no icon; fallback is the standard pixmap used with it.
    const char* icon = nullptr;
    QStyle::StandardPixmap fallback = QStyle::SP_CustomBase;
};

// Every command a menu or toolbar shows: text, status-bar text, key and icon. Made on first
// use: standard keys can only be asked for once the application exists.
const std::vector<Item>& items()
{
    // Built once, on the first call, which must come after the application exists.
    static const std::vector<Item> list = {
    {cmd::FILE_NEW, "&New...", "Creates a new document", QKeySequence::New, "document-new", QStyle::SP_FileIcon},
    {cmd::FILE_OPEN, "&Open...", "Opens an existing document", QKeySequence::Open, "document-open", QStyle::SP_DialogOpenButton},
    {cmd::FILE_CLOSE, "&Close", "Closes the active document", {}, "window-close", QStyle::SP_DialogCloseButton},
    {cmd::FILE_SAVE, "&Save", "Saves the active document", QKeySequence::Save, "document-save", QStyle::SP_DialogSaveButton},
    {cmd::FILE_SAVE_AS, "Save &As...", "Saves the active document under a new name", QKeySequence::SaveAs, "document-save-as"},
    {cmd::SAVE_ALL, "Sav&e All", "Saves all open documents", {}, "document-save-all", QStyle::SP_DriveFDIcon},
    {cmd::CLOSE_ALL, "C&lose All", "Closes all open documents", {}, "window-close"},
    {cmd::FILE_PAGE_SETUP, "Page Set&up...", "Changes the page margins of printing", {}, "document-page-setup"},
    {cmd::FILE_PRINT_PREVIEW, "Print Pre&view", "Shows the pages as they would be printed", {}, "document-print-preview"},
    {cmd::FILE_PRINT, "&Print...", "Prints the active document", QKeySequence::Print, "document-print"},
    {cmd::APP_EXIT, "E&xit", "Quits the application", QKeySequence::Quit, "application-exit"},
    {cmd::EDIT_UNDO, "&Undo", "Undoes the last action", QKeySequence::Undo, "edit-undo", QStyle::SP_ArrowBack},
    {cmd::EDIT_REDO, "&Redo", "Redoes the previously undone action", QKeySequence::Redo, "edit-redo", QStyle::SP_ArrowForward},
    {cmd::EDIT_CUT, "Cu&t", "Cuts the selection to the clipboard", QKeySequence::Cut, "edit-cut"},
    {cmd::EDIT_COPY, "&Copy", "Copies the selection to the clipboard", QKeySequence::Copy, "edit-copy"},
    {cmd::EDIT_PASTE, "&Paste", "Inserts the clipboard's contents", QKeySequence::Paste, "edit-paste"},
    {cmd::EDIT_SELECT_ALL, "Select A&ll", "Selects the whole document", QKeySequence::SelectAll, "edit-select-all"},
    {cmd::EDIT_READ_ONLY, "Read &Only", "Makes the active document read-only or writable again", {}, "object-locked"},
    {cmd::EDIT_FIND, "&Find...", "Finds a text", QKeySequence::Find, "edit-find", QStyle::SP_FileDialogContentsView},
    {cmd::EDIT_REPLACE, "R&eplace...", "Replaces a text with another", QKeySequence(Qt::CTRL | Qt::Key_H), "edit-find-replace"},
    {cmd::FIND_IN_FILES, "F&ind in Files", "Finds a text in the files of a folder", {}, "edit-find-project", QStyle::SP_FileDialogContentsView},
    {cmd::EDIT_GOTO_LINE, "&Goto...", "Moves to a line of the active document", QKeySequence(Qt::CTRL | Qt::Key_G), "go-jump"},
    {cmd::GOTO_NEXT_ERROR, "Goto &Next Error", "Goes to the next located line of the active output pane", QKeySequence(Qt::Key_F4), "errornext", QStyle::SP_ArrowDown},
    {cmd::GOTO_PREV_ERROR, "Goto Pre&v Error", "Goes to the previous located line of the active output pane", QKeySequence(Qt::SHIFT | Qt::Key_F4), "errorprev", QStyle::SP_ArrowUp},
    {cmd::BAR_WORKSPACE, "Project &Workspace", "Shows or hides the project workspace", {}, "view-list-tree", QStyle::SP_DirIcon},
    {cmd::BAR_OUTPUT, "&Output", "Shows or hides the output window", {}, "view-list-text", QStyle::SP_FileDialogDetailedView},
    {cmd::BAR_TERMINAL, "T&erminal", "Shows or hides the serial terminal", {}, "utilities-terminal", QStyle::SP_ComputerIcon},
    {cmd::BAR_MEMORY, "&Memory", "Shows or hides the memory window (while debugging)", {}, "dialog-memory", QStyle::SP_DriveHDIcon},
    {cmd::BAR_VARIABLES, "&Variables", "Shows or hides the variables window (while debugging)", {}, "code-variable", QStyle::SP_FileDialogListView},
    {cmd::BAR_REGISTERS, "&Registers", "Shows or hides the registers window (while debugging)", {}, "table", QStyle::SP_FileDialogInfoView},
    {cmd::BAR_CALLSTACK, "&Callstack", "Shows or hides the call stack (while debugging)", {}, "format-list-ordered", QStyle::SP_FileDialogToParent},
    {cmd::BAR_SPECIAL_FEATURES, "&Special Features", "Shows or hides the special features (while debugging)", {}, "preferences-other", QStyle::SP_FileDialogInfoView},
    {cmd::DEFAULT_BAR_POSITIONS, "&Default Bar Positions", "Puts toolbars and docking windows back in their places", {}, "view-restore", QStyle::SP_BrowserReload},
    {cmd::NEW_PROJECT, "&New Project...", "Creates a new project", {}, "folder-new", QStyle::SP_FileDialogNewFolder},
    {cmd::OPEN_PROJECT, "&Open Project...", "Opens a project", {}, "folder-open", QStyle::SP_DirOpenIcon},
    {cmd::OPEN_EXAMPLE_PROJECT, "Open &Example Project...", "Opens one of the example projects", {}, "folder-open"},
    {cmd::CLOSE_PROJECT, "&Close Project", "Closes the project", {}, "folder"},
    {cmd::ADD_FILES, "&Add Files to Project...", "Adds files to the project", {}, "list-add"},
    {cmd::PROJECT_SETTINGS, "&Settings...", "Edits the project's settings", {}, "document-properties"},
    {cmd::COMPILE, "&Compile", "Compiles the active source file", QKeySequence(Qt::CTRL | Qt::Key_F7), "run-build-file", QStyle::SP_FileDialogContentsView},
    {cmd::BUILD, "&Build", "Builds the project", QKeySequence(Qt::Key_F7), "run-build", QStyle::SP_MediaPlay},
    {cmd::DOWNLOAD, "Do&wnload", "Downloads the program to the board", QKeySequence(Qt::CTRL | Qt::Key_D), "go-down", QStyle::SP_ArrowDown},
    {cmd::SET_MODE, "Set &Mode", "Sets the RUN/PROGRAM mode of the target board", {}, "media-playlist-repeat", QStyle::SP_BrowserReload},
    {cmd::GO, "&Go", "Starts or continues debugging", QKeySequence(Qt::Key_F5), "media-playback-start", QStyle::SP_MediaPlay},
    {cmd::STEP_INTO, "Step &Into", "Steps into the next call", QKeySequence(Qt::Key_F11), "debug-step-into", QStyle::SP_ArrowDown},
    {cmd::STEP_OVER, "Step &Over", "Steps over the next line", QKeySequence(Qt::Key_F10), "debug-step-over", QStyle::SP_ArrowRight},
    {cmd::STEP_OUT, "Step O&ut", "Runs to the end of the function", QKeySequence(Qt::SHIFT | Qt::Key_F11), "debug-step-out", QStyle::SP_ArrowUp},
    {cmd::BREAK, "&Break", "Breaks the running program", {}, "media-playback-pause", QStyle::SP_MediaPause},
    {cmd::STOP_DEBUGGING, "Stop &Debugging", "Ends the debug session", QKeySequence(Qt::SHIFT | Qt::Key_F5), "media-playback-stop", QStyle::SP_MediaStop},
    {cmd::RESTART, "&Restart", "Restarts the debug session", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), "view-refresh", QStyle::SP_BrowserReload},
    {cmd::TOGGLE_BREAKPOINT, "&Toggle Breakpoint", "Sets or clears a breakpoint on the line", QKeySequence(Qt::Key_F9), "media-record", QStyle::SP_DialogNoButton},
    {cmd::DISASSEMBLY, "D&isassembly", "Shows the program's disassembly", {}, "text-x-script"},
    {cmd::TERMINAL_CONNECT, "&Connect", "Connects the terminal to its port", {}, "network-connect", QStyle::SP_DialogYesButton},
    {cmd::TERMINAL_DISCONNECT, "&Disconnect", "Disconnects the terminal", {}, "network-disconnect", QStyle::SP_DialogNoButton},
    {cmd::TERMINAL_TOGGLE_CONNECT, "&Connect", "Connects or disconnects the terminal", {}, "network-wired"},
    {cmd::TERMINAL_START_LOGGING, "&Start logging", "Writes what the terminal receives to its log file", {}, "media-record", QStyle::SP_DialogSaveButton},
    {cmd::TERMINAL_STOP_LOGGING, "St&op logging", "Stops writing the terminal's log file", {}, "media-playback-stop", QStyle::SP_DialogCloseButton},
    {cmd::TERMINAL_CLEAR, "C&lear Terminal Window", "Empties the terminal window", {}, "edit-clear", QStyle::SP_DialogResetButton},
    {cmd::OPTIONS, "&Options...", "Edits the program's options", {}, "preferences-system"},
    {cmd::TERMINAL_PROPERTIES, "Terminal &Properties...", "Edits the terminal's settings", {}, "preferences-system"},
    {cmd::ASCII_CHART, "&ASCII Chart", "Shows the ASCII chart", {}, "accessories-character-map"},
    {cmd::CALCULATOR, "&Calculator", "Starts the calculator", {}, "accessories-calculator"},
    {cmd::ADD_TOOL, "A&dd Tool...", "Adds a program to the Tools menu", {}, "list-add"},
    {cmd::PREV_WINDOW, "Pre&vious Window", "Activates the previous document window", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), "go-previous"},
    {cmd::NEXT_WINDOW, "Ne&xt Window", "Activates the next document window", QKeySequence(Qt::CTRL | Qt::Key_Tab), "go-next"},
    {cmd::HELP_TOPICS, "&Help Topics", "Opens the help", QKeySequence(Qt::Key_F1), "help-contents", QStyle::SP_DialogHelpButton},
    {cmd::ABOUT, "&About Tessaly...", "Shows the program's version and maker", {}, "help-about", QStyle::SP_MessageBoxInformation},
    {cmd::TOOLBAR_STANDARD, "&Standard", "Shows or hides the Standard toolbar", {}},
    {cmd::TOOLBAR_FIND, "&Find", "Shows or hides the Find toolbar", {}},
    {cmd::TOOLBAR_VIEWS, "&Views", "Shows or hides the Views toolbar", {}},
    {cmd::TOOLBAR_DEBUG, "&Debug", "Shows or hides the Debug toolbar", {}},
    {cmd::TOOLBAR_TERMINAL, "&Terminal", "Shows or hides the Terminal toolbar", {}},
    {cmd::TOGGLE_INSERT, "&Insert/Overwrite", "Switches between insert and overwrite", QKeySequence(Qt::Key_Insert)},
    };
    return list;
}

} // namespace

void CMainFrame::buildCommands()
{
    for (const Item& item : items()) {
        QList<QKeySequence> keys;
        if (!item.key.isEmpty())
            keys << item.key;
        // Previous Window gets Ctrl+Shift+F6 as a second key.
        if (item.id == cmd::PREV_WINDOW)
            keys << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6);
        QAction* a = router_.add({item.id, QString::fromLatin1(item.text), QString::fromLatin1(item.status), keys, {}, {}});
        if (item.icon)
            SetCommandIcon(a, item.icon, item.fallback);
        // Each action is added to the frame with a window-wide shortcut, so its key works wherever
        // the focus is.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // keys work wherever the focus is in the frame
    }
    // The recent lists' items; their update handlers give them their texts.
    for (const auto& [first, last, placeholder, status] :
         {std::tuple{cmd::RECENT_FILE_FIRST, cmd::RECENT_FILE_LAST, "&Recent File", "Opens this document"},
          std::tuple{cmd::RECENT_PROJECT_FIRST, cmd::RECENT_PROJECT_LAST, "&Recent Projects", "Opens this project"}}) {
        // Only the first entry of each list gets a placeholder text.
        for (unsigned id = first; id <= last; ++id)
            router_.add({id, QString::fromLatin1(id == first ? placeholder : ""), QString::fromLatin1(status), {}, {}, {}});
    }

    using platform::CommandUpdate;
    // Toolbars.
    for (unsigned id : {cmd::TOOLBAR_STANDARD, cmd::TOOLBAR_FIND, cmd::TOOLBAR_VIEWS, cmd::TOOLBAR_DEBUG, cmd::TOOLBAR_TERMINAL}) {
        // A toolbar is toggled between shown and hidden; its command is enabled only while the
        // toolbar exists and checked while it shows.
        commands_.on(id, [this, id] { if (QToolBar* t = ToolBar(id)) t->setVisible(t->isHidden()); });
        commands_.onUpdate(id, [this, id](CommandUpdate& u) { QToolBar* t = ToolBar(id); u.enable(t); u.setCheck(t && !t->isHidden()); });
    }
    // Docking windows: workspace, output and terminal always; the debugger's only in a session.
    for (const auto& b : kBars) {
        const int id = b.id;
        // A bar whose bit is at least BAR_MEMORY's counts as the debugger's.
        const bool debugger = b.bit >= BAR_MEMORY;
        commands_.on(id, [this, id] { if (QDockWidget* d = Bar(id)) d->setVisible(d->isHidden()); });
        commands_.onUpdate(id, [this, id, debugger](CommandUpdate& u) {
            QDockWidget* d = Bar(id);
            // A debugger bar's command is enabled only while a session runs that can debug.
            u.enable(d && (!debugger || (host_.HasDebugSession() && host_.CanDebug())));
            u.setCheck(d && !d->isHidden());
        });
    }
    commands_.on(cmd::DEFAULT_BAR_POSITIONS, [this] { OnDefaultBarPositions(); });
    commands_.on(cmd::PREV_WINDOW, [this] { mdi_->activatePreviousSubWindow(); });
    commands_.on(cmd::NEXT_WINDOW, [this] { mdi_->activateNextSubWindow(); });
    commands_.on(cmd::TOGGLE_INSERT, [this] { insertFlag_ = !insertFlag_; });
    // Without an editor that answers for it, OVR shows only once the Insert key has switched
    // to overwriting: a program that has just started types nowhere, and overwrites nothing.
    commands_.onUpdate(cmd::INDICATOR_OVR, [this](CommandUpdate& u) { u.enable(insertFlag_); });
    commands_.on(cmd::APP_EXIT, [this] { close(); });

    // Both error commands act on the active output view and are disabled while there is none.
    commands_.on(cmd::GOTO_NEXT_ERROR, [this] { if (auto* v = output_->ActiveView()) v->GotoNextError(); });
    commands_.onUpdate(cmd::GOTO_NEXT_ERROR, [this](CommandUpdate& u) { auto* v = output_->ActiveView(); u.enable(v && v->HasErrors()); });
    commands_.on(cmd::GOTO_PREV_ERROR, [this] { if (auto* v = output_->ActiveView()) v->GotoPrevError(); });
    commands_.onUpdate(cmd::GOTO_PREV_ERROR, [this](CommandUpdate& u) { auto* v = output_->ActiveView(); u.enable(v && v->HasCurrentError()); });

    commands_.onUpdate(cmd::CALCULATOR, [this](CommandUpdate& u) {
        // The candidates are looked through once, on the first update: the first executable one is
        // kept, or an empty string, which keeps the command disabled and the search from running
        // again.
        if (!calculator_) {
            calculator_ = std::string();
            for (const std::string& candidate : host_.GetCalculatorCandidates())
                if (QFileInfo(toQ(candidate)).isExecutable()) {
                    calculator_ = candidate;
                    break;
                }
        }
        u.enable(!calculator_->empty());
    });
    commands_.on(cmd::CALCULATOR, [this] {
        if (calculator_ && !calculator_->empty())
            QProcess::startDetached(toQ(*calculator_), {});
    });
    commands_.onRange(cmd::HELP_ITEM_FIRST, cmd::HELP_ITEM_LAST, [this](unsigned id) { openHelpItem(id); });
}

void CMainFrame::buildMenus()
{
    QMenuBar* bar = menuBar();
    // A 0 in the list makes a separator; each menu is handed to the router to watch.
    auto menu = [&](const char* title, std::initializer_list<unsigned> ids) {
        QMenu* m = bar->addMenu(QString::fromLatin1(title));
        for (unsigned id : ids) {
            if (id == 0)
                m->addSeparator();
            else
                m->addAction(router_.action(id));
        }
        router_.watch(m);
        return m;
    };
    QMenu* file = menu("&File", {cmd::FILE_NEW, cmd::FILE_OPEN, cmd::FILE_CLOSE, cmd::CLOSE_ALL, 0, cmd::FILE_SAVE,
                                 cmd::FILE_SAVE_AS, cmd::SAVE_ALL, 0, cmd::FILE_PAGE_SETUP, cmd::FILE_PRINT_PREVIEW,
                                 cmd::FILE_PRINT, 0, cmd::APP_EXIT});
    // The recent files and projects: their items show only while they hold an entry.
    auto recentMenu = [&](const char* title, unsigned first, unsigned last) {
        auto* m = new QMenu(QString::fromLatin1(title), file);
        for (unsigned id = first; id <= last; ++id)
            m->addAction(router_.action(id));
        file->insertMenu(router_.action(cmd::APP_EXIT), m);
        router_.watch(m);
        connect(m, &QMenu::aboutToShow, this, [this, first, last] {
            for (unsigned id = first; id <= last; ++id) {
                QAction* a = router_.action(id);
                a->setVisible(id == first || a->isEnabled());
            }
        });
        return m;
    };
    recentFiles_ = recentMenu("Recent &Files", cmd::RECENT_FILE_FIRST, cmd::RECENT_FILE_LAST);
    recentProjects_ = recentMenu("Recent Pro&jects", cmd::RECENT_PROJECT_FIRST, cmd::RECENT_PROJECT_LAST);
    // Both recent submenus stand above this separator, and Exit below it.
    file->insertSeparator(router_.action(cmd::APP_EXIT));
    menu("&Edit", {cmd::EDIT_UNDO, cmd::EDIT_REDO, 0, cmd::EDIT_CUT, cmd::EDIT_COPY, cmd::EDIT_PASTE, cmd::EDIT_SELECT_ALL,
                   0, cmd::EDIT_FIND, cmd::EDIT_REPLACE, cmd::FIND_IN_FILES, cmd::EDIT_GOTO_LINE, 0, cmd::GOTO_NEXT_ERROR,
                   cmd::GOTO_PREV_ERROR, 0, cmd::EDIT_READ_ONLY});
    // The View menu is built by hand; it is also the one shown by the context menu of the docks
    // and the output window.
    viewMenu_ = bar->addMenu(QStringLiteral("&View"));
    QMenu* toolbars = viewMenu_->addMenu(QStringLiteral("&Toolbars"));
    for (unsigned id : {cmd::TOOLBAR_STANDARD, cmd::TOOLBAR_FIND, cmd::TOOLBAR_VIEWS, cmd::TOOLBAR_DEBUG, cmd::TOOLBAR_TERMINAL})
        toolbars->addAction(router_.action(id));
    router_.watch(toolbars);
    for (unsigned id : {cmd::BAR_OUTPUT, cmd::BAR_WORKSPACE, cmd::BAR_TERMINAL, 0u, cmd::BAR_MEMORY, cmd::BAR_VARIABLES,
                        cmd::BAR_REGISTERS, cmd::BAR_CALLSTACK, cmd::BAR_SPECIAL_FEATURES, cmd::DISASSEMBLY, 0u,
                        cmd::DEFAULT_BAR_POSITIONS}) {
        if (id == 0)
            viewMenu_->addSeparator();
        else
            viewMenu_->addAction(router_.action(id));
    }
    router_.watch(viewMenu_);
    projectMenu_ = menu("&Project", {cmd::NEW_PROJECT, cmd::OPEN_PROJECT, cmd::OPEN_EXAMPLE_PROJECT, cmd::CLOSE_PROJECT, 0, cmd::ADD_FILES,
                      cmd::PROJECT_SETTINGS});
    QMenu* build = menu("&Build", {cmd::COMPILE, cmd::BUILD, 0, cmd::DOWNLOAD, cmd::SET_MODE});
    // The commands that start a debug session, offered beside the build too.
    QMenu* startDebug = new QMenu(QStringLiteral("Start &Debug"), build);
    for (unsigned id : {cmd::GO, cmd::STEP_INTO, cmd::STEP_OVER})
        startDebug->addAction(router_.action(id));
    build->insertMenu(router_.action(cmd::DOWNLOAD), startDebug);
    build->insertSeparator(router_.action(cmd::DOWNLOAD));
    router_.watch(startDebug);
    menu("&Debug", {cmd::GO, cmd::STEP_INTO, cmd::STEP_OVER, cmd::STEP_OUT, cmd::BREAK, cmd::STOP_DEBUGGING, cmd::RESTART, 0,
                    cmd::TOGGLE_BREAKPOINT});
    QMenu* tools = menu("&Tools", {cmd::OPTIONS, cmd::TERMINAL_PROPERTIES, cmd::ASCII_CHART, cmd::CALCULATOR, 0, cmd::ADD_TOOL});
    QMenu* terminal = new QMenu(QStringLiteral("&Terminal"), tools);
    tools->insertMenu(router_.action(cmd::ASCII_CHART), terminal);
    terminal->addAction(router_.action(cmd::TERMINAL_TOGGLE_CONNECT));
    router_.watch(terminal);
    windowMenu_ = menu("&Window", {cmd::NEXT_WINDOW, cmd::PREV_WINDOW, cmd::CLOSE_ALL});
    new platform::WindowListMenu(windowMenu_, mdi_);
    // The Help items stand between two separators (the menu shows one while there are none).
    helpMenu_ = menu("&Help", {cmd::HELP_TOPICS, 0, 0, cmd::ABOUT});
    // The actions are Help Topics, the first separator, the second separator and About, so index 2
    // is the second separator.
    helpItemsEnd_ = helpMenu_->actions().at(2); // the second separator: Help items go above it
}

void CMainFrame::buildToolBars()
{
    const std::pair<unsigned, const char*> bars[] = {
        {cmd::TOOLBAR_STANDARD, "Standard"}, {cmd::TOOLBAR_FIND, "Find"}, {cmd::TOOLBAR_VIEWS, "Views"},
        {cmd::TOOLBAR_DEBUG, "Debug"}, {cmd::TOOLBAR_TERMINAL, "Terminal"},
    };
    const std::map<unsigned, std::vector<unsigned>> contents = {
        {cmd::TOOLBAR_STANDARD, {cmd::FILE_NEW, cmd::FILE_OPEN, cmd::FILE_SAVE, cmd::SAVE_ALL, 0, cmd::EDIT_CUT, cmd::EDIT_COPY,
                                 cmd::EDIT_PASTE, 0, cmd::EDIT_UNDO, cmd::EDIT_REDO, 0, cmd::COMPILE, cmd::BUILD, cmd::DOWNLOAD,
                                 cmd::SET_MODE}},
        {cmd::TOOLBAR_FIND, {cmd::EDIT_FIND, cmd::EDIT_REPLACE, cmd::FIND_IN_FILES, 0, cmd::GOTO_PREV_ERROR, cmd::GOTO_NEXT_ERROR}},
        {cmd::TOOLBAR_VIEWS, {cmd::BAR_WORKSPACE, cmd::BAR_OUTPUT, cmd::BAR_TERMINAL, 0, cmd::BAR_MEMORY, cmd::BAR_VARIABLES,
                              cmd::BAR_REGISTERS, cmd::BAR_CALLSTACK}},
        {cmd::TOOLBAR_DEBUG, {cmd::GO, cmd::BREAK, cmd::STOP_DEBUGGING, cmd::RESTART, 0, cmd::STEP_INTO, cmd::STEP_OVER,
                              cmd::STEP_OUT, 0, cmd::TOGGLE_BREAKPOINT}},
        {cmd::TOOLBAR_TERMINAL, {cmd::TERMINAL_CONNECT, cmd::TERMINAL_DISCONNECT, 0, cmd::TERMINAL_START_LOGGING,
                                 cmd::TERMINAL_STOP_LOGGING, cmd::TERMINAL_CLEAR}},
    };
    for (const auto& [id, title] : bars) {
        auto* t = new QToolBar(QString::fromLatin1(title), this);
        t->setObjectName(QStringLiteral("ToolBar%1").arg(id));
        t->setIconSize(QSize(16, 16));
        // Every toolbar in the list has contents, so at() always finds them.
        for (unsigned item : contents.at(id)) {
            if (item == 0)
                t->addSeparator();
            else
                t->addAction(router_.action(item));
        }
        toolBars_[id] = t;
    }
    dockToolBars();
}

void CMainFrame::dockToolBars()
{
    QToolBar* views = toolBars_.at(cmd::TOOLBAR_VIEWS);
    // Every toolbar and the break are taken away first, so this also puts the bars back in place
    // for Default Bar Positions.
    removeToolBarBreak(views);
    for (auto& [id, t] : toolBars_)
        removeToolBar(t);
    // "Find" beside "Standard"; "Debug" and "Terminal" beside "Views" on the row below.
    for (unsigned id : {cmd::TOOLBAR_STANDARD, cmd::TOOLBAR_FIND, cmd::TOOLBAR_VIEWS, cmd::TOOLBAR_DEBUG, cmd::TOOLBAR_TERMINAL}) {
        addToolBar(Qt::TopToolBarArea, toolBars_.at(id));
        // Each toolbar is shown again, even one the user hid.
        toolBars_.at(id)->show();
    }
    // The break before Views puts Views, Debug and Terminal on a second row below Standard and
    // Find.
    insertToolBarBreak(views);
}

} // namespace ide
