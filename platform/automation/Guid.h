// Class ids: the 128-bit guid and its registry text form "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::automation {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    bool operator==(const Guid&) const = default;
};

// Reads the registry text form: one leading "{" skipped when present, the 32-bit field, then
// past one separator each of the two 16-bit fields, then eight bytes of two hexadecimal
// digits each, one "-" before a byte skipped when present. False (guid unchanged) when the
// text does not hold all of that.
bool ParseClsidString(std::string_view text, Guid& guid);
// The registry text form, upper-case, with braces.
std::string FormatClsidString(const Guid& guid);

} // namespace platform::automation
