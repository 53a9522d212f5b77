// The open documents as the build sees them: which source document is active, which are
// modified, and saving them. The document manager and the editor implement it; until they
// exist (batch builds, tests) there are no documents.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ide {

class IBuildDocuments {
public:
    virtual ~IBuildDocuments() = default;
    // The path of the active source document ("" when it has none yet); nullopt when no
    // source document is active.
    virtual std::optional<std::string> GetActiveSourceDocumentPath() { return std::nullopt; }
    // The paths of the modified documents: the active source document alone, or every open
    // document.
    virtual std::vector<std::string> GetModifiedDocuments(bool /*activeOnly*/) { return {}; }
    // Saves the document as the Save command does; false when the save failed (it said why)
    // or the user cancelled it.
    virtual bool SaveDocument(const std::string& /*path*/) { return true; }
};

} // namespace ide
