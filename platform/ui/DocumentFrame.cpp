/*
 * Each frame shows one view. When it closes, it lets that view go alone if the document has other
 * windows. It asks the document's save question if it is the last window, and it closes with no
 * question when the document closes it.
 */
#include "platform/ui/DocumentFrame.h"

#include "platform/ui/Document.h"
#include "platform/ui/DocumentView.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace platform {

DocumentFrame::DocumentFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void DocumentFrame::SetView(DocumentView* view)
{
    view_ = view;
    setWidget(view->Widget());
    if (Document* doc = view->GetDocument())
        setWindowTitle(QString::fromStdString(doc->GetTitle()));
}

Document* DocumentFrame::GetActiveDocument() const
{
    return view_ ? view_->GetDocument() : nullptr;
}

void DocumentFrame::ActivateFrame()
{
    if (isHidden())
        show();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    if (view_ && view_->Widget())
        view_->Widget()->setFocus();
}

void DocumentFrame::CloseWithoutAsking()
{
    closingQuietly_ = true;
    close();
}

void DocumentFrame::closeEvent(QCloseEvent* event)
{
    Document* doc = GetActiveDocument();
    // A quiet close, or a frame without a document, closes straight away.
    if (closingQuietly_ || !doc) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (doc->GetViews().size() > 1) {
        // Another window still shows the document: only this view goes.
        view_->OnDetachFromDocument();
        doc->RemoveView(view_);
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!doc->CanCloseFrame()) {
        event->ignore();
        return;
    }
    // Set before OnCloseDocument, which closes every window of the document, this one too, so that
    // second close passes without asking.
    closingQuietly_ = true;
    QMdiSubWindow::closeEvent(event);
    doc->OnCloseDocument();
}

} // namespace platform
