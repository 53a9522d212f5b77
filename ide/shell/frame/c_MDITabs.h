// The tab bar over the document windows: one tab per window, following their titles and
// order; a click brings a window to the top, a double click maximises it, a right-click
// on a tab shows its window's system menu. Hidden while fewer windows than its minimum are
// open, so the document area takes the whole height.
#pragma once

#include <QPointer>
#include <QTabBar>

class QMdiArea;
class QMdiSubWindow;

namespace ide {

class CMainFrame;

class c_MDITabs : public QTabBar {
    Q_OBJECT
public:
    enum InstallFlags { kTop = 1, kIcons = 2, kMinimumTwo = 4 };

    explicit c_MDITabs(QWidget* parent = nullptr);

    // Serves the frame's document area; flags as above.
    void Install(CMainFrame* frame, QMdiArea* mdiClient, int flags);
    // Rebuilds the tabs from the document windows.
    virtual void Update();
    // Brings the selected tab's window to the top.
    virtual void ActivateTab();

    QMdiSubWindow* WindowOfTab(int index) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QMdiArea* mdi_ = nullptr;
    int minimum_ = 1;
    bool icons_ = false;
    bool updating_ = false;
};

} // namespace ide
