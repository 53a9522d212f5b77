// The window around one view of a document inside the document area: its title follows the
// document's, closing it asks the document's "save changes?" question when it is the
// document's last window, and the document closes with its last window.
#pragma once

#include <QMdiSubWindow>

namespace platform {

class Document;
class DocumentView;

class DocumentFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    DocumentFrame(QWidget* parent = nullptr);

    // Puts the view in this window.
    void SetView(DocumentView* view);
    DocumentView* GetActiveView() const { return view_; }
    Document* GetActiveDocument() const;
    // Shows the window and makes it the active one of its document area.
    virtual void ActivateFrame();
    // Closes the window without asking (the document is closing it).
    void CloseWithoutAsking();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DocumentView* view_ = nullptr;
    bool closingQuietly_ = false;
};

} // namespace platform
