// A serial link's numbers as text and back. Read from text (a command line, a hive's value
// name), the whole text must be a plain decimal within the number's range, so that a huge
// number, a sign, a blank or text behind the digits is refused instead of wrapping into some
// other port or speed; written, a port's COM number never wraps either.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A COM number (port plus one) of the map's range, 1 to kMaxComNumber; nothing otherwise.
std::optional<int> parseComNumber(std::string_view text);
// A speed in baud that a comm_settings can hold, 1 to 2147483647; nothing otherwise. Whether
// a port can take it is for the port to say when it opens.
std::optional<int32_t> parseBaudRate(std::string_view text);
// The COM number of a 0-based port in decimal: the port plus one, also for the largest port
// a hive can hold (2147483647 gives "2147483648", not a negative number).
std::string comNumberText(int port);

} // namespace platform
