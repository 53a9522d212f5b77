// The application as Find in Files sees it, over the application object and its main frame.
#pragma once

#include "ide/shell/find/IFindHost.h"

namespace ide {

class CIdeApp;

class CIdeFindHost : public IFindHost {
public:
    explicit CIdeFindHost(CIdeApp& app) : app_(app) {}

    const platform::Profile& GetProfile() override;
    COptions* GetOptions() override;
    CProject* GetCurrentProject() override;
    CRecentProjectList* GetRecentSearchFolders() override;
    CSourceView* GetActiveSourceView() override;
    bool ProjectOpenedSinceSearch() override { return projectOpened_; }
    void SearchStarted() override { projectOpened_ = false; }
    // A project has been opened (and at start, so the first search offers its folder).
    void ProjectOpened() { projectOpened_ = true; }

private:
    CIdeApp& app_;
    bool projectOpened_ = true;
};

} // namespace ide
