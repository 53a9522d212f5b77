// The bit editor's reading of typed numbers: what fits is taken, what does not is refused
// with the reason, never cut down to the bits that fit.
#include "ide/debugger/BitEditorEntry.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

TEST(BitEditorEntryTest, ReadsWhatFitsAndRefusesTheRest)
{
    struct {
        const char* text;
        int base, bytes;
        BitEntryStatus status;
        uint32_t value;
    } cases[] = {
        {"FF", 16, 1, BitEntryStatus::kValue, 0xFF},
        {"ff", 16, 1, BitEntryStatus::kValue, 0xFF},
        {"100", 16, 1, BitEntryStatus::kTooLarge, 0},
        {"FFFF", 16, 2, BitEntryStatus::kValue, 0xFFFF},
        {"10000", 16, 2, BitEntryStatus::kTooLarge, 0},
        {"0x1F", 16, 2, BitEntryStatus::kValue, 0x1F},
        {" 1f ", 16, 1, BitEntryStatus::kValue, 0x1F},
        {"12G", 16, 2, BitEntryStatus::kInvalid, 0},
        {"0x", 16, 2, BitEntryStatus::kInvalid, 0},
        {"65535", 10, 2, BitEntryStatus::kValue, 65535},
        {"65536", 10, 2, BitEntryStatus::kTooLarge, 0},
        {"1A", 10, 2, BitEntryStatus::kInvalid, 0},
        {"-1", 10, 2, BitEntryStatus::kInvalid, 0},
        {"", 16, 1, BitEntryStatus::kEmpty, 0},
        {"   ", 10, 1, BitEntryStatus::kEmpty, 0},
        {"FFFFFFFF", 16, 4, BitEntryStatus::kValue, 0xFFFFFFFFu},
        // Far more digits than any register holds: refused, not wrapped around.
        {"FFFFFFFFFFFFFF", 16, 4, BitEntryStatus::kTooLarge, 0},
        {"99999999999999", 10, 4, BitEntryStatus::kTooLarge, 0},
    };
    for (const auto& c : cases) {
        const BitEntry entry = ParseBitEntry(c.text, c.base, c.bytes);
        EXPECT_EQ(entry.status, c.status) << c.text << " base " << c.base;
        EXPECT_EQ(entry.value, c.value) << c.text << " base " << c.base;
    }
}

TEST(BitEditorEntryTest, TextsOfAValue)
{
    EXPECT_EQ(BitEntryHexText(0), "0");
    EXPECT_EQ(BitEntryHexText(0xABC), "ABC");
    EXPECT_EQ(BitEntryHexText(0xFFFFFFFFu), "FFFFFFFF");
    EXPECT_EQ(BitEntryDecimalText(65535), "65535");
    EXPECT_EQ(BitEditorMaxValue(1), 0xFFu);
    EXPECT_EQ(BitEditorMaxValue(2), 0xFFFFu);
    EXPECT_EQ(BitEditorMaxValue(4), 0xFFFFFFFFu);
}

} // namespace
