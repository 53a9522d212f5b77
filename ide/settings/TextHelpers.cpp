/*
 * Trims white space, as std::isspace judges it, from the end of a text.
 */
#include "ide/settings/TextHelpers.h"

#include <cctype>

namespace ide {

namespace {

bool isBlank(char c)
{
    // The cast keeps bytes above 127 from reaching isspace as negative values.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string TrimRight(std::string_view s)
{
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace ide
