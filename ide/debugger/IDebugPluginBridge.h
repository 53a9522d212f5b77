// The bridge through which the visual plug-ins follow a debug run, as the debug session
// drives it. The session's worker makes it (through the application) when it starts, has it
// create the project's plug-ins, hands its delegate to the simulator, and ends and deletes it
// on the same thread when the session ends.
#pragma once

#include "contracts/IdeSimInterfaces.h"

#include <string>
#include <vector>

namespace ide {

class IDebugPluginBridge {
public:
    virtual ~IDebugPluginBridge() = default;
    // Creates the plug-ins named by their ProgIDs, in order; one that fails is skipped.
    virtual void CreatePlugins(const std::vector<std::string>& progIds) = 0;
    // What the simulator reports register changes to; StartDebugging and EndDebugging reach
    // every plug-in created.
    virtual IPluginsDelegate& Delegate() = 0;
};

} // namespace ide
