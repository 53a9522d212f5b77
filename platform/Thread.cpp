/*
 * The constructor starts a std::thread whose lambda records its kernel id, applies any priority
 * other than Normal, and creates its message queue. Only then does it set the started event that
 * the constructor waits on, so the id and the queue are ready when construction returns. After the
 * body returns, the lambda sets the finished event, which it shares with the object.
 */
#include "platform/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// Sets a thread's priority: the scheduling class through its pthread handle, the nice
// value through its kernel id (Linux keeps a nice value per thread). `base` is the nice
// value the program's threads start with.
bool applyPriority(pthread_t thread, pid_t tid, ThreadPriority priority, int base)
{
    const auto who = static_cast<id_t>(tid);
    const sched_param param{};
    switch (priority) {
    case ThreadPriority::Normal:
        // Normal and BelowNormal are set relative to base, the nice value read by the caller;
        // Lowest is an absolute 19 whatever base was.
        return pthread_setschedparam(thread, SCHED_OTHER, &param) == 0 && setpriority(PRIO_PROCESS, who, base) == 0;
    case ThreadPriority::BelowNormal:
        return pthread_setschedparam(thread, SCHED_OTHER, &param) == 0 && setpriority(PRIO_PROCESS, who, base + 5) == 0;
    case ThreadPriority::Lowest:
        return pthread_setschedparam(thread, SCHED_OTHER, &param) == 0 && setpriority(PRIO_PROCESS, who, 19) == 0;
    case ThreadPriority::Idle:
        // Here setpriority is tried only when SCHED_IDLE is refused, and success of either one
        // counts.
        return pthread_setschedparam(thread, SCHED_IDLE, &param) == 0 || setpriority(PRIO_PROCESS, who, 19) == 0;
    }
    return false;
}

} // namespace

Thread::Thread(std::function<void()> body, ThreadPriority priority) : finished_(std::make_shared<Event>(Event::Reset::Manual))
{
    // The thread reaches started through a reference to the constructor's stack; the wait at the
    // end keeps the event alive until the thread has set it.
    Event started(Event::Reset::Manual);
    const int base = getpriority(PRIO_PROCESS, 0);
    thread_ = std::thread([this, &started, priority, base, finished = finished_, body = std::move(body)] {
        systemId_ = gettid();
        if (priority != ThreadPriority::Normal)
            applyPriority(pthread_self(), systemId_, priority, base);
        MessageQueue::current();
        started.set();
        body();
        finished->set();
    });
    id_ = thread_.get_id();
    started.wait();
}

Thread::~Thread()
{
    join();
}

bool Thread::setPriority(ThreadPriority priority)
{
    if (!running() || !thread_.joinable())
        return false;
    // The base is read again in the calling thread, not taken from the one at creation.
    return applyPriority(thread_.native_handle(), systemId_, priority, getpriority(PRIO_PROCESS, 0));
}

void Thread::join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
