// The folder of the running program, the anchor of the installed kit (the kit's folders lie
// beside it and above it).
#pragma once

#include <string>

namespace platform {

// The folder holding the running program file (from /proc/self/exe), without a trailing
// "/"; empty when the program's path cannot be read.
std::string programFolder();

} // namespace platform
