// What the project model needs from the application that holds it: the settings store, the
// current project, the active source document, the Project Settings sheet, the open
// documents and the making of loader objects, all of which live above this subsystem. The
// application installs its host at start-up; until then (and in tests that install none) a
// project has no settings store, no active document, and no loader can be made.
#pragma once

#include <string>

namespace ide {

class CIdeLoader;
class COptions;
class CProject;
struct LoaderOptions;

class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    virtual COptions* GetOptions() { return nullptr; }
    virtual CProject* GetCurrentProject() { return nullptr; }
    // Full path of the active source document; empty when none is active.
    virtual std::string GetActiveDocumentPath() { return {}; }
    // Shows the Project Settings sheet of the current project; true when it closed with OK
    // (its pages have then stored their values and the project was saved).
    virtual bool EditProjectSettings() { return false; }
    virtual void CloseAllDocuments() {}
    // Makes the loader object of a record: 0 with *out owned by the caller, or 2111 when
    // the object cannot be used (out null). The application's host makes real loaders; the
    // default host (no application, as in this subsystem's own tests) can make none.
    virtual int MakeLoader(const LoaderOptions& record, CIdeLoader*& out);
};

// Installs the application's host (null: back to the default one, which offers nothing).
// Called on the user-interface thread before any project exists.
void SetProjectHost(ProjectHost* host);
ProjectHost& GetProjectHost();

// The application's current project, or null.
CProject* GetCurrentProject();

// Makes the loader object of the store's loader record of that name: 0 (the caller owns
// *out), 2100 when the store has no such loader, 2111 when the object cannot be used.
int MakeLoaderByName(const COptions& options, const std::string& name, CIdeLoader*& out);

} // namespace ide
