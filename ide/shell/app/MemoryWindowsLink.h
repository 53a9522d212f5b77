// Joins the frame's memory and registers windows to the application: the debug session
// reaches them through the debug host, and they reach the application's current session
// for every change the user makes in them.
#pragma once

namespace ide {

class CIdeApp;
class CIdeDebugHost;
class CMainFrame;

void ConnectMemoryWindows(CIdeApp& app, CMainFrame& frame);
// Before the frame goes.
void DisconnectMemoryWindows(CIdeDebugHost& host);

} // namespace ide
