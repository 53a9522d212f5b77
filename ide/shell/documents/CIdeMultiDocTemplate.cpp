#include "ide/shell/documents/CIdeMultiDocTemplate.h"

#include "ide/editor/ui/CSourceDoc.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "platform/ui/Document.h"

namespace ide {

CDocManagerEx* CIdeMultiDocTemplate::GetManager() const
{
    return dynamic_cast<CDocManagerEx*>(GetDocManager());
}

platform::DocTemplate::Confidence CIdeMultiDocTemplate::MatchDocType(const std::string& path, platform::Document*& doc)
{
    // An open document whose file changed on disk is not simply shown again: the user is
    // asked first, as the folder watcher would, so no edit is dropped unasked.
    for (const auto& open : GetDocuments()) {
        auto* source = dynamic_cast<CSourceDoc*>(open.get());
        if (source && open->GetPathName() == path && !source->IsFileUnchanged())
            if (CDocManagerEx* manager = GetManager())
                manager->OfferReload(*source);
    }
    return platform::DocTemplate::MatchDocType(path, doc);
}

platform::Document* CIdeMultiDocTemplate::OpenDocumentFile(const std::string& path, bool visible)
{
    for (const auto& open : GetDocuments())
        if (!path.empty() && open->GetPathName() == path)
            return open.get();
    return platform::DocTemplate::OpenDocumentFile(path, visible);
}

void CIdeMultiDocTemplate::OnDocumentClosed(const std::string& path)
{
    if (CDocManagerEx* manager = GetManager())
        manager->OnDocumentClosed(path);
}

} // namespace ide
