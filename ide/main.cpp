// Entry point of `ide`: makes the Qt application (batch builds need no display), hands the
// arguments to the application object and runs the message loop while a main window exists.
#include "ide/editor/html/HtmlViewEnvironment.h"
#include "ide/shell/CIdeApp.h"
#include "ide/shell/CommandLineOptions.h"
#include "ide/shell/IdeMainWindow.h"

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (HasCommandLineOption(arguments, "/cmd"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PrepareHtmlViewEnvironment();
    QApplication qtApp(argc, argv);

    CIdeApp app;
    if (app.InitInstance(arguments)) {
        // Interactive: the main window, then the message loop until it is closed.
        IdeMainWindow window(app);
        if (window.Create())
            window.Run();
    }
    return app.ExitInstance();
}
