// The keyword lists built into the program for the colouring of C, C++ (and sketch) and
// BASIC sources. Assembler keywords come from the toolkit's table instead (KeywordTable).
#pragma once

#include <string_view>

namespace ide {

// A word matches when an entry of the same length has the same characters.
bool IsCKeyword(std::string_view word);     // case-sensitive
bool IsCppKeyword(std::string_view word);   // case-sensitive; also the sketch (.pde) list
bool IsBasicKeyword(std::string_view word); // without regard to case

} // namespace ide
