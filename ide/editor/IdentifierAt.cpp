/*
 * Finds the identifier under a character position by scanning back and forward from it over
 * identifier characters.
 */
#include "ide/editor/IdentifierAt.h"

#include <cctype>

namespace ide {

namespace {

bool identifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

} // namespace

std::string IdentifierAt(std::string_view line, int index, int& start)
{
    start = index;
    // A "_" or "$" at index gives nothing, though both extend a word found from a letter or digit;
    // on failure start still equals index.
    if (index < 0 || index >= static_cast<int>(line.size()) || !std::isalnum(static_cast<unsigned char>(line[index])))
        return {};
    while (start > 0 && identifierChar(line[start - 1]))
        --start;
    int end = index;
    while (end < static_cast<int>(line.size()) && identifierChar(line[end]))
        ++end;
    return std::string(line.substr(start, end - start));
}

} // namespace ide
