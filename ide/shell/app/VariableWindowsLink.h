// Joins the frame's variables and special features windows to the application: they reach
// the current debug session, the session reaches them, and the source views' variable
// tool-tip reads the variables window's rows.
#pragma once

namespace ide {

class CIdeApp;
class CMainFrame;

void ConnectVariableWindows(CIdeApp& app, CMainFrame& frame);

} // namespace ide
