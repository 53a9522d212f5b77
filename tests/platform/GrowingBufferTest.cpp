// The growing buffer of captured output: bytes read into its room survive every growth (the
// memory moves) and reach the text whole, after what the text held.
#include "platform/GrowingBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GrowingBuffer, BytesSurviveEveryGrowthAndMoveToTheEndOfTheText)
{
    platform::GrowingBuffer buffer;
    std::string expected;
    // Pieces of odd sizes, some larger than the buffer holds at the time, past several growths.
    for (size_t i = 0, piece = 1; expected.size() < (9u << 20); ++i, piece = piece * 3 % 1500007 + 1) {
        char* room = buffer.room(piece);
        ASSERT_NE(room, nullptr);
        for (size_t k = 0; k < piece; ++k)
            room[k] = static_cast<char>((i * 31 + k) % 251);
        expected.append(room, piece);
        buffer.grow(piece);
    }
    EXPECT_TRUE(buffer.view() == expected);

    std::string text = "kept:";
    buffer.moveTo(text);
    EXPECT_EQ(text.size(), expected.size() + 5);
    EXPECT_TRUE(text == "kept:" + expected);
    EXPECT_TRUE(buffer.view().empty());
    // Emptied, it fills again from the start.
    std::memcpy(buffer.room(3), "abc", 3);
    buffer.grow(3);
    EXPECT_EQ(buffer.view(), "abc");
}

} // namespace
