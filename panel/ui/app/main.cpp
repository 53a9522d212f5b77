// Brevik: the board configuration panel, which edits an ARM Linux board's environment script.
// It answers --help and --version without a window, and says so in a line when it has no
// display to open its window on.
#include "panel/ui/CApplication.h"
#include "platform/FileSizeLimit.h"
#include "platform/InformationOptions.h"
#include "platform/ui/ApplicationStart.h"
#include "platform/ui/FileDialogLooks.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    platform::failWritesPastFileSizeLimit();
    if (auto status = platform::answerInformationOption(std::vector<std::string>(argv + 1, argv + argc),
                                                        brevik::CApplication::UsageText(),
                                                        brevik::CApplication::VersionText()))
        return *status;
    const std::unique_ptr<QApplication> qt = platform::startApplication(argc, argv, "Brevik");
    platform::installFileDialogLooks(*qt);
    brevik::CApplication app;
    if (!app.InitInstance(QApplication::arguments()))
        return 1;
    return QApplication::exec();
}
