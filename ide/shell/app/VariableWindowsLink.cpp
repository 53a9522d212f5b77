/*
 * Connects the frame's variables and special-features windows to the debug session and the debug
 * host. It also installs the two callbacks the source views use: one refreshes the active view's
 * variable tool-tip, the other looks up a variable's shown value. The main window's destructor
 * undoes these settings with null and empty values.
 */
#include "ide/shell/app/VariableWindowsLink.h"

#include "ide/debugger/ui/CDebugVarsBar.h"
#include "ide/debugger/ui/CSpecFeaturesBar.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/CIdeDebugHost.h"
#include "ide/shell/frame/CMainFrame.h"

namespace ide {

void ConnectVariableWindows(CIdeApp& app, CMainFrame& frame)
{
    CIdeDebugHost& host = app.GetDebugHost();
    // Looked up on each call, so the windows follow the application's current session.
    auto session = [&app] { return app.GetDebugSession(); };
    CDebugVarsBar* variables = frame.VariablesBar();
    CSpecFeaturesBar* features = frame.SpecFeaturesBar();
    if (variables)
        variables->SetSessionSource(session);
    if (features)
        features->Grid().SetSessionSource(session);
    // Set even when the frame lacks the window, in which case the host gets null.
    host.SetVariablesWindow(variables);
    host.SetSpecialFeaturesWindow(features ? &features->Grid() : nullptr);
    host.SetVariableTooltip([&app] {
        if (CSourceDoc* doc = app.GetActiveSourceDoc(); doc && doc->GetView())
            doc->GetView()->UpdateVariableTooltip();
    });
    // The variables window is captured as a pointer, so the lookup reads whatever rows it shows at
    // the time. It returns nullopt with no window, no session, or no row for the identifier;
    // otherwise it returns the row's value formatted the way the window formats it.
    CSourceView::SetVariableValueSource([&app, variables](const std::string& identifier) -> std::optional<std::string> {
        if (!variables || !app.GetDebugSession())
            return std::nullopt;
        const IDE_WatchVariable* row = variables->FindRow(identifier);
        if (!row)
            return std::nullopt;
        return variables->FormatValue(*row);
    });
}

} // namespace ide
