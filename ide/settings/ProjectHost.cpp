/*
 * Keeps the application's installed host, falling back to a default host that offers nothing, and
 * sends current-project and loader-making calls to whichever host is active.
 */
#include "ide/settings/ProjectHost.h"

#include "ide/settings/COptions.h"

namespace ide {

namespace {

ProjectHost defaultHost;
ProjectHost* installedHost = nullptr;

} // namespace

int ProjectHost::MakeLoader(const LoaderOptions&, CIdeLoader*& out)
{
    out = nullptr;
    return 2111;
}

void SetProjectHost(ProjectHost* host)
{
    installedHost = host;
}

ProjectHost& GetProjectHost()
{
    return installedHost ? *installedHost : defaultHost;
}

CProject* GetCurrentProject()
{
    return GetProjectHost().GetCurrentProject();
}

int MakeLoaderByName(const COptions& options, const std::string& name, CIdeLoader*& out)
{
    out = nullptr;
    LoaderOptions record;
    // A non-zero look-up result is returned as is, with out still null.
    if (int rc = options.FindLoader(name, record))
        return rc;
    return GetProjectHost().MakeLoader(record, out);
}

} // namespace ide
