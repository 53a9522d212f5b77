// Events for threads to signal each other: manual-reset (stays set until reset, wakes every
// waiter) and auto-reset (wakes one waiter and resets itself), with plain and timed waits.
// A thread that must keep handling messages sent to it while it waits uses waitWithPump
// (Messages.h) instead of wait.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace platform {

// The time-out that never runs out.
inline constexpr std::chrono::milliseconds kWaitForever = std::chrono::milliseconds::max();

namespace detail {
// Something that sleeps on its own condition variable and wants to hear when an event it
// watches is set (a message queue waiting with pump). `kicked` is guarded by `mutex`.
struct Waker {
    std::mutex mutex;
    std::condition_variable cv;
    bool kicked = false;
    void kick();
};
} // namespace detail

class Event {
public:
    enum class Reset { Manual, Auto };

    explicit Event(Reset reset = Reset::Auto, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    // Waits until the event is set (an auto-reset event is then reset again).
    void wait();
    // As wait, at most `timeout` long; true when the event was set, false on time-out.
    bool wait(std::chrono::milliseconds timeout);
    // Takes the event if it is set, without waiting.
    bool tryWait();
    // Whether it is set now (does not reset an auto-reset event).
    bool isSet() const;

    // For waitWithPump: a watcher is kicked whenever the event is set. The watcher must be
    // removed before it goes.
    void addWatcher(detail::Waker* waker);
    void removeWatcher(detail::Waker* waker);

private:
    bool takeLocked();

    const Reset reset_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool set_;
    std::vector<detail::Waker*> watchers_;
};

} // namespace platform
