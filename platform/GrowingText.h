// Appending to a text that may grow to hundreds of megabytes (the captured output of a tool):
// each growth doubles the capacity into a fresh buffer that the system is asked to back with
// huge pages before anything is written to it, so a large capture costs few page faults.
#pragma once

#include <string>
#include <string_view>

namespace platform {

void appendGrowing(std::string& text, std::string_view piece);

} // namespace platform
