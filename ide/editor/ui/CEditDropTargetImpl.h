// The drop target of an editing view: it takes plain text dragged over the view's window
// (from this view, another view or another program), shows where it would land, scrolls
// near the edges, and inserts it on the drop: a copy with Ctrl held, else a move.
#pragma once

#include <QObject>

namespace ide {

class CTextEditView;

class CEditDropTargetImpl : public QObject {
    Q_OBJECT
public:
    // Registers itself for the view's text area.
    explicit CEditDropTargetImpl(CTextEditView* view);
    ~CEditDropTargetImpl() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CTextEditView* pOwner_;
};

} // namespace ide
