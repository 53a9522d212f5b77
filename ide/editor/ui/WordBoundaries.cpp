/*
 * Sorts single bytes into word, blank and other characters, and moves an index across runs of one
 * class. Every test works on one byte at a time.
 */
#include "ide/editor/ui/WordBoundaries.h"

#include <cctype>

namespace ide {

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsSelectWordChar(char c)
{
    return IsWordChar(c) || c == '$';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

namespace {

bool IsOtherChar(char c)
{
    return !IsBlank(c) && !IsWordChar(c);
}

} // namespace

int WordLeftInLine(std::string_view line, int pos)
{
    while (pos > 0 && IsBlank(line[pos - 1]))
        --pos;
    if (pos == 0)
        return 0;
    // The run followed is the class of the character left of pos: from just after "+=" in "a+= b",
    // the caret goes back to just before the "+".
    bool (*same)(char) = IsWordChar(line[pos - 1]) ? IsWordChar : IsOtherChar;
    while (pos > 0 && same(line[pos - 1]))
        --pos;
    return pos;
}

int WordRightInLine(std::string_view line, int pos)
{
    int length = static_cast<int>(line.size());
    // A caret on a blank skips only the blanks; otherwise it passes its run and then the blanks
    // after it.
    if (pos < length && !IsBlank(line[pos])) {
        bool (*same)(char) = IsWordChar(line[pos]) ? IsWordChar : IsOtherChar;
        while (pos < length && same(line[pos]))
            ++pos;
    }
    while (pos < length && IsBlank(line[pos]))
        ++pos;
    return pos;
}

int SelectWordStart(std::string_view line, int pos)
{
    while (pos > 0 && IsSelectWordChar(line[pos - 1]))
        --pos;
    return pos;
}

int SelectWordEnd(std::string_view line, int pos)
{
    int length = static_cast<int>(line.size());
    while (pos < length && IsSelectWordChar(line[pos]))
        ++pos;
    return pos;
}

} // namespace ide
