// What the Tools and Help menus need from the application around them: the profile that
// keeps the user tools, the main frame whose menus they fill, the branding, the kit's
// folders and opening a page as a document. The application provides it.
#pragma once

#include <string>

class QWidget;

namespace platform {
class Profile;
}

namespace ide {

class CMainFrame;
struct Branding;

class IToolsHost {
public:
    virtual ~IToolsHost() = default;

    // Null while there is none.
    virtual const platform::Profile* GetProfile() = 0;
    virtual CMainFrame* GetMainFrame() = 0;
    virtual QWidget* DialogParent() = 0;
    virtual const Branding& GetBranding() = 0;
    // The folder above the program's folder, then "/" and part ("help").
    virtual std::string GetProgramSubfolder(const std::string& part) = 0;
    virtual void OpenDocument(const std::string& path) = 0;
};

} // namespace ide
