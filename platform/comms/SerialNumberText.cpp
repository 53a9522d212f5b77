#include "platform/comms/SerialNumberText.h"

#include "platform/comms/PortMapping.h"

#include <charconv>
#include <limits>

namespace platform {

namespace {

// The whole text as a decimal of digits alone within [low, high]; a number too large for any
// integer is refused like one just past high.
std::optional<int32_t> decimalWithin(std::string_view text, int32_t low, int32_t high)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> parseComNumber(std::string_view text)
{
    return decimalWithin(text, 1, kMaxComNumber);
}

std::optional<int32_t> parseBaudRate(std::string_view text)
{
    return decimalWithin(text, 1, std::numeric_limits<int32_t>::max());
}

std::string comNumberText(int port)
{
    return std::to_string(static_cast<long long>(port) + 1);
}

} // namespace platform
