/*
 * Creates document windows in the frame's MDI area and records whether the user maximises or
 * restores them. Open takes the initial state from the active window or from the saved setting,
 * and changeEvent updates that setting on each state change.
 */
#include "ide/shell/CChildFrame.h"

#include "ide/shell/CMainFrame.h"
#include "ide/shell/IMainFrameHost.h"

#include <QEvent>
#include <QMdiArea>
#include <QWindowStateChangeEvent>

CChildFrame::CChildFrame(CMainFrame& frame) : frame_(frame)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CChildFrame* CChildFrame::Open(CMainFrame& frame, QWidget* view, const QString& title)
{
    QMdiArea* mdi = frame.MdiArea();
    QMdiSubWindow* active = mdi->activeSubWindow();
    // The saved setting counts only when no window is open; with windows open but none active, the
    // new window opens restored.
    const bool maximized = active ? active->isMaximized()
                                  : mdi->subWindowList().isEmpty() && frame.Host().GetOpenDocumentMaximized();
    auto* child = new CChildFrame(frame);
    child->setWidget(view);
    child->setWindowTitle(title);
    mdi->addSubWindow(child);
    if (maximized)
        child->showMaximized();
    else
        child->show();
    mdi->setActiveSubWindow(child);
    frame.OnUpdateFrameTitle();
    return child;
}

void CChildFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        // The user's last choice between maximised and restored document windows.
        if (isMaximized() && !(old & Qt::WindowMaximized))
            frame_.Host().SetOpenDocumentMaximized(1);
        else if ((old & Qt::WindowMaximized) && !isMaximized() && !isMinimized() && isVisible())
            frame_.Host().SetOpenDocumentMaximized(0);
    }
    QMdiSubWindow::changeEvent(event);
}
