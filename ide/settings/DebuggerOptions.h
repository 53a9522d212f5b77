// One debugger: a simulator library and the simulate switches it proposes for new projects.
// Debuggers exist only as machine-wide records.
#pragma once

#include "platform/comms/comm_settings.h"

#include <string>

namespace ide {

struct DebuggerOptions {
    std::string name;          // the registry sub-key name
    std::string debuggerLib;   // simulator library file
    std::string debuggerPrefix;
    std::string targetBoard;
    int isSimulator = 0;
    int canModifyCommOptions = 1;
    int DefSymInterrupts = 0;  // defaults of the four simulate switches of new projects
    int DefSymTimers = 0;
    int DefSymPorts = 0;
    int DefSymHardware = 0;
    comm_settings comm;        // always the defaults: nothing reads them from the registry
};

} // namespace ide
