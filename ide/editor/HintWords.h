// The texts of the source view's code hints: which word the user is typing, and what a word
// chosen from the follow-up list puts into the line.
#pragma once

#include <string>
#include <string_view>

namespace ide {

// The word that ends at the caret (a byte index into the line): one "(" directly before the
// caret belongs to it, and before that letters, digits, "_" and "$". Empty when there is none.
std::string WordBeforeCaret(std::string_view line, int caret);

// What goes in at the caret for a chosen word: the word, after a blank when the caret is not
// at the line's start and the character before it is neither a blank, a tab nor "(".
std::string CompletionInsertText(std::string_view line, int caret, std::string_view chosen);

} // namespace ide
