// Entry point of `ide`: answers --help and --version, makes the Qt application (batch builds
// need no display; without one, anything else ends with a line that says so), hands the
// arguments to the application object and runs the message loop while a main window exists.
#include "ide/editor/html/HtmlViewEnvironment.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/CommandLineOptions.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/ChildExitCodes.h"
#include "platform/FileSizeLimit.h"
#include "platform/InformationOptions.h"
#include "platform/ui/ApplicationStart.h"
#include "platform/ui/FileDialogLooks.h"

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

QtMessageHandler g_qtMessages = nullptr;

// A batch build prints nothing but its own words: Qt's complaints about the desktop
// session's runtime folder, which a build without windows never uses, are dropped.
void batchQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (g_qtMessages)
        g_qtMessages(type, context, text);
}

} // namespace

int main(int argc, char** argv)
{
    platform::failWritesPastFileSizeLimit();
    platform::keepChildExitCodes();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (auto status = platform::answerInformationOption(arguments, ide::CommandLineUsage(), ide::CommandLineVersion()))
        return *status;
    if (ide::HasCommandLineOption(arguments, "/cmd")) {
        // Whatever the environment asks for, a batch build never needs a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        g_qtMessages = qInstallMessageHandler(batchQtMessage);
    }
    ide::PrepareHtmlViewEnvironment();
    const std::unique_ptr<QApplication> qtApp = platform::startApplication(argc, argv, "ide");
    platform::installFileDialogLooks(*qtApp);

    ide::CIdeApp app;
    if (app.InitInstance(arguments)) {
        // Interactive: the main window, then the message loop until it is closed.
        ide::IdeMainWindow window(app);
        if (window.Create()) {
            app.ShowStartupDialog();
            window.Run();
        }
    }
    return app.ExitInstance();
}
