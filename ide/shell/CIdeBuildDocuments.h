// The open documents as the build sees them, through the application: the active source
// document, the modified documents, and saving one as the Save command does.
#pragma once

#include "ide/shell/IBuildDocuments.h"

class CIdeApp;

class CIdeBuildDocuments : public IBuildDocuments {
public:
    explicit CIdeBuildDocuments(CIdeApp& app) : app_(app) {}

    std::optional<std::string> GetActiveSourceDocumentPath() override;
    std::vector<std::string> GetModifiedDocuments(bool activeOnly) override;
    void SaveDocument(const std::string& path) override;

private:
    CIdeApp& app_;
};
