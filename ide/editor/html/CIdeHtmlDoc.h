// The document of an HTML file: it only remembers the file's path; its view loads the page.
#pragma once

#include <functional>
#include <string>

class CIdeHtmlDoc {
public:
    using CloseHandler = std::function<void(const std::string& path)>;

    bool OnNewDocument() { return true; }
    // Stores the path; the file is not read here (the view's navigation loads it).
    bool OnOpenDocument(const std::string& path);
    // Tells the close handler (the document's template) the path of the closing document.
    void OnCloseDocument();

    const std::string& GetPathName() const { return m_strPath; }
    void SetCloseHandler(CloseHandler handler) { m_onClose = std::move(handler); }

private:
    std::string m_strPath;
    CloseHandler m_onClose;
};
