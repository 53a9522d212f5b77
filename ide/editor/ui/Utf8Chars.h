// Characters of a line kept as bytes: a well-formed UTF-8 sequence is one character, any
// other byte is a character of its own. The caret moves, and deletes, by characters, so it
// never stands inside a sequence, and the bytes themselves stay exactly as the file had them.
#pragma once

#include <string_view>

namespace ide {

// The index after the character that starts at pos (pos itself at the line's end).
int NextCharBoundary(std::string_view line, int pos);
// The index of the character that ends at pos (0 at the line's start).
int PrevCharBoundary(std::string_view line, int pos);
// pos rounded down to the start of the character it falls in.
int CharBoundaryAtOrBefore(std::string_view line, int pos);
// The code point of the character that starts at pos; U+FFFD, the replacement sign, for a
// byte that is no character of its own.
char32_t CharCodeAt(std::string_view line, int pos);

} // namespace ide
