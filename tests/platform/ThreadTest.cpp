// Threads that can be waited for, with their priorities.
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::Thread;
using platform::ThreadPriority;

namespace {

TEST(ThreadTest, FinishedIsSetOnlyWhenTheBodyHasReturned)
{
    // A manual-reset event stays set once set, so the body stays blocked in wait() until set()
    // below.
    platform::Event release(platform::Event::Reset::Manual);
    Thread t([&] { release.wait(); });
    EXPECT_TRUE(t.running());
    // A timed wait that runs out returns false, which shows finished is still unset while the body
    // is blocked.
    EXPECT_FALSE(t.finished().wait(30ms));
    release.set();
    t.finished().wait();
    EXPECT_FALSE(t.running());
    EXPECT_TRUE(t.finished().isSet()); // manual reset: every waiter sees it
}

TEST(ThreadTest, ItsQueueTakesMessagesAsSoonAsItIsMade)
{
    // Written on the new thread and read here only after join().
    std::atomic<intptr_t> got{0};
    Thread t([&] {
        platform::Message m;
        if (platform::MessageQueue::current().get(m))
            got = m.wParam;
    });
    // The message is posted with no wait for the new thread to start. It can only arrive if the
    // thread's queue exists from construction.
    EXPECT_TRUE(platform::postThreadMessage(t.id(), 1, 77, 0));
    t.join();
    EXPECT_EQ(got, 77);
}

struct Observed {
    int policy;
    int nice;
};

// Runs an empty thread at the given priority and reads its policy and nice value from inside it.
// getpriority with PRIO_PROCESS and a thread id reads that one thread on Linux.
Observed observe(ThreadPriority priority)
{
    Observed o{};
    Thread t(
        [&] {
            o.policy = sched_getscheduler(0);
            o.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        },
        priority);
    // The body writes o through a reference, so the thread must end before o is returned.
    t.join();
    return o;
}

TEST(ThreadTest, PrioritiesLowerOnlyTheNewThread)
{
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));

    const Observed normal = observe(ThreadPriority::Normal);
    EXPECT_EQ(normal.policy, SCHED_OTHER);
    EXPECT_EQ(normal.nice, base);

    const Observed below = observe(ThreadPriority::BelowNormal);
    // The nice value is capped at 19: a base of 0 gives 5, and a base of 16 gives 19.
    EXPECT_EQ(below.nice, std::min(base + 5, 19));

    const Observed lowest = observe(ThreadPriority::Lowest);
    EXPECT_EQ(lowest.policy, SCHED_OTHER);
    EXPECT_EQ(lowest.nice, 19);

    const Observed idle = observe(ThreadPriority::Idle);
    // Either the SCHED_IDLE policy or the lowest nice value counts as idle.
    EXPECT_TRUE(idle.policy == SCHED_IDLE || idle.nice == 19);

    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), base);
}

TEST(ThreadTest, AnotherThreadRaisesARunningIdleThreadToNormal)
{
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    platform::Event observed(platform::Event::Reset::Manual), raised(platform::Event::Reset::Manual);
    Observed before{}, after{};
    Thread t(
        [&] {
            before = {sched_getscheduler(0), getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))};
            observed.set();
            raised.wait();
            after = {sched_getscheduler(0), getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))};
        },
        ThreadPriority::Idle);
    // Waits until the body has recorded its starting values, so setPriority acts on a thread that
    // is running.
    observed.wait();
    // Raising a priority needs the right to; without it the call says so and nothing changes.
    const bool done = t.setPriority(ThreadPriority::Normal);
    raised.set();
    t.join();
    EXPECT_TRUE(before.policy == SCHED_IDLE || before.nice == 19);
    // The values after the raise are checked only when setPriority reported success.
    if (done) {
        EXPECT_EQ(after.policy, SCHED_OTHER);
        EXPECT_EQ(after.nice, base);
    }
    EXPECT_FALSE(t.setPriority(ThreadPriority::Normal)) << "a thread that has ended";
}

} // namespace
