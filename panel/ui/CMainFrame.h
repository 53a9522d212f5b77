// Brevik's main window: the section view in the middle, the File, View and Help menus, the
// toolbar and the status bar, the look kept in the profile value "ApplicationLook", and the
// question about unsaved changes when the window closes.
#pragma once

#include "panel/RecentFileList.h"
#include "platform/Profile.h"
#include "platform/ui/CommandMap.h"

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
class QToolBar;
namespace platform {
class CommandRouter;
}

namespace brevik {

class CToolsView;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The look is read from the profile here and put into effect at once.
    CMainFrame(platform::Profile profile, std::string mapPath, QWidget* parent = nullptr);

    CToolsView* view() const { return view_; }
    platform::CommandRouter* router() const { return router_; }
    unsigned applicationLook() const { return look_; }

    void OnApplicationLook(unsigned command);
    void SetTitle(const QString& text);

    const RecentFileList& recentFiles() const { return recent_; }
    // The File menu's entries of the recent-file list (the first stands, greyed, for an empty list).
    const std::array<QAction*, RecentFileList::kSize>& recentFileActions() const { return recentActions_; }
    // Opens the recent file of that place, after the question about unsaved changes; a file
    // that cannot be read leaves the list.
    void OnOpenRecentFile(size_t index);

protected:
    void closeEvent(QCloseEvent* event) override; // OnClose

private:
    void CreateMenus();
    void CreateToolBar();
    void OnAppAbout();
    void UpdateRecentFileMenu();

    platform::Profile profile_;
    unsigned look_;
    CToolsView* view_;
    platform::CommandRouter* router_;
    QToolBar* toolBar_ = nullptr;
    RecentFileList recent_;
    std::array<QAction*, RecentFileList::kSize> recentActions_{};
    platform::CommandMap commands_;
};

} // namespace brevik
