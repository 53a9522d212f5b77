#include "platform/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// Lowers the calling thread's priority; Linux keeps a nice value per thread.
void lowerPriority(ThreadPriority priority)
{
    const pid_t self = gettid();
    switch (priority) {
    case ThreadPriority::Normal:
        return;
    case ThreadPriority::BelowNormal:
        setpriority(PRIO_PROCESS, static_cast<id_t>(self), getpriority(PRIO_PROCESS, static_cast<id_t>(self)) + 5);
        return;
    case ThreadPriority::Idle: {
        const sched_param param{};
        if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) != 0)
            setpriority(PRIO_PROCESS, static_cast<id_t>(self), 19);
        return;
    }
    }
}

} // namespace

Thread::Thread(std::function<void()> body, ThreadPriority priority) : finished_(std::make_shared<Event>(Event::Reset::Manual))
{
    Event started(Event::Reset::Manual);
    thread_ = std::thread([&started, priority, finished = finished_, body = std::move(body)] {
        lowerPriority(priority);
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

void Thread::join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
