// The value of a property as the variables grid hands it over: nothing, a signed or an
// unsigned integer, a flag or a text. It stands where the panel once took a COM VARIANT.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace brevik {

using PropertyValue = std::variant<std::monostate, std::int64_t, std::uint64_t, bool, std::string>;

} // namespace brevik
