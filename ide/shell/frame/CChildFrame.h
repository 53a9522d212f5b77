// The window around one open document inside the main frame's document area. New windows
// open maximised when the active one is, or, with none open, when the user last left a
// document maximised (OpenDocumentMaximized, kept in the settings). The tab bar follows its
// title.
#pragma once

#include "platform/ui/DocumentFrame.h"

namespace ide {

class CMainFrame;

class CChildFrame : public platform::DocumentFrame {
    Q_OBJECT
public:
    // Puts the view in a new document window of the frame, shown and active.
    static CChildFrame* Open(CMainFrame& frame, QWidget* view, const QString& title);
    // A new document window of the frame, not shown yet: the document's view goes in, then
    // ActivateFrame shows it.
    static CChildFrame* Create(CMainFrame& frame);

    void ActivateFrame() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    explicit CChildFrame(CMainFrame& frame);
    CMainFrame& frame_;
    bool openMaximized_ = false;
};

} // namespace ide
