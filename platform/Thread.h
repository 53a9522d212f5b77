// A thread that can be waited for like an event: its `finished` event is set when its body
// returns, so another thread can wait for it with a time-out, or with waitWithPump while
// it goes on handling the messages sent to it. The thread's message queue exists before
// the constructor returns, so thread messages can be posted to it at once.
#pragma once

#include "platform/Event.h"
#include "platform/Messages.h"

#include <functional>
#include <memory>
#include <thread>

namespace platform {

class Thread {
public:
    explicit Thread(std::function<void()> body);
    // Joins: a thread object never outlives its owner's wait for it.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    ThreadId id() const { return id_; }
    // Manual-reset; set once the body has returned.
    Event& finished() { return *finished_; }
    bool running() const { return !finished_->isSet(); }
    void join();

private:
    std::shared_ptr<Event> finished_;
    std::thread thread_;
    ThreadId id_;
};

} // namespace platform
