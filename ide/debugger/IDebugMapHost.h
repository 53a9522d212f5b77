// What preparing a debug map needs of the application around it: the Debug pane, the Build
// command, and the build's folder stack for running the library in the project folder.
#pragma once

#include "ide/debugger/IDebugTextSink.h"

#include <string>

namespace ide {

class IDebugMapHost : public IDebugTextSink {
public:
    virtual void ShowDebugPane() = 0;
    // Runs the Build command; true when the build succeeded.
    virtual bool RunBuildCommand() = 0;
    // The build's folder stack: makes the folder current until the matching pop.
    virtual void PushDirectory(const std::string& folder) = 0;
    virtual void PopDirectory() = 0;
};

} // namespace ide
