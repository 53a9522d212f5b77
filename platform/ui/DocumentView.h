// A view of the document/view layer: a widget that shows a document. The view part is a
// mix-in beside the widget class, so any widget can be a view; the template makes the view,
// puts it in a document window and calls its initial update once.
#pragma once

class QWidget;

namespace platform {

class Document;

class DocumentView {
public:
    virtual ~DocumentView();

    Document* GetDocument() const { return document_; }
    virtual QWidget* Widget() = 0;
    // Once, after the view is in its window and attached to its document.
    virtual void OnInitialUpdate() {}
    // The document changed (a reload): the view follows.
    virtual void OnUpdate(DocumentView* sender) { (void)sender; }
    // The view's window closes, or its document is going: the view lets go of what the
    // document gave it (it may be deleted only later).
    virtual void OnDetachFromDocument() {}

    // The document's window (the frame the view sits in), or null.
    class DocumentFrame* GetParentFrame() const;

private:
    friend class Document;
    Document* document_ = nullptr;
};

} // namespace platform
