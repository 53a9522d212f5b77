// The application as the Tools and Help menus see it (profile, main frame, branding, the
// kit's folders, the document manager), over the application object.
#pragma once

#include "ide/shell/tools/IToolsHost.h"

namespace ide {

class CIdeApp;

class CIdeToolsHost : public IToolsHost {
public:
    explicit CIdeToolsHost(CIdeApp& app) : app_(app) {}

    const platform::Profile* GetProfile() override;
    CMainFrame* GetMainFrame() override;
    QWidget* DialogParent() override;
    const Branding& GetBranding() override;
    std::string GetProgramSubfolder(const std::string& part) override;
    void OpenDocument(const std::string& path) override;

private:
    CIdeApp& app_;
};

} // namespace ide
