#include "panel/ui/CApplication.h"

#include "panel/PanelHelpers.h"
#include "panel/ui/CMainFrame.h"
#include "panel/ui/CToolsView.h"
#include "panel/ui/ProgramInfo.h"
#include "platform/MessageBox.h"

#include <QApplication>

namespace brevik {

namespace {

// The class library's profile of this program: Software\<company key>\Brevik.
constexpr const char* kProfileKey = "Local AppWizard-Generated Applications";

} // namespace

CApplication::CApplication() = default;
CApplication::~CApplication() = default;

bool CApplication::InitInstance(const QStringList& arguments)
{
    QApplication::setApplicationName(QString::fromLatin1(ProgramName));
    platform::setDefaultCaption(ProgramName);
    frame_ = std::make_unique<CMainFrame>(platform::Profile(kProfileKey, ProgramName), GetProgramDir() + "/varsmap.xml");
    frame_->show();
    frame_->view()->OnInitialUpdate();
    if (arguments.size() > 1)
        frame_->view()->OpenScript(arguments.at(1).toStdString());
    return true;
}

} // namespace brevik
