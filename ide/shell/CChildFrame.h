// The window around one open document inside the main frame's document area. New windows
// open maximised when the active one is, or, with none open, when the user last left a
// document maximised (OpenDocumentMaximized, kept in the settings).
#pragma once

#include <QMdiSubWindow>

class CMainFrame;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // Puts the view in a new document window of the frame, shown and active.
    static CChildFrame* Open(CMainFrame& frame, QWidget* view, const QString& title);

protected:
    void changeEvent(QEvent* event) override;

private:
    explicit CChildFrame(CMainFrame& frame);
    CMainFrame& frame_;
};
