// Range-checked reading of command-line numbers, so a huge number never wraps into a valid one.
#include "board/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace board {

std::optional<int> LeadingInteger(const char* text)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace board
