/*
 * Answers the build's questions about open documents by asking the application. The active source
 * document comes from GetActiveSourceDoc, and the other documents come from
 * CollectDocuments(true). Saving goes through each document's own DoFileSave.
 */
#include "ide/shell/CIdeBuildDocuments.h"

#include "ide/editor/ui/CSourceDoc.h"
#include "ide/shell/CIdeApp.h"

std::optional<std::string> CIdeBuildDocuments::GetActiveSourceDocumentPath()
{
    if (CSourceDoc* doc = app_.GetActiveSourceDoc())
        return doc->GetPathName();
    return std::nullopt;
}

std::vector<std::string> CIdeBuildDocuments::GetModifiedDocuments(bool activeOnly)
{
    std::vector<std::string> paths;
    if (activeOnly) {
        if (CSourceDoc* doc = app_.GetActiveSourceDoc(); doc && doc->IsModified())
            paths.push_back(doc->GetPathName());
        return paths;
    }
    // The list is whatever CollectDocuments(true) yields, with no IsModified check of its own.
    for (platform::Document* doc : app_.CollectDocuments(true))
        paths.push_back(doc->GetPathName());
    return paths;
}

void CIdeBuildDocuments::SaveDocument(const std::string& path)
{
    // Every document with that exact path is saved; the loop does not stop at the first match.
    for (platform::Document* doc : app_.CollectDocuments(true))
        if (doc->GetPathName() == path)
            doc->DoFileSave();
}
