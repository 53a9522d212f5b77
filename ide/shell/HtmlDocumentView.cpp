/*
 * Wraps a browser widget, which owns this object as its QObject child. It hands the window layer
 * that widget, the page for the first update, and the widget's command map.
 */
#include "ide/shell/HtmlDocumentView.h"

#include "ide/editor/html/CIdeHtmlView.h"
#include "ide/shell/HtmlDocument.h"

HtmlDocumentView::HtmlDocumentView(CIdeHtmlView* view) : QObject(view), m_pView(view) {}

HtmlDocumentView* HtmlDocumentView::Create()
{
    return new HtmlDocumentView(new CIdeHtmlView);
}

QWidget* HtmlDocumentView::Widget()
{
    return m_pView;
}

void HtmlDocumentView::OnInitialUpdate()
{
    if (auto* doc = dynamic_cast<HtmlDocument*>(GetDocument()))
        m_pView->OnInitialUpdate(doc->Page());
}

const platform::CommandMap* HtmlDocumentView::commandMap() const
{
    return &m_pView->commandMap();
}
