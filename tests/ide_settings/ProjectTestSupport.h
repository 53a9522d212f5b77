// The application host of the project tests, which each test fills in.
#pragma once

#include "ide/settings/ProjectHost.h"

#include <functional>
#include <string>

namespace ide {

// Stands in for the application: the settings store, the active document and the Project
// Settings sheet are whatever the test sets. Installed for the life of the object.
class FakeProjectHost : public ProjectHost {
public:
    FakeProjectHost() { SetProjectHost(this); }
    ~FakeProjectHost() override { SetProjectHost(nullptr); }
    FakeProjectHost(const FakeProjectHost&) = delete;
    FakeProjectHost& operator=(const FakeProjectHost&) = delete;

    COptions* GetOptions() override { return options; }
    CProject* GetCurrentProject() override { return current; }
    std::string GetActiveDocumentPath() override { return activeDocument; }
    bool EditProjectSettings() override { return editSettings ? editSettings() : false; }
    void CloseAllDocuments() override { ++documentsClosed; }

    COptions* options = nullptr;
    CProject* current = nullptr;
    std::string activeDocument;
    std::function<bool()> editSettings;
    int documentsClosed = 0;
};

} // namespace ide
