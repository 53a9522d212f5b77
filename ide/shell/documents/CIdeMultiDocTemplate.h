// The document template of `ide`: one file type with several extensions (".c;.h"). An open
// document whose file changed on disk is offered for reloading before it is rated as
// already open, and the document manager hears of every document that closes.
#pragma once

#include "platform/ui/DocTemplate.h"

namespace ide {

class CDocManagerEx;

class CIdeMultiDocTemplate : public platform::DocTemplate {
public:
    using platform::DocTemplate::DocTemplate;

    Confidence MatchDocType(const std::string& path, platform::Document*& doc) override;
    platform::Document* OpenDocumentFile(const std::string& path, bool visible = true) override;
    void OnDocumentClosed(const std::string& path) override;

    CDocManagerEx* GetManager() const;
};

} // namespace ide
