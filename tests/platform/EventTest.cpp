// Events: manual reset wakes every waiter and stays set, auto reset wakes one and resets.
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Event;

namespace {

// Checks the event's two reset modes: a manual-reset event stays set and releases every waiter,
// while an auto-reset event is cleared by the one waiter it releases. Each test runs set, wait,
// tryWait and isSet in a fixed order, sometimes with other threads and time limits.
struct ResetCase {
    Event::Reset reset;
    bool setAfterOneWait; // whether the event is still set after one waiter took it
};

class EventResetTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(EventResetTest, SetBeforeWaitIsSeenAndResetFollowsTheMode)
{
    Event e(GetParam().reset);
    EXPECT_FALSE(e.wait(0ms));
    e.set();
    EXPECT_TRUE(e.wait(0ms));
    EXPECT_EQ(e.isSet(), GetParam().setAfterOneWait);
    e.reset();
    EXPECT_FALSE(e.tryWait());
}

INSTANTIATE_TEST_SUITE_P(Modes, EventResetTest,
                         ::testing::Values(ResetCase{Event::Reset::Manual, true},
                                           ResetCase{Event::Reset::Auto, false}));

TEST(EventTest, InitiallySetEventDoesNotWait)
{
    Event e(Event::Reset::Auto, true);
    EXPECT_TRUE(e.tryWait());
    EXPECT_FALSE(e.tryWait());
}

// Counts how many of four waiters one set() releases within a generous time.
int releasedBySingleSet(Event::Reset reset)
{
    Event e(reset);
    std::atomic<int> woken{0};
    std::atomic<int> waiting{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            ++waiting;
            // The 500 ms limit lets waiters that are not released by an auto-reset event time out,
            // so join returns.
            if (e.wait(500ms))
                ++woken;
        });
    // Waits until all four threads have started; the 20 ms sleep then gives them time to enter
    // wait before the single set.
    while (waiting < 4)
        std::this_thread::yield();
    std::this_thread::sleep_for(20ms);
    e.set();
    for (auto& t : waiters)
        t.join();
    return woken;
}

TEST(EventTest, ManualResetWakesEveryWaiterAutoResetExactlyOne)
{
    EXPECT_EQ(releasedBySingleSet(Event::Reset::Manual), 4);
    EXPECT_EQ(releasedBySingleSet(Event::Reset::Auto), 1);
}

TEST(EventTest, WaitForeverReturnsWhenAnotherThreadSets)
{
    Event e(Event::Reset::Auto);
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        e.set();
    });
    EXPECT_TRUE(e.wait(platform::kWaitForever));
    setter.join();
    // The released wait consumed the auto-reset event, so it is no longer set.
    EXPECT_FALSE(e.isSet());
}

TEST(EventTest, TimedWaitRunsOut)
{
    Event e(Event::Reset::Manual);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(e.wait(30ms));
    // The wait must return false and must not return before the full 30 ms has passed.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

} // namespace
