/*
 * Finds the word being typed before the caret for hint lookup, and decides whether a word chosen
 * from the follow-up list needs a leading blank; both work on plain line text and a byte caret.
 */
#include "ide/editor/HintWords.h"

#include <algorithm>
#include <cctype>

namespace ide {

namespace {

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

} // namespace

std::string WordBeforeCaret(std::string_view line, int caret)
{
    // Clamping keeps any caret inside the line; a negative caret gives an empty word.
    const std::size_t end = static_cast<std::size_t>(std::clamp(caret, 0, static_cast<int>(line.size())));
    std::size_t start = end;
    if (start > 0 && line[start - 1] == '(')
        --start;
    while (start > 0 && IsWordChar(line[start - 1]))
        --start;
    return std::string(line.substr(start, end - start));
}

std::string CompletionInsertText(std::string_view line, int caret, std::string_view chosen)
{
    bool blank = false;
    // A caret at 0 or past the line's end adds no blank.
    if (caret > 0 && static_cast<std::size_t>(caret) <= line.size()) {
        const char before = line[static_cast<std::size_t>(caret) - 1];
        blank = before != ' ' && before != '\t' && before != '(';
    }
    return (blank ? std::string(" ") : std::string()) + std::string(chosen);
}

} // namespace ide
