/*
 * One file-level pointer holds the installed provider; the getter returns whatever was set last,
 * null included.
 */
#include "ide/editor/ISourceBreakpoints.h"

namespace ide {

namespace {
ISourceBreakpoints* g_breakpoints = nullptr;
}

void SetSourceBreakpoints(ISourceBreakpoints* breakpoints)
{
    g_breakpoints = breakpoints;
}

ISourceBreakpoints* GetSourceBreakpoints()
{
    return g_breakpoints;
}

} // namespace ide
