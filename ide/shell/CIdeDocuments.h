// The open documents of the main window as the build sees them: the active source document,
// the modified ones, and saving one, over the document manager and the frame's active
// document window.
#pragma once

#include "ide/shell/IBuildDocuments.h"

#include <functional>

class CDocManagerEx;

namespace platform {
class Document;
}

class CIdeDocuments : public IBuildDocuments {
public:
    using ActiveDocument = std::function<platform::Document*()>;
    CIdeDocuments(CDocManagerEx& manager, ActiveDocument active);

    std::optional<std::string> GetActiveSourceDocumentPath() override;
    std::vector<std::string> GetModifiedDocuments(bool activeOnly) override;
    void SaveDocument(const std::string& path) override;

private:
    CDocManagerEx& manager_;
    ActiveDocument active_;
};
