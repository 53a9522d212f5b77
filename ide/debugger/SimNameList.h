// The comma-separated name lists of a simulator library (device families, devices).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ide {

// Appends each non-empty piece between commas, in order, untrimmed.
void AppendSimNames(std::string_view text, std::vector<std::string>& names);

} // namespace ide
