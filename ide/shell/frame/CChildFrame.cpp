#include "ide/shell/frame/CChildFrame.h"

#include "ide/shell/frame/CMainFrame.h"
#include "ide/shell/frame/IMainFrameHost.h"

#include <QEvent>
#include <QMdiArea>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace ide {

namespace {

// The size of a document window opened restored: three quarters of the document area.
QSize NewWindowSize(const QMdiArea& area)
{
    const QSize room = area.viewport()->size();
    return {std::max(room.width() * 3 / 4, 200), std::max(room.height() * 3 / 4, 150)};
}

} // namespace

CChildFrame::CChildFrame(CMainFrame& frame) : frame_(frame)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Renaming a document (Save As, the modified mark) changes its tab at once.
    connect(this, &QWidget::windowTitleChanged, &frame, [&frame] { frame.OnUpdateFrameTitle(); });
}

CChildFrame* CChildFrame::Create(CMainFrame& frame)
{
    QMdiArea* mdi = frame.MdiArea();
    QMdiSubWindow* active = mdi->activeSubWindow();
    auto* child = new CChildFrame(frame);
    child->openMaximized_ = active ? active->isMaximized()
                                   : mdi->subWindowList().isEmpty() && frame.Host().GetOpenDocumentMaximized();
    mdi->addSubWindow(child);
    child->hide();
    return child;
}

CChildFrame* CChildFrame::Open(CMainFrame& frame, QWidget* view, const QString& title)
{
    CChildFrame* child = Create(frame);
    child->setWidget(view);
    child->setWindowTitle(title);
    child->ActivateFrame();
    return child;
}

void CChildFrame::ActivateFrame()
{
    if (isHidden()) {
        // The window was made before its view went in, at the size of its title bar: it
        // takes the size of a new document window, which is also the size a window opened
        // maximised is restored to.
        resize(NewWindowSize(*frame_.MdiArea()));
        if (openMaximized_)
            showMaximized();
        else
            show();
    }
    platform::DocumentFrame::ActivateFrame();
    frame_.OnUpdateFrameTitle();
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
    platform::DocumentFrame::changeEvent(event);
}

} // namespace ide
