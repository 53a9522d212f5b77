/*
 * Starts the program: it names the application, builds and shows the main window with its profile
 * and the map beside the program, and opens a script given on the command line. It also builds the
 * help and version texts.
 */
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
    // Message boxes get the program's name as their default caption.
    platform::setDefaultCaption(ProgramName);
    // The desktop entry the desktop finds the program's launcher and icon by (on Wayland the
    // only way the window gets its icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("tessaly-brevik"));
    // The map path is the program's folder plus "/varsmap.xml". The frame is owned here and lives
    // as long as the application object.
    frame_ = std::make_unique<CMainFrame>(platform::Profile(kProfileKey, ProgramName), GetProgramDir() + "/varsmap.xml");
    frame_->show();
    // The view is initialised after the frame is shown and before any script is opened.
    frame_->view()->OnInitialUpdate();
    // Entry 0 is the program itself, so only a second entry names a script; any further entries
    // are ignored.
    if (arguments.size() > 1)
        frame_->view()->OpenScript(arguments.at(1).toStdString());
    return true;
}

std::string CApplication::UsageText()
{
    return std::string("Usage: ") + ProgramName + " [SCRIPT]\n"
           "       " + ProgramName + " --help | --version\n"
           "\n"
           "Edits the environment script of a Tessaly ARM Linux board (its lines\n"
           "export NAME=value), section by section, as the map varsmap.xml beside the\n"
           "program describes its variables.\n"
           "\n"
           "  SCRIPT        opens the script\n"
           "  --help        shows this text\n"
           "  --version     shows the version\n"
           "\n"
           "A script named --help or --version is opened as ./--help or ./--version.\n";
}

std::string CApplication::VersionText()
{
    // Name, a space, the version and the release date in parentheses, ending in a newline.
    return std::string(ProgramName) + " " + ProgramVersion + " (" + ProgramReleaseDate + ")\n";
}

} // namespace brevik
