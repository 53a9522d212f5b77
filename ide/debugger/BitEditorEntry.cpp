/*
 * Turns the bit editor's typed text into a number bounded by its byte count, and turns a value
 * back into text. ParseBitEntry passes over the text once: it skips leading blanks and an optional
 * "0x", adds up digits while holding the value just above the limit, then allows only blanks after
 * them. The result's status tells an empty, invalid, oversized or valid entry apart.
 */
#include "ide/debugger/BitEditorEntry.h"

#include <cctype>

namespace ide {

uint32_t BitEditorMaxValue(int byteCount)
{
    if (byteCount >= 4)
        return 0xFFFFFFFFu;
    if (byteCount <= 0)
        return 0;
    // Example: 2 bytes give (1 << 16) - 1 = 65535. Four bytes are handled above because shifting a
    // 32-bit value by 32 is undefined.
    return (uint32_t{1} << (8 * byteCount)) - 1;
}

BitEntry ParseBitEntry(const std::string& text, int base, int byteCount)
{
    const std::string& read = text;
    std::size_t i = 0;
    while (i < read.size() && std::isspace(static_cast<unsigned char>(read[i])))
        ++i;
    if (i == read.size())
        return {BitEntryStatus::kEmpty, 0};
    // A hexadecimal number may carry the C prefix.
    if (base == 16 && i + 1 < read.size() && read[i] == '0' && (read[i + 1] == 'x' || read[i + 1] == 'X'))
        i += 2;
    const uint64_t limit = BitEditorMaxValue(byteCount);
    uint64_t value = 0;
    bool tooLarge = false;
    std::size_t digits = 0;
    for (; i < read.size(); ++i, ++digits) {
        const unsigned char c = static_cast<unsigned char>(read[i]);
        int digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::toupper(c) - 'A' + 10;
        else
            break;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (value > limit) {
            tooLarge = true;
            // Holding the value at limit + 1, at most 2^32, keeps the next multiply by 16 inside
            // 64 bits.
            value = limit + 1; // stays beyond the limit without overflowing
        }
    }
    while (i < read.size() && std::isspace(static_cast<unsigned char>(read[i])))
        ++i;
    // "0x" alone has no digits, and "12 3" has characters left over, so both are invalid. This
    // check comes before the size check, so an oversized number followed by junk is also reported
    // as invalid.
    if (digits == 0 || i != read.size())
        return {BitEntryStatus::kInvalid, 0};
    if (tooLarge)
        return {BitEntryStatus::kTooLarge, 0};
    return {BitEntryStatus::kValue, static_cast<uint32_t>(value)};
}

std::string BitEntryHexText(uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The do-while gives "0" for a value of zero.
    do {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value);
    return out;
}

std::string BitEntryDecimalText(uint32_t value)
{
    return std::to_string(value);
}

} // namespace ide
