// What Find in Files needs from the application around it: the profile its choices are kept
// in, the find history, the recent search folders, the project whose folder it offers, and
// the source view whose selection it starts with. The application provides it.
#pragma once

namespace platform {
class Profile;
}

namespace ide {

class COptions;
class CProject;
class CRecentProjectList;
class CSourceView;

class IFindHost {
public:
    virtual ~IFindHost() = default;

    virtual const platform::Profile& GetProfile() = 0;
    // Null while there is none.
    virtual COptions* GetOptions() = 0;
    virtual CProject* GetCurrentProject() = 0;
    virtual CRecentProjectList* GetRecentSearchFolders() = 0;
    // The source view of the active document window; null when the active window has none.
    virtual CSourceView* GetActiveSourceView() = 0;
    // True while a project has been opened since the last search started: the project's
    // folder is then the one the dialog offers first.
    virtual bool ProjectOpenedSinceSearch() = 0;
    virtual void SearchStarted() = 0;
};

} // namespace ide
