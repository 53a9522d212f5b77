// Word boundaries within one line: the word moves of the keyboard (a word is letters,
// digits and "_", a run of other non-blank characters counts as one word) and the word
// widening of mouse selection (which also takes "$" as a word character).
#pragma once

#include <string_view>

namespace ide {

bool IsWordChar(char c);      // letter, digit or "_"
bool IsSelectWordChar(char c); // the same or "$"
bool IsBlank(char c);          // blank or tab

// Where Ctrl+Left / Ctrl+Right put the caret within the line (pos inside the line).
int WordLeftInLine(std::string_view line, int pos);
int WordRightInLine(std::string_view line, int pos);
// The start / end of the word of mouse selection around pos.
int SelectWordStart(std::string_view line, int pos);
int SelectWordEnd(std::string_view line, int pos);

} // namespace ide
