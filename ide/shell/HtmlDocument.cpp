/*
 * Passes the document's new, open and close steps on to the page document, closing the page before
 * the base document.
 */
#include "ide/shell/HtmlDocument.h"

bool HtmlDocument::OnNewDocument()
{
    return platform::Document::OnNewDocument() && m_page.OnNewDocument();
}

bool HtmlDocument::OnOpenDocument(const std::string& path)
{
    SetModifiedFlag(false);
    return m_page.OnOpenDocument(path);
}

void HtmlDocument::OnCloseDocument()
{
    m_page.OnCloseDocument();
    platform::Document::OnCloseDocument();
}
