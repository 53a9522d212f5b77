// Making a debug session for the current project: the rebuild offer when the program is
// older than its sources, the debug map, the simulator library and its simulator, the
// program loaded, and the session's worker started. Every step reports to the Debug pane.
#pragma once

#include <memory>

namespace ide {

class CIdeDebug;
class CProject;
class IDebugSessionHost;

// 0 with the session made and its worker waiting for the first command; else 1171 (map),
// 1172 (map without sources), 1173 (program not loaded) or 1174 (simulator library or its
// record), and no session.
int CreateDebugSession(IDebugSessionHost& host, CProject& project, std::unique_ptr<CIdeDebug>& session);

} // namespace ide
