#include "ide/debugger/ui/DebugStatusText.h"

#include <QMainWindow>
#include <QStatusBar>

void ShowDebugStatus(QWidget* widget, const QString& text)
{
    if (auto* frame = widget ? qobject_cast<QMainWindow*>(widget->window()) : nullptr)
        frame->statusBar()->showMessage(text, 5000);
}
