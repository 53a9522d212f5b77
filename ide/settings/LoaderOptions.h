// One loader: a library ("internal") or a program ("external") that downloads a program to
// the board over a serial link.
#pragma once

#include "platform/comms/comm_settings.h"

#include <string>

namespace ide {

struct LoaderOptions {
    std::string name;              // the registry sub-key name
    std::string loaderLib;         // library file of an internal loader
    std::string loaderPrefix;      // prefix of the library's entry-point names
    std::string loaderType;        // "internal" or "external", compared without case
    std::string loaderCommandLine; // command template of an external loader
    comm_settings comm;            // handed out as the store's loader serial settings
    std::string loaderRunCmdStr;   // run command of an internal loader's mode switch
};

} // namespace ide
