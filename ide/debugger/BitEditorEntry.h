// What the bit editor makes of the numbers typed into it: a value of 8 bits per byte,
// read in hexadecimal or decimal. A text with characters after the number, or a number
// that does not fit in the editor's bits, is refused, so the editor never hands out a
// value its caller cannot store.
#pragma once

#include <cstdint>
#include <string>

namespace ide {

enum class BitEntryStatus {
    kValue,    // a number that fits
    kEmpty,    // nothing typed yet
    kInvalid,  // characters that are not a number of the base, or left over after it
    kTooLarge, // more than the editor's bits hold
};

struct BitEntry {
    BitEntryStatus status = BitEntryStatus::kEmpty;
    uint32_t value = 0;
};

// The highest value of a bit editor of that many bytes (1 to 4).
uint32_t BitEditorMaxValue(int byteCount);

// Reads text as an unsigned number of base 16 or 10 (blanks around it
// allowed, and "0x" before a hexadecimal one).
BitEntry ParseBitEntry(const std::string& text, int base, int byteCount);

// The edits' texts of a value: "%X" and "%u".
std::string BitEntryHexText(uint32_t value);
std::string BitEntryDecimalText(uint32_t value);

// The value with bit i switched.
inline uint32_t ToggleBit(uint32_t value, int bit)
{
    return value ^ (uint32_t{1} << bit);
}

} // namespace ide
