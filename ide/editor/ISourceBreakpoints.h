// What a source document asks of the debugger when the user toggles a breakpoint or a file
// opens: the project's breakpoint list, and the running debug session that may move a line
// to the nearest line with code. The debugger installs its implementation; without one a
// document toggles nothing and restores no marks. Lines are 1-based.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ide {

class ISourceBreakpoints {
public:
    virtual ~ISourceBreakpoints() = default;
    // While a session runs, moves line to the nearest line with code: 0, or 1164 when the
    // line cannot take a breakpoint. Without a session: 0, line unchanged.
    virtual int CheckBreakpointLine(const std::string& path, int& line) = 0;
    // Adds the breakpoint, or removes it when the list has it: 0, or 1164 when refused.
    virtual int ToggleBreakpoint(const std::string& path, int line) = 0;
    // Whether the list holds a breakpoint of the file at the line.
    virtual bool HasBreakpoint(const std::string& path, int line) = 0;
    // Every breakpoint of the list: file and line.
    virtual std::vector<std::pair<std::string, int>> GetBreakpoints() = 0;
};

// Installs the debugger's implementation (null: none).
void SetSourceBreakpoints(ISourceBreakpoints* breakpoints);
ISourceBreakpoints* GetSourceBreakpoints();

} // namespace ide
