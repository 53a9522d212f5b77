// The texts the text view shows, put into the program's string table by their resource
// numbers the first time a view is made.
#pragma once

inline constexpr unsigned IDS_CANNOT_FIND_STRING = 8606; // formatted with the search text

void RegisterTextViewStrings();
