// The document of an HTML file: it only remembers the path it was opened with; its view
// loads the page.
#pragma once

#include "platform/ui/Document.h"

#include <string>

namespace ide {

class CIdeHtmlDoc : public platform::Document {
public:
    // Stores the path; the file is not read here (the view's navigation loads it), so the
    // open never fails.
    bool OnOpenDocument(const std::string& path) override;

    const std::string& GetOpenedPath() const { return strPath_; }

private:
    std::string strPath_;
};

} // namespace ide
