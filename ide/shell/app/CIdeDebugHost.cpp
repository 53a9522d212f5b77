/*
 * Adapts the application object to the debug session's host interface: text and pane calls reach
 * the Debug pane, builds and folders go to the build engine and folder stack, and plug-in bridges
 * write their messages back through AppendDebugText.
 */
#include "ide/shell/app/CIdeDebugHost.h"

#include "ide/debugger/CPluginBridge.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/core/IdeMessages.h"

#include <QApplication>
#include <QCursor>

namespace ide {

void CIdeDebugHost::AppendDebugText(const std::string& text)
{
    app_.WriteText(IDE_PANE_DEBUG, text);
}

std::unique_ptr<IDebugPluginBridge> CIdeDebugHost::CreatePluginBridge(IdeSimInterface& simulator)
{
    // The lambda captures this host, so the bridge must not outlive it.
    return std::make_unique<CPluginBridge>(simulator, [this](const std::string& text) { AppendDebugText(text); });
}

void CIdeDebugHost::ShowDebugPane()
{
    app_.ShowPane(IDE_PANE_DEBUG);
}

bool CIdeDebugHost::RunBuildCommand()
{
    return app_.GetBuildEngine().OnBuild() == 0;
}

void CIdeDebugHost::PushDirectory(const std::string& folder)
{
    app_.GetFolderStack().PushDirectory(folder);
}

void CIdeDebugHost::PopDirectory()
{
    app_.GetFolderStack().PopDirectory();
}

COptions& CIdeDebugHost::GetOptions()
{
    return *app_.GetOptions();
}

void CIdeDebugHost::SetWaitCursor(bool on)
{
    // Without a QApplication instance there is no cursor to change, so the call does nothing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (on) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // waitCursors_ counts the overrides pushed, so an off with none pending restores nothing.
        ++waitCursors_;
    } else if (waitCursors_ > 0) {
        QApplication::restoreOverrideCursor();
        --waitCursors_;
    }
}

} // namespace ide
