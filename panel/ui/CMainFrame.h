// Brevik's main window: the section view in the middle, the File, View and Help menus, the
// toolbar and the status bar, the look kept in the profile value "ApplicationLook", and the
// question about unsaved changes when the window closes.
#pragma once

#include "platform/Profile.h"
#include "platform/ui/CommandMap.h"

#include <QMainWindow>

#include <string>

class CToolsView;
class QToolBar;

namespace platform {
class CommandRouter;
}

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

protected:
    void closeEvent(QCloseEvent* event) override; // OnClose

private:
    void CreateMenus();
    void CreateToolBar();
    void OnAppAbout();

    platform::Profile profile_;
    unsigned look_;
    CToolsView* view_;
    platform::CommandRouter* router_;
    QToolBar* toolBar_ = nullptr;
    platform::CommandMap commands_;
};
