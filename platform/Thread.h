// A thread that can be waited for like an event: its `finished` event is set when its body
// returns, so another thread can wait for it with a time-out, or with waitWithPump while
// it goes on handling the messages sent to it. The thread's message queue exists before
// the constructor returns, so thread messages can be posted to it at once. It may run at a
// lower priority, as the system's watcher, search and debug threads do.
#pragma once

#include "platform/Event.h"
#include "platform/Messages.h"

#include <functional>
#include <memory>
#include <thread>

#include <sys/types.h>

namespace platform {

// Normal runs as the program does; BelowNormal a little nicer (nice + 5); Lowest the
// smallest share of a busy processor, but a share (nice 19), and moved to a free processor
// like any thread; Idle only when nothing else wants the processor (SCHED_IDLE, or nice 19
// where that is refused), so a machine busy with other programs can hold it back for as
// long as it stays busy. A priority that cannot be set leaves the thread at Normal: it is a
// hint, not a condition.
enum class ThreadPriority { Normal, BelowNormal, Lowest, Idle };

class Thread {
public:
    explicit Thread(std::function<void()> body, ThreadPriority priority = ThreadPriority::Normal);
    // Joins: a thread object never outlives its owner's wait for it.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    ThreadId id() const { return id_; }
    // Manual-reset; set once the body has returned.
    Event& finished() { return *finished_; }
    bool running() const { return !finished_->isSet(); }
    void join();
    // Changes the thread's priority from any thread, for instance to let a thread that was
    // asked to stop reach its next check sooner. False when the system refused it (a
    // process without the right may only lower priorities).
    bool setPriority(ThreadPriority priority);

private:
    std::shared_ptr<Event> finished_;
    std::thread thread_;
    ThreadId id_;
    pid_t systemId_ = 0; // the kernel's id of the thread, for its nice value
};

} // namespace platform
