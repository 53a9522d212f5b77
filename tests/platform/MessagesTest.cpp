// Thread and window messages: order, filters, the queue's bound, sends across threads that
// wait for each other, the hook through which another event loop drives a queue, and the
// messages a long wait holds back.
#include "platform/Messages.h"
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace platform;

namespace {

// The test thread's queue lives as long as the test program: start and end every test with
// it empty and unhooked.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { drain(); }
    void TearDown() override
    {
        queue().setWakeCallback({});
        queue().setThreadMessageHandler({});
        drain();
    }
    static MessageQueue& queue() { return MessageQueue::current(); }
    static void drain()
    {
        Message m;
        while (queue().peek(m)) {
        }
    }
};

TEST_F(MessagesTest, PostedMessagesComeOutInOrderAndFiltersRemoveOnlyTheirIds)
{
    const ThreadId self = currentThreadId();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(postThreadMessage(self, i % 2 ? 0x8001 : 0x407, i, -i));

    Message m;
    // Keep leaves the message where it is.
    ASSERT_TRUE(queue().peek(m, 0x8001, 0x8001, PeekMode::Keep));
    EXPECT_EQ(m.wParam, 1);
    // Removing one id, as a search does with its queued output, leaves the others in order.
    std::vector<intptr_t> removed;
    while (queue().peek(m, 0x8001, 0x8001))
        removed.push_back(m.wParam);
    EXPECT_EQ(removed, (std::vector<intptr_t>{1, 3, 5}));

    std::vector<intptr_t> rest;
    while (queue().peek(m)) {
        EXPECT_EQ(m.id, 0x407u);
        EXPECT_TRUE(m.target.isNull());
        EXPECT_EQ(m.lParam, -m.wParam);
        rest.push_back(m.wParam);
    }
    EXPECT_EQ(rest, (std::vector<intptr_t>{0, 2, 4}));
}

TEST_F(MessagesTest, PointerSizedParametersCarryAPayloadWhole)
{
    auto payload = std::make_unique<std::string>("hit.c(12) : x = 1;");
    ASSERT_TRUE(postThreadMessage(currentThreadId(), 0x8001, intptr_t(-1),
                                  reinterpret_cast<intptr_t>(payload.release())));
    Message m;
    ASSERT_TRUE(queue().peek(m));
    std::unique_ptr<std::string> back(reinterpret_cast<std::string*>(m.lParam));
    EXPECT_EQ(*back, "hit.c(12) : x = 1;");
    EXPECT_EQ(m.wParam, -1);
}

TEST_F(MessagesTest, TenThousandMessagesFromAWorkerArriveInOrder)
{
    const ThreadId self = currentThreadId();
    constexpr int count = 10000;
    Thread worker([&] {
        for (int i = 0; i < count; ++i)
            while (!postThreadMessage(self, 0x8001, i, 0))
                std::this_thread::sleep_for(1ms);
    });
    Message m;
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(queue().get(m));
        ASSERT_EQ(m.wParam, i);
    }
    worker.join();
    EXPECT_FALSE(queue().peek(m));
}

TEST_F(MessagesTest, FullQueueRefusesAPostUntilAMessageIsTaken)
{
    const ThreadId self = currentThreadId();
    for (std::size_t i = 0; i < MessageQueue::kCapacity; ++i)
        ASSERT_TRUE(postThreadMessage(self, 1, intptr_t(i), 0));
    EXPECT_FALSE(postThreadMessage(self, 1, -1, 0));
    Message m;
    ASSERT_TRUE(queue().peek(m));
    EXPECT_EQ(m.wParam, 0);
    EXPECT_TRUE(postThreadMessage(self, 1, -1, 0));
}

TEST_F(MessagesTest, PostingToAThreadWithoutAQueueFails)
{
    ThreadId ended;
    {
        Thread t([] {});
        ended = t.id();
    }
    EXPECT_FALSE(postThreadMessage(ended, 1, 0, 0));
    std::thread plain([] {});
    const ThreadId noQueue = plain.get_id();
    plain.join();
    EXPECT_FALSE(postThreadMessage(noQueue, 1, 0, 0));
}

// The debug session's case: the user-interface thread waits for the worker to end while the
// worker sends output to a window of the user-interface thread and waits for the answer.
TEST_F(MessagesTest, WorkerSendsToAThreadThatIsWaitingForIt)
{
    std::vector<intptr_t> handled;
    ThreadId handledOn;
    MessageTarget frame([&](const Message& m) {
        handled.push_back(m.wParam);
        handledOn = currentThreadId();
        return m.wParam * 10;
    });
    std::vector<intptr_t> answers;
    bool allHandled = true;
    Thread worker([&, h = frame.handle()] {
        for (int i = 1; i <= 3; ++i) {
            bool handled = false;
            answers.push_back(sendMessage(h, 0x8001, i, 0, &handled));
            allHandled = allHandled && handled;
        }
    });
    EXPECT_EQ(waitWithPump(worker.finished()), WaitResult::Signaled);
    worker.join();
    EXPECT_EQ(handled, (std::vector<intptr_t>{1, 2, 3}));
    EXPECT_EQ(handledOn, currentThreadId());
    EXPECT_EQ(answers, (std::vector<intptr_t>{10, 20, 30}));
    EXPECT_TRUE(allHandled);
}

// Two threads that send to each other: while one waits in a send, it handles the send of the
// other that its own message caused.
TEST_F(MessagesTest, NestedSendsBetweenTwoThreadsDoNotDeadlock)
{
    MessageTarget mainTarget([](const Message& m) { return m.wParam + 1; });
    std::unique_ptr<MessageTarget> workerTarget;
    Event ready(Event::Reset::Manual), quit(Event::Reset::Manual);
    Thread worker([&, mainHandle = mainTarget.handle()] {
        workerTarget = std::make_unique<MessageTarget>([mainHandle](const Message& m) {
            return sendMessage(mainHandle, 2, m.wParam * 2, 0) * 3;
        });
        ready.set();
        waitWithPump(quit);
        workerTarget.reset();
    });
    ready.wait();
    EXPECT_EQ(sendMessage(workerTarget->handle(), 1, 5, 0), (5 * 2 + 1) * 3);
    quit.set();
}

TEST_F(MessagesTest, SendOnTheTargetsOwnThreadRunsTheHandlerAtOnce)
{
    int calls = 0;
    MessageTarget target([&](const Message& m) {
        ++calls;
        return m.lParam;
    });
    EXPECT_EQ(sendMessage(target.handle(), 7, 0, 42), 42);
    EXPECT_EQ(calls, 1);
}

TEST_F(MessagesTest, GoneTargetRefusesPostsDropsQueuedMessagesAndAnswersSendsWithZero)
{
    int calls = 0;
    auto target = std::make_unique<MessageTarget>([&](const Message&) { return ++calls; });
    const WindowHandle h = target->handle();
    ASSERT_TRUE(postMessage(h, 1, 0, 0));
    target.reset();
    EXPECT_FALSE(h);
    EXPECT_FALSE(postMessage(h, 1, 0, 0));
    Message m;
    ASSERT_TRUE(queue().peek(m));
    EXPECT_EQ(dispatchMessage(m), 0);
    bool handled = true;
    EXPECT_EQ(sendMessage(h, 1, 0, 0, &handled), 0);
    EXPECT_FALSE(handled);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(postMessage(WindowHandle(), 1, 0, 0));
}

// A sender must not hang when the receiving thread ends without handling its message.
TEST_F(MessagesTest, SendToAThreadThatEndsWithoutHandlingItAnswersZero)
{
    Event ready(Event::Reset::Manual), leave(Event::Reset::Manual);
    WindowHandle h;
    auto owner = std::make_unique<Thread>([&] {
        MessageTarget target([](const Message&) { return intptr_t(99); });
        h = target.handle();
        ready.set();
        leave.wait(); // a plain wait: sent messages stay unhandled
    });
    ready.wait();
    std::atomic<intptr_t> answer{-1};
    std::atomic<bool> handled{true};
    Thread sender([&] {
        bool ran = true;
        answer = sendMessage(h, 1, 0, 0, &ran);
        handled = ran;
    });
    std::this_thread::sleep_for(50ms);
    leave.set();
    owner.reset();
    EXPECT_EQ(waitWithPump(sender.finished()), WaitResult::Signaled);
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(handled); // so the sender knows to free what it sent
}

TEST_F(MessagesTest, WaitWithPumpReportsSignalPostedMessageAndTimeOut)
{
    Event e(Event::Reset::Auto);
    EXPECT_EQ(waitWithPump(e, 20ms), WaitResult::TimedOut);
    e.set();
    EXPECT_EQ(waitWithPump(e, 0ms), WaitResult::Signaled);
    EXPECT_FALSE(e.isSet());

    ASSERT_TRUE(postThreadMessage(currentThreadId(), 3, 0, 0));
    EXPECT_EQ(waitWithPump(e, 20ms), WaitResult::TimedOut); // posted messages do not wake it
    EXPECT_EQ(waitWithPump(e, 1s, PumpMode::AnyMessage), WaitResult::MessagePosted);

    Thread setter([&] {
        std::this_thread::sleep_for(20ms);
        e.set();
    });
    EXPECT_EQ(waitWithPump(e), WaitResult::Signaled);
}

// The event loop hook: one wake for a burst, processPending hands window messages to their
// targets and thread messages to the thread handler, and leaves for the next round what a
// handler posts.
TEST_F(MessagesTest, WakeCallbackAndProcessPendingDriveTheQueue)
{
    std::atomic<int> wakes{0};
    queue().setWakeCallback([&] { ++wakes; });
    std::vector<std::string> seen;
    queue().setThreadMessageHandler([&](const Message& m) {
        seen.push_back("thread " + std::to_string(m.wParam));
        return 0;
    });
    MessageTarget terminal([&](const Message& m) {
        seen.push_back("window " + std::to_string(m.wParam));
        if (m.wParam == 2)
            postMessage(m.target, 0x407, 3, 0);
        return 0;
    });

    Thread poster([&, self = currentThreadId(), h = terminal.handle()] {
        postThreadMessage(self, 0x8002, 1, 0);
        postMessage(h, 0x407, 2, 0);
    });
    poster.join();
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue().processPending(), 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{"thread 1", "window 2"}));
    EXPECT_EQ(wakes, 2); // the handler's own post woke the loop again
    EXPECT_EQ(queue().processPending(), 1u);
    EXPECT_EQ(seen.back(), "window 3");
    EXPECT_EQ(queue().processPending(), 0u);
}

TEST_F(MessagesTest, HookingAQueueThatAlreadyHoldsMessagesWakesAtOnce)
{
    ASSERT_TRUE(postThreadMessage(currentThreadId(), 1, 0, 0));
    int wakes = 0;
    queue().setWakeCallback([&] { ++wakes; });
    EXPECT_EQ(wakes, 1);
}

// A long wait holds back what its filter picks: the rest goes past in order, the held keep
// theirs, a hold inside a hold holds both kinds, and as the last hold ends the loop is
// woken for what waits, with nothing new posted.
TEST_F(MessagesTest, HeldMessagesWaitInOrderUntilTheHoldEnds)
{
    int wakes = 0;
    queue().setWakeCallback([&] { ++wakes; });
    std::vector<intptr_t> seen;
    queue().setThreadMessageHandler([&](const Message& m) {
        seen.push_back(m.wParam);
        return 0;
    });
    MessageTarget pane([&](const Message& m) {
        seen.push_back(100 + m.wParam);
        return 0;
    });
    const ThreadId self = currentThreadId();
    auto post = [&](unsigned id, intptr_t n) { ASSERT_TRUE(postThreadMessage(self, id, n, 0)); };
    {
        HeldMessages outer([](const Message& m) { return m.target.isNull() && m.id == 0x40B; });
        post(0x40B, 1);
        post(0x8001, 2);
        ASSERT_TRUE(postMessage(pane.handle(), 0x40B, 3, 0));
        post(0x40B, 4);
        EXPECT_EQ(queue().processPending(), 2u);
        EXPECT_EQ(seen, (std::vector<intptr_t>{2, 103}));
        {
            HeldMessages inner([](const Message& m) { return m.id == 0x8002; });
            post(0x8002, 5);
            post(0x8001, 6);
            EXPECT_EQ(queue().processPending(), 1u);
            EXPECT_EQ(seen.back(), 6);
        }
        // The inner hold's end lets its own kind go, not the outer's.
        EXPECT_EQ(queue().processPending(), 1u);
        EXPECT_EQ(seen.back(), 5);
        EXPECT_EQ(queue().processPending(), 0u);
        wakes = 0;
    }
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue().processPending(), 2u);
    EXPECT_EQ(seen, (std::vector<intptr_t>{2, 103, 6, 5, 1, 4}));
    // With nothing held back, the end of a hold wakes nobody.
    {
        HeldMessages idle([](const Message&) { return true; });
        wakes = 0;
    }
    EXPECT_EQ(wakes, 0);
}

} // namespace
