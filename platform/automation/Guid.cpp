/*
 * Converts a Guid to and from its braced registry text. Parsing walks one position through the
 * text field by field and fills a local copy, which reaches the caller only once every field has
 * been read. Formatting prints fixed-width upper-case hexadecimal.
 */
#include "platform/automation/Guid.h"

#include "platform/HexDigit.h"

#include <cstdio>

namespace platform::automation {

namespace {

// An unsigned hexadecimal number of at most `digits` digits at pos (at least one).
bool readField(std::string_view text, size_t& pos, int digits, uint32_t& out)
{
    // Reads up to `digits` hexadecimal digits, stops at the first other character and leaves any
    // further digits unread. For "0A1B-" with 4 digits, value is 0x0A1B and pos ends on the "-".
    // False only when not one digit was found.
    uint32_t value = 0;
    int n = 0;
    while (n < digits && pos < text.size() && hexDigit(text[pos]) >= 0) {
        value = value * 16 + static_cast<uint32_t>(hexDigit(text[pos++]));
        ++n;
    }
    out = value;
    return n > 0;
}

} // namespace

bool ParseClsidString(std::string_view text, Guid& guid)
{
    size_t pos = 0;
    if (pos < text.size() && text[pos] == '{')
        ++pos;
    Guid g;
    uint32_t field = 0;
    if (!readField(text, pos, 8, g.data1))
        return false;
    for (uint16_t* small : {&g.data2, &g.data3}) {
        if (pos >= text.size())
            return false;
        // Whatever character stands here is skipped unchecked.
        ++pos; // the separator
        if (!readField(text, pos, 4, field))
            return false;
        *small = static_cast<uint16_t>(field);
    }
    for (uint8_t& byte : g.data4) {
        if (pos < text.size() && text[pos] == '-')
            ++pos;
        if (pos + 2 > text.size() || hexDigit(text[pos]) < 0 || hexDigit(text[pos + 1]) < 0)
            return false;
        byte = static_cast<uint8_t>(hexDigit(text[pos]) * 16 + hexDigit(text[pos + 1]));
        pos += 2;
    }
    guid = g;
    return true;
}

std::string FormatClsidString(const Guid& g)
{
    // 38 characters of text plus the terminating NUL.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2, g.data3,
                  g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

} // namespace platform::automation
