// The one main window of `ide`: menus, five toolbars, the status bar, the tab bar over the
// document windows, the workspace and output bars and the terminal and debugger docking
// windows. It keeps its placement and the bars' layout between runs, remembers which
// docking windows are shown while editing and while debugging (two masks), and is the
// output pump: WM_IDE_OUTPUT sent to it reaches the output window.
#pragma once

#include "ide/shell/output/COutputTab.h"
#include "ide/shell/frame/c_MDITabs.h"
#include "platform/Messages.h"
#include "platform/ui/CommandMap.h"
#include "platform/ui/CommandRouter.h"

#include <QMainWindow>

#include <map>
#include <optional>
#include <string>

class QLabel;
class QMdiArea;
class QToolBar;
class QTreeWidget;

namespace ide {

class CBuildOutput;
class CCallstackBar;
class CDebugVarsBar;
class CSpecFeaturesBar;
class COutputListView;
class CTerminalBar;
class CMemoryBar;
class CRegisterBar;
class IMainFrameHost;

// Docking-window bits of the two masks.
enum ControlBarBit : int {
    BAR_WORKSPACE = 0x1,
    BAR_OUTPUT = 0x2,
    BAR_TERMINAL = 0x100,
    BAR_MEMORY = 0x1000,
    BAR_REGISTERS = 0x2000,
    BAR_CALLSTACK = 0x4000,
    BAR_VARIABLES = 0x8000,
    BAR_SPECIAL_FEATURES = 0x10000,
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kDefaultDebugMask = 0x9002;
    static constexpr int kDefaultEditMask = 3;

    explicit CMainFrame(IMainFrameHost& host);
    ~CMainFrame() override;

    // Builds the window: placement, toolbars, status bar, docking windows, saved layout,
    // tab bar. 0, or -1 when a part could not be made (its message has been shown).
    int OnCreate();
    bool IsCreated() const { return created_; }

    // The output pump's address (for the application's output entry).
    platform::WindowHandle Handle() const { return target_.handle(); }
    intptr_t OnIdeOutput(intptr_t wParam, intptr_t lParam);

    void SaveControlBarsMask(bool debug);
    void ApplyControlBarsMask(bool debug);
    int ComputeControlBarsMask() const;
    int EditMask() const { return editMask_; }
    int DebugMask() const { return debugMask_; }
    void OnDefaultBarPositions();

    CBuildOutput* GetBuildOutput() const;
    COutputListView* GetOutputView(int n) const;
    COutputTab* GetOutputTab() const { return output_; }
    // The docking window with the id (102-108, 128), or null.
    QDockWidget* Bar(int id) const;
    QToolBar* ToolBar(int id) const;
    QMdiArea* MdiArea() const { return mdi_; }
    // The terminal window; null when the host offers none.
    CTerminalBar* Terminal() const { return terminal_; }
    c_MDITabs& Tabs() { return tabs_; }
    QTreeWidget* WorkspaceTree() const { return workspaceTree_; }
    QMenu* RecentProjectsMenu() const { return recentProjects_; }
    QMenu* RecentFilesMenu() const { return recentFiles_; }
    QMenu* ProjectMenu() const { return projectMenu_; }
    // The Window menu, which lists the open document windows below its own items.
    QMenu* WindowMenu() const { return windowMenu_; }
    CCallstackBar* CallStackBar() const { return callStack_; }
    CDebugVarsBar* VariablesBar() const { return variables_; }
    CSpecFeaturesBar* SpecFeaturesBar() const { return specFeatures_; }
    platform::CommandRouter& Router() { return router_; }
    IMainFrameHost& Host() { return host_; }
    QLabel* StatusPane(unsigned id) const;
    CMemoryBar* MemoryBar() const { return memory_; }
    CRegisterBar* RegisterBar() const { return registers_; }
    bool InsertFlag() const { return insertFlag_; }

    // The picture of a command's button (and menu item): an icon of the theme by name.
    void SetButtonImage(unsigned id, const char* iconName);
    // Fills the Help menu with the items 1500 + index, above its fixed items.
    void SetHelpItems(const std::vector<std::string>& captions);
    // The platform's frame title, then the tabs follow the document windows.
    void OnUpdateFrameTitle();

signals:
    // The user closed the frame (its close was not refused): the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A new palette (the desktop's colour scheme changed): the command pictures follow it.
    void changeEvent(QEvent* event) override;

private:
    void OnClose();
    // The connection pane shows the terminal link's state as it is.
    void showConnection();
    void buildCommands();
    void buildMenus();
    void buildToolBars();
    void dockToolBars();
    void buildStatusBar();
    QDockWidget* makeBar(int id, const QString& caption, Qt::DockWidgetArea area, QWidget* content);
    void placeBars(bool debugging);
    void readPlacement();
    void savePlacement() const;
    void updateStatusPanes();
    void openHelpItem(unsigned id);
    platform::CommandChain chain() const;
    QMenu* viewMenu() const { return viewMenu_; }

    IMainFrameHost& host_;
    c_MDITabs tabs_;
    COutputTab* output_;
    platform::MessageTarget target_;
    platform::CommandRouter router_;
    platform::CommandMap commands_;
    QMdiArea* mdi_ = nullptr;
    QTreeWidget* workspaceTree_ = nullptr;
    CCallstackBar* callStack_ = nullptr;
    CDebugVarsBar* variables_ = nullptr;
    CSpecFeaturesBar* specFeatures_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* recentProjects_ = nullptr;
    QMenu* recentFiles_ = nullptr;
    QMenu* projectMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    CMemoryBar* memory_ = nullptr;
    CRegisterBar* registers_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* helpItemsEnd_ = nullptr;
    std::map<int, QDockWidget*> bars_;
    CTerminalBar* terminal_ = nullptr;
    std::map<int, QToolBar*> toolBars_;
    std::map<unsigned, QLabel*> panes_;
    bool insertFlag_ = false;
    int debugMask_ = kDefaultDebugMask;
    int editMask_ = kDefaultEditMask;
    bool created_ = false;
    // The calculator, looked for on the first update of its command.
    std::optional<std::string> calculator_;
};

} // namespace ide
