// A long wait tells once where it waits and what it sees; a short one says nothing.
#include "platform/LongWaitNotice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::LongWaitNotice;
using namespace std::chrono_literals;

TEST(LongWaitNotice, TellsOnceWhereAndWhatAWaitPastItsTimeSees)
{
    const auto here = std::source_location::current();
    LongWaitNotice notice(here, 0s);
    int asked = 0;
    testing::internal::CaptureStderr();
    for (int round = 0; round < 3; ++round)
        notice.stillWaiting([&] { ++asked; return std::string("the window shows \"tic\""); });
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, std::string(here.file_name()) + ":" + std::to_string(here.line()) +
                        ": still waiting, in " + here.function_name() + "; it sees: the window shows \"tic\"\n");
    EXPECT_EQ(asked, 1);
}

TEST(LongWaitNotice, SaysNothingBeforeItsTime)
{
    LongWaitNotice notice(std::source_location::current(), 24h);
    bool asked = false;
    testing::internal::CaptureStderr();
    notice.stillWaiting([&] { asked = true; return std::string("x"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(asked);
}

} // namespace
