// A COM number and a speed read from text: only a plain decimal of their range is taken;
// numbers past 32 or 64 bits, signs, blanks, text behind and empty texts are refused rather
// than wrapped into some other port or speed. A port written as its COM number never wraps.
#include "platform/Registry.h"
#include "platform/comms/PortMapping.h"
#include "platform/comms/SerialNumberText.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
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

TEST(SerialNumberText, APortIsWrittenAsItsComNumberWithoutWrapping)
{
    const std::pair<int, const char*> cases[] = {
        {-1, "0"}, {0, "1"}, {4, "5"}, {255, "256"}, {INT_MAX, "2147483648"},
    };
    for (const auto& [port, text] : cases)
        EXPECT_EQ(platform::comNumberText(port), text) << port;

    testsupport::ScopedHives hives;
    platform::reloadRegistry();
    EXPECT_EQ(platform::commPortName(INT_MAX), "COM2147483648");
    EXPECT_EQ(platform::commPortDevice(INT_MAX), "");
    platform::reloadRegistry();
}

} // namespace
