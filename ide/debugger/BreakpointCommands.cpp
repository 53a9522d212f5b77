/*
 * Routes Toggle Breakpoint to the debug session when one exists. Without a session it edits the
 * project's list directly, adding an entry with kNoAddress and reporting kDebugNoCode when the
 * list refuses.
 */
#include "ide/debugger/BreakpointCommands.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/settings/CBreakPointList.h"

namespace ide {

int CheckBreakpointLine(CIdeDebug* session, const std::string& file, int& line)
{
    return session ? session->CheckBreakpointLine(file, line) : 0;
}

int ToggleBreakpoint(CIdeDebug* session, CBreakPointList& list, const std::string& file, int line)
{
    if (session)
        return session->ToggleBreakpoint(file, line);
    if (list.Contains(file, line)) {
        int id = -1;
        return list.Remove(file, line, id) ? 0 : kDebugNoCode;
    }
    return list.Add(file, line, CIdeDebugMap::kNoAddress) ? 0 : kDebugNoCode;
}

} // namespace ide
