// The identifier a text position lies on, as the variable tool-tip looks it up: the
// character there is a letter or digit, and the identifier runs back and forward over
// letters, digits, "_" and "$".
#pragma once

#include <string>
#include <string_view>

namespace ide {

// The identifier at the character index of the line, its first index in start; empty
// when there is none.
std::string IdentifierAt(std::string_view line, int index, int& start);

} // namespace ide
