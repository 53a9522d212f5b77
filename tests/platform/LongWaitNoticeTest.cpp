// A long wait tells once where it waits and what it sees; a short one says nothing.
#include "platform/LongWaitNotice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::LongWaitNotice;
using namespace std::chrono_literals;

platform::WaitPlace placeOfCaller(platform::WaitPlace where = {})
{
    return where;
}

// A wait's place defaulted in a parameter list is its caller's line, not the line of the
// declaration, with every compiler the project is built with.
TEST(WaitPlace, ADefaultedParameterNamesTheCallersLine)
{
    const int line = __LINE__ + 1;
    const platform::WaitPlace where = placeOfCaller();
    EXPECT_STREQ(where.file, __FILE__);
    EXPECT_EQ(where.line, line);
}

TEST(LongWaitNotice, TellsOnceWhereAndWhatAWaitPastItsTimeSees)
{
    const platform::WaitPlace here;
    LongWaitNotice notice(here, 0s);
    int asked = 0;
    testing::internal::CaptureStderr();
    for (int round = 0; round < 3; ++round)
        notice.stillWaiting([&] { ++asked; return std::string("the window shows \"tic\""); });
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, std::string(here.file) + ":" + std::to_string(here.line) + ": still waiting, in " + here.function +
                        "; it sees: the window shows \"tic\"\n");
    EXPECT_EQ(asked, 1);
}

TEST(LongWaitNotice, SaysNothingBeforeItsTime)
{
    LongWaitNotice notice(platform::WaitPlace(), 24h);
    bool asked = false;
    testing::internal::CaptureStderr();
    notice.stillWaiting([&] { asked = true; return std::string("x"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(asked);
}

} // namespace
