// The texts the text view shows, put into the program's string table by their resource
// numbers the first time a view is made.
#pragma once

#include <string>

namespace ide {

inline constexpr unsigned IDS_CANNOT_FIND_STRING = 8606; // formatted with the search text

void RegisterTextViewStrings();

// String 8606 with the search text in its place.
std::string CannotFindStringText(const std::string& text);

} // namespace ide
