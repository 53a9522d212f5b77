// The document of an HTML file: it only remembers the path of its page; its view loads the
// page. Save As copies the page's file byte for byte under the new name, and the window then
// shows that file; Save is never offered, since a page has nothing unsaved.
#pragma once

#include "platform/ui/Document.h"

#include <string>

namespace ide {

// Whether a page's path is a web address ("http:" or "https:", any case) rather than a file.
bool IsWebAddress(const std::string& path);

class CIdeHtmlDoc : public platform::Document {
public:
    CIdeHtmlDoc();

    // Stores the path; the file is not read here (the view's navigation loads it), so the
    // open never fails.
    bool OnOpenDocument(const std::string& path) override;
    // A byte copy of the page's file at the path, which is replaced whole or not at all; a
    // message names the file that could not be read or written.
    bool OnSaveDocument(const std::string& path) override;
    // The page becomes the file of the new path (after Save As), and the views go to it.
    void SetPathName(const std::string& path) override;

    const std::string& GetOpenedPath() const { return strPath_; }

private:
    std::string strPath_;
};

} // namespace ide
