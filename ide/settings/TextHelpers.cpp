#include "ide/settings/TextHelpers.h"

#include <algorithm>
#include <cctype>

namespace {

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

std::string TrimRight(std::string_view s)
{
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

std::string ToLowerAscii(std::string_view s)
{
    std::string lowered(s);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), lower);
    return lowered;
}
