/*
 * Filters the drag-and-drop events of an editing view's viewport and hands the marker, scrolling
 * and insertion work to the view. Enter and move accept text and show the drop marker. Leave, and
 * any refused drag, hide it. A drop inserts the text through the view.
 */
#include "ide/editor/ui/CEditDropTargetImpl.h"

#include "ide/editor/ui/CTextEditView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace ide {

namespace {

Qt::DropAction ChosenEffect(const QDropEvent* e)
{
    // Ctrl gives a copy; without it the drop is reported as a move.
    return (e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

} // namespace

CEditDropTargetImpl::CEditDropTargetImpl(CTextEditView* view) : pOwner_(view)
{
    view->viewport()->setAcceptDrops(true);
    view->viewport()->installEventFilter(this);
}

CEditDropTargetImpl::~CEditDropTargetImpl() = default;

bool CEditDropTargetImpl::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        const QPoint pos = e->position().toPoint();
        // On enter, any text is taken even when the view cannot edit, so the drag is not rejected
        // outright; each move then checks CanEdit and refuses there.
        const bool takes = e->mimeData()->hasText() && (event->type() == QEvent::DragEnter || pOwner_->CanEdit());
        if (!takes) {
            pOwner_->HideDropMarker();
            e->ignore();
            return true;
        }
        // Scrolling happens only on moves, so entering at an edge does not make the view jump.
        if (event->type() == QEvent::DragMove)
            pOwner_->DragScroll(pos);
        pOwner_->ShowDropMarker(pos);
        e->setDropAction(ChosenEffect(e));
        e->accept();
        return true;
    }
    case QEvent::DragLeave:
        pOwner_->HideDropMarker();
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        pOwner_->HideDropMarker();
        // The drop is accepted only when the view can edit and the insertion succeeds; otherwise
        // it is ignored, and the source sees no move.
        if (pOwner_->CanEdit() && e->mimeData()->hasText() &&
            pOwner_->InsertDroppedText(e->mimeData(), e->position().toPoint())) {
            e->setDropAction(ChosenEffect(e));
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace ide
