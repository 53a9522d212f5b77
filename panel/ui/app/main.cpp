// Brevik: the board configuration panel, which edits an ARM Linux board's environment script.
#include "panel/ui/CApplication.h"
#include "platform/FileSizeLimit.h"
#include "platform/ui/FileDialogLooks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::failWritesPastFileSizeLimit();
    QApplication qt(argc, argv);
    platform::installFileDialogLooks(qt);
    brevik::CApplication app;
    if (!app.InitInstance(QApplication::arguments()))
        return 1;
    return QApplication::exec();
}
