#include "ide/shell/CIdeDocuments.h"

#include "ide/editor/ui/CSourceDoc.h"
#include "ide/shell/CDocManagerEx.h"

CIdeDocuments::CIdeDocuments(CDocManagerEx& manager, ActiveDocument active)
    : manager_(manager), active_(std::move(active))
{
}

std::optional<std::string> CIdeDocuments::GetActiveSourceDocumentPath()
{
    auto* doc = dynamic_cast<CSourceDoc*>(active_ ? active_() : nullptr);
    if (!doc)
        return std::nullopt;
    return doc->GetPathName();
}

std::vector<std::string> CIdeDocuments::GetModifiedDocuments(bool activeOnly)
{
    std::vector<std::string> paths;
    if (activeOnly) {
        platform::Document* doc = active_ ? active_() : nullptr;
        if (dynamic_cast<CSourceDoc*>(doc) && doc->IsModified())
            paths.push_back(doc->GetPathName());
        return paths;
    }
    for (platform::Document* doc : manager_.GetDocuments())
        if (doc->IsModified())
            paths.push_back(doc->GetPathName());
    return paths;
}

void CIdeDocuments::SaveDocument(const std::string& path)
{
    for (platform::Document* doc : manager_.GetDocuments())
        if (doc->IsModified() && doc->GetPathName() == path) {
            doc->DoFileSave();
            return;
        }
}
