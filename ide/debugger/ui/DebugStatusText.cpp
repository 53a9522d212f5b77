#include "ide/debugger/ui/DebugStatusText.h"

#include <QMainWindow>
#include <QStatusBar>

namespace ide {

void ShowDebugStatusText(QWidget* from, const QString& text)
{
    // A floating bar is a window of its own; its parent is still the main window.
    for (QWidget* w = from; w; w = w->parentWidget())
        if (auto* main = qobject_cast<QMainWindow*>(w)) {
            main->statusBar()->showMessage(text);
            return;
        }
}

} // namespace ide
