/*
 * Each event is a flag guarded by one mutex and condition variable, and every successful wait ends
 * in takeLocked, which clears an auto-reset flag. set also kicks each registered Waker, so a
 * waitWithPump caller asleep on its own condition variable hears of it.
 */
#include "platform/Event.h"

#include <algorithm>

namespace platform {

void detail::Waker::kick()
{
    {
        std::lock_guard lock(mutex);
        // Setting the flag under the waker's mutex means a waiter that checks it and then sleeps
        // cannot miss the kick.
        kicked = true;
    }
    cv.notify_all();
}

Event::Event(Reset reset, bool initiallySet) : reset_(reset), set_(initiallySet) {}

void Event::set()
{
    std::lock_guard lock(mutex_);
    set_ = true;
    if (reset_ == Reset::Manual)
        cv_.notify_all();
    else
        cv_.notify_one();
    // Watchers are kicked under our lock so that none can be removed (and destroyed) in
    // between; a watcher never takes our lock while it holds its own.
    for (detail::Waker* w : watchers_)
        w->kick();
}

void Event::reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::takeLocked()
{
    if (!set_)
        return false;
    if (reset_ == Reset::Auto)
        set_ = false;
    return true;
}

void Event::wait()
{
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return set_; });
    takeLocked();
}

bool Event::wait(std::chrono::milliseconds timeout)
{
    // kWaitForever goes to the untimed wait instead of wait_for.
    if (timeout == kWaitForever) {
        wait();
        return true;
    }
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, timeout, [this] { return set_; }))
        return false;
    return takeLocked();
}

bool Event::tryWait()
{
    std::lock_guard lock(mutex_);
    return takeLocked();
}

bool Event::isSet() const
{
    std::lock_guard lock(mutex_);
    return set_;
}

void Event::addWatcher(detail::Waker* waker)
{
    std::lock_guard lock(mutex_);
    watchers_.push_back(waker);
}

void Event::removeWatcher(detail::Waker* waker)
{
    std::lock_guard lock(mutex_);
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), waker), watchers_.end());
}

} // namespace platform
