#include "platform/Thread.h"

namespace platform {

Thread::Thread(std::function<void()> body) : finished_(std::make_shared<Event>(Event::Reset::Manual))
{
    Event started(Event::Reset::Manual);
    thread_ = std::thread([&started, finished = finished_, body = std::move(body)] {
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
