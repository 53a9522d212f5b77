#include "ide/editor/ui/CEditDropTargetImpl.h"

#include "ide/editor/ui/CTextEditView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

Qt::DropAction ChosenEffect(const QDropEvent* e)
{
    return (e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

} // namespace

CEditDropTargetImpl::CEditDropTargetImpl(CTextEditView* view) : m_pOwner(view)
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
        const bool takes = e->mimeData()->hasText() && (event->type() == QEvent::DragEnter || m_pOwner->CanEdit());
        if (!takes) {
            m_pOwner->HideDropMarker();
            e->ignore();
            return true;
        }
        if (event->type() == QEvent::DragMove)
            m_pOwner->DragScroll(pos);
        m_pOwner->ShowDropMarker(pos);
        e->setDropAction(ChosenEffect(e));
        e->accept();
        return true;
    }
    case QEvent::DragLeave:
        m_pOwner->HideDropMarker();
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        m_pOwner->HideDropMarker();
        if (m_pOwner->CanEdit() && e->mimeData()->hasText() &&
            m_pOwner->InsertDroppedText(e->mimeData(), e->position().toPoint())) {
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
