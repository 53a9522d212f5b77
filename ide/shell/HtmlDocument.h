// The HTML document as a document of the window layer: the page document of the editor
// (which only keeps the path; the view's browser loads the file) in a document window.
#pragma once

#include "ide/editor/html/CIdeHtmlDoc.h"
#include "platform/ui/Document.h"

class HtmlDocument : public platform::Document {
public:
    CIdeHtmlDoc& Page() { return m_page; }

    bool OnNewDocument() override;
    // Keeps the path; the file is read by the view's navigation.
    bool OnOpenDocument(const std::string& path) override;
    void OnCloseDocument() override;

private:
    CIdeHtmlDoc m_page;
};
