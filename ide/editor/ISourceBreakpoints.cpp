#include "ide/editor/ISourceBreakpoints.h"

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
