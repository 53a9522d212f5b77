// A COM number and a speed read from text: only a plain decimal of their range is taken;
// numbers past 32 or 64 bits, signs, blanks, text behind and empty texts are refused rather
// than wrapped into some other port or speed.
#include "platform/comms/SerialNumberText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct NumberCase {
    const char* text;
    std::optional<int> com;
    std::optional<int32_t> baud;
};

const NumberCase kCases[] = {
    {"1", 1, 1},
    {"5", 5, 5},
    {"05", 5, 5},
    {"9600", std::nullopt, 9600},
    {"256", 256, 256},                       // the last COM number of the map
    {"257", std::nullopt, 257},              // one past it
    {"2147483647", std::nullopt, 2147483647}, // the largest speed a comm_settings holds
    {"2147483648", std::nullopt, std::nullopt},
    {"4294967297", std::nullopt, std::nullopt},  // 2^32 + 1, once COM1
    {"4294977896", std::nullopt, std::nullopt},  // 2^32 + 10600, once 10600 baud
    {"18446744073709551617", std::nullopt, std::nullopt}, // 2^64 + 1
    {"0", std::nullopt, std::nullopt},
    {"-1", std::nullopt, std::nullopt},
    {"+5", std::nullopt, std::nullopt},
    {" 5", std::nullopt, std::nullopt},
    {"5 ", std::nullopt, std::nullopt},
    {"5x", std::nullopt, std::nullopt},
    {"0x10", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
};

TEST(SerialNumberText, OnlyAPlainDecimalOfItsRangeIsTaken)
{
    for (const NumberCase& c : kCases) {
        EXPECT_EQ(platform::parseComNumber(c.text), c.com) << '"' << c.text << '"';
        EXPECT_EQ(platform::parseBaudRate(c.text), c.baud) << '"' << c.text << '"';
    }
}

} // namespace
