// Thread messages and window messages: a message is (id, wParam, lParam) with pointer-sized
// parameters. Every thread that takes messages has a MessageQueue (made on first use).
// Posting queues a message on a thread (thread message) or for a MessageTarget, an object
// bound to the thread that made it (window message). Sending runs the target's handler on
// its own thread and waits for the result; a thread that waits (in a send, in waitWithPump,
// in MessageQueue::get) goes on handling the messages sent to it meanwhile, so two threads
// that send to each other, or a worker that sends to a thread waiting for it, never deadlock.
//
// Message ids are plain numbers; the system's own ids live with the system.
//
// Driving a queue from another event loop (the Qt side of the user-interface thread): set a
// wake callback, which is called on the posting thread whenever a message arrives while none
// is waiting to be processed, and have it arrange that processPending() runs soon on the
// queue's own thread (for Qt: a queued call to an object living on that thread).
#pragma once

#include "platform/Event.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace platform {

using ThreadId = std::thread::id;
ThreadId currentThreadId();

namespace detail {
struct TargetCore;
struct SentMessage;
} // namespace detail

// A copyable reference to a MessageTarget, like a window handle: it may outlive its target,
// after which posting and sending to it fail. A default-made handle refers to nothing.
class WindowHandle {
public:
    WindowHandle() = default;
    // True while the target exists.
    explicit operator bool() const;
    bool isNull() const;
    bool operator==(const WindowHandle& other) const;

private:
    friend class MessageTarget;
    friend class MessageQueue;
    friend intptr_t sendMessage(const WindowHandle&, unsigned, intptr_t, intptr_t, bool*);
    friend bool postMessage(const WindowHandle&, unsigned, intptr_t, intptr_t);
    std::weak_ptr<detail::TargetCore> core_;
};

struct Message {
    WindowHandle target; // null for a thread message
    unsigned id = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

using MessageHandler = std::function<intptr_t(const Message&)>;
// Picks messages by what they are; asked under the queue's lock, so it only looks.
using MessageFilter = std::function<bool(const Message&)>;

// Receives window messages on the thread that made it. Destroy it on that thread; messages
// still queued for it are then dropped, and sends to it answer 0.
class MessageTarget {
public:
    explicit MessageTarget(MessageHandler handler);
    ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    WindowHandle handle() const;
    ThreadId threadId() const;

private:
    std::shared_ptr<detail::TargetCore> core_;
};

enum class PeekMode { Keep, Remove };
enum class WaitResult { Signaled, MessagePosted, TimedOut };
enum class PumpMode {
    SentOnly,   // wake only for the event (sent messages are handled meanwhile)
    AnyMessage, // also return MessagePosted when a posted message is waiting
};

class MessageQueue {
public:
    // Posted messages a queue holds at most; posting to a full queue fails (the poster may
    // try again later). Sent messages are not counted.
    static constexpr std::size_t kCapacity = 10000;

    // The calling thread's queue, made on first use. It lives until the thread ends; then
    // sends waiting on it answer 0 and its posted messages are dropped.
    static MessageQueue& current();

    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    ThreadId threadId() const { return thread_; }

    // The rest is for the owning thread only.

    // Handles waiting sent messages, then looks for the first posted message whose id lies
    // in [first, last] (both 0: any message) and copies it out, removing it with Remove.
    bool peek(Message& out, unsigned first = 0, unsigned last = 0, PeekMode mode = PeekMode::Remove);
    // Waits for a posted message (handling sent ones meanwhile) and removes it; false when
    // the time-out ran out first.
    bool get(Message& out, std::chrono::milliseconds timeout = kWaitForever);

    // Where dispatched thread messages go (the application's thread-message map). Without
    // one they are dropped.
    void setThreadMessageHandler(MessageHandler handler);
    // Called on the posting thread when a message arrives and no wake is outstanding; the
    // next processPending() clears the outstanding wake. Pass an empty function to unhook.
    void setWakeCallback(std::function<void()> wake);
    // Handles the sent messages, then dispatches the posted messages that were queued when
    // it began (so a busy poster cannot keep it from returning), but for those a
    // HeldMessages of this thread holds. Returns how many it dispatched.
    std::size_t processPending();

private:
    friend class MessageTarget;
    friend class HeldMessages;
    friend struct QueueHolder;
    friend bool postThreadMessage(ThreadId, unsigned, intptr_t, intptr_t);
    friend bool postMessage(const WindowHandle&, unsigned, intptr_t, intptr_t);
    friend intptr_t sendMessage(const WindowHandle&, unsigned, intptr_t, intptr_t, bool*);
    friend intptr_t dispatchMessage(const Message&);
    friend WaitResult waitWithPump(Event&, std::chrono::milliseconds, PumpMode);

    explicit MessageQueue(ThreadId thread);
    static std::shared_ptr<MessageQueue> currentShared();

    bool post(Message message);
    bool enqueueSent(const std::shared_ptr<detail::SentMessage>& sent);
    void close();
    void notifyArrival(std::unique_lock<std::mutex>& lock);
    void handleSent(const std::shared_ptr<detail::SentMessage>& sent);
    // Handles every waiting sent message; the lock is let go around each handler.
    void handleSentMessages(std::unique_lock<std::mutex>& lock);
    bool isHeld(const Message& message) const { return held_ && held_(message); }
    // Handles the sent messages, then takes the first posted message not held.
    bool takeDispatchable(Message& out);
    // The handler's result; nullopt when no handler ran (target gone, no thread handler).
    std::optional<intptr_t> deliver(const Message& message);
    // The one wait of a thread on its own queue: handles sent messages until `done` holds,
    // `event` is set, a posted message waits (with wakeOnPosted) or the time-out runs out.
    WaitResult pump(const std::function<bool()>& done, Event* event,
                    std::chrono::milliseconds timeout, bool wakeOnPosted);

    const ThreadId thread_;
    detail::Waker waker_; // its mutex guards everything below
    std::deque<Message> posted_;
    std::deque<std::shared_ptr<detail::SentMessage>> sent_;
    bool closed_ = false;
    bool wakeOutstanding_ = false;
    std::shared_ptr<const std::function<void()>> wake_;
    MessageHandler threadHandler_;
    MessageFilter held_;
};

// While it lives, processPending() on the thread that made it leaves the posted messages that
// `held` picks in the queue, in their order, and dispatches the others past them. As it ends,
// the queue is woken when messages wait, so the loop that drives it dispatches them next.
// For a long wait on the user-interface thread that lets messages through but must not let
// some of them start what they would (a question to the user) inside it.
class HeldMessages {
public:
    explicit HeldMessages(MessageFilter held);
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

private:
    MessageQueue& queue_;
    MessageFilter previous_;
};

// Queues a thread message; false when the thread has no queue (or has ended) or its queue
// is full.
bool postThreadMessage(ThreadId thread, unsigned id, intptr_t wParam, intptr_t lParam);
// Queues a window message on the target's thread; false when the target is gone or the
// queue is full.
bool postMessage(const WindowHandle& target, unsigned id, intptr_t wParam, intptr_t lParam);
// Runs the target's handler on its thread and returns its result; 0 when the target is gone
// (also when it goes, or its thread ends, while the caller waits). Called on the target's
// own thread, it runs the handler at once. `handled` tells whether the handler ran, so a
// sender can free a payload that no handler took.
intptr_t sendMessage(const WindowHandle& target, unsigned id, intptr_t wParam, intptr_t lParam,
                     bool* handled = nullptr);
// Hands a message taken from the calling thread's queue to its target's handler, or a thread
// message to the queue's thread-message handler; returns the handler's result (0 without).
intptr_t dispatchMessage(const Message& message);
// Waits for the event on the calling thread while handling the messages sent to it.
WaitResult waitWithPump(Event& event, std::chrono::milliseconds timeout = kWaitForever,
                        PumpMode mode = PumpMode::SentOnly);

} // namespace platform
