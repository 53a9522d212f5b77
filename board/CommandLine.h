// Reading numbers from the board programs' command-line arguments.
#pragma once

#include <optional>

namespace board {

// The leading decimal integer of a text (blanks and a sign allowed before it, anything after
// it ignored), or nothing when the text has none or the number does not fit an int.
std::optional<int> LeadingInteger(const char* text);

} // namespace board
