// The Toggle Breakpoint command of a source document, with or without a debug session: the
// line check that moves a line to the nearest line with code while a session runs, and the
// toggle on the session or, without one, on the project's breakpoint list.
#pragma once

#include <string>

namespace ide {

class CBreakPointList;
class CIdeDebug;

// Without a session: 0 and the line unchanged. With one: 0 with the line perhaps moved down
// to the nearest line with code, or 1164 when the line has none.
int CheckBreakpointLine(CIdeDebug* session, const std::string& file, int& line);
// 0 when the breakpoint was set or cleared, 1164 when the session or the list refused; the
// document flips its breakpoint mark only on 0.
int ToggleBreakpoint(CIdeDebug* session, CBreakPointList& list, const std::string& file, int line);

} // namespace ide
