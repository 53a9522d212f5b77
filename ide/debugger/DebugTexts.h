// Texts the debugger's parts share: a string resource with its "%1" filled in, and the
// report of a rebuild that failed.
#pragma once

#include <string>

namespace ide {

inline constexpr const char* kRebuildFailedText =
    "Error rebuilding the project.\nPlease click on Build tab to see build error details.";

// The string resource of the id with its first "%1" replaced by the argument.
std::string ResourceText(unsigned id, const std::string& argument);

} // namespace ide
