// The settings subsystem's trim of white space at the end of a text only (the trim of both
// ends, the case-blind compare and lower-casing are in platform/StringHelpers.h).
#pragma once

#include <string>
#include <string_view>

namespace ide {

std::string TrimRight(std::string_view s);

} // namespace ide
