/*
 * A destroyed view leaves its document. A view's frame is the nearest DocumentFrame among its
 * widget's parents.
 */
#include "platform/ui/DocumentView.h"

#include "platform/ui/Document.h"
#include "platform/ui/DocumentFrame.h"

#include <QWidget>

namespace platform {

DocumentView::~DocumentView()
{
    if (document_)
        document_->RemoveView(this);
}

DocumentFrame* DocumentView::GetParentFrame() const
{
    // Widget is not const, hence the cast.
    auto* self = const_cast<DocumentView*>(this);
    for (QWidget* w = self->Widget() ? self->Widget()->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<DocumentFrame*>(w))
            return frame;
    return nullptr;
}

} // namespace platform
