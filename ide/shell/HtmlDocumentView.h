// The browser view of an HTML document as a view of the window layer: it lives with the
// browser widget, shows its document's page on the first update, and offers the widget's
// print commands to the frame.
#pragma once

#include "platform/ui/CommandTarget.h"
#include "platform/ui/DocumentView.h"

#include <QObject>

class CIdeHtmlView;

class HtmlDocumentView : public QObject, public platform::DocumentView, public platform::CommandTarget {
    Q_OBJECT
public:
    // A new browser widget with its view part (owned by the widget).
    static HtmlDocumentView* Create();

    QWidget* Widget() override;
    void OnInitialUpdate() override;
    const platform::CommandMap* commandMap() const override;

private:
    explicit HtmlDocumentView(CIdeHtmlView* view);
    CIdeHtmlView* m_pView;
};
