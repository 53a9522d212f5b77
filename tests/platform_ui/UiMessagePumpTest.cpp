// The user-interface thread's queue under the Qt loop: posted messages arrive through the
// loop in order, a worker's send waits until the UI thread has handled it, even while that
// thread is busy, and a UI thread waiting for the worker still handles the worker's sends.
#include "platform/Messages.h"
#include "platform/Thread.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <vector>

using namespace platform;

namespace {

class UiMessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::qtApp(); }
    void TearDown() override { MessageQueue::current().setThreadMessageHandler({}); }
};

TEST_F(UiMessagePumpTest, ThreadMessagesPostedFromAWorkerArriveThroughTheLoopInOrder)
{
    std::vector<intptr_t> seen;
    MessageQueue::current().setThreadMessageHandler([&](const Message& m) {
        seen.push_back(m.wParam);
        return intptr_t{0};
    });
    const ThreadId ui = currentThreadId();
    Thread worker([&] {
        for (int i = 0; i < 500; ++i)
            while (!postThreadMessage(ui, 0x8001, i, 0))
                QThread::usleep(100);
    });
    UiMessagePump::pumpUntil([&] { return seen.size() == 500; });
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST_F(UiMessagePumpTest, AWorkersSendWaitsUntilTheBusyUiThreadHandledIt)
{
    std::atomic<bool> handled{false};
    MessageTarget target([&](const Message& m) {
        handled = true;
        return m.wParam * 2;
    });
    std::atomic<intptr_t> answer{0};
    std::atomic<bool> answeredBeforeHandled{false};
    Thread worker([&] {
        answer = sendMessage(target.handle(), 1, 21, 0);
        answeredBeforeHandled = !handled;
    });
    QThread::msleep(50); // busy: the send must still be waiting
    EXPECT_FALSE(handled);
    EXPECT_FALSE(worker.finished().isSet());
    UiMessagePump::pumpUntil([&] { return worker.finished().isSet(); });
    EXPECT_EQ(answer, 42);
    EXPECT_FALSE(answeredBeforeHandled);
}

TEST_F(UiMessagePumpTest, UiThreadWaitingForAWorkerStillHandlesItsSends)
{
    int calls = 0;
    MessageTarget target([&](const Message&) { return intptr_t{++calls}; });
    Thread worker([&] {
        for (int i = 0; i < 3; ++i)
            sendMessage(target.handle(), 1, 0, 0);
    });
    EXPECT_EQ(waitWithPump(worker.finished()), WaitResult::Signaled);
    EXPECT_EQ(calls, 3);
}

} // namespace
