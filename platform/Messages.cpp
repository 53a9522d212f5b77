/*
 * Implements per-thread message queues. Each thread's queue is made on first use and kept in a
 * thread_local holder. It is registered by thread id so postThreadMessage can find it, and closed
 * when the thread ends. Posting appends to posted_. Sending wraps the message in a SentMessage,
 * queues it in the target thread's sent_, then pumps the sender's own queue until the reply is
 * done, so the sender keeps serving sends made to it. All queue state is guarded by waker_.mutex,
 * which is let go around handler calls; a reply's fields are guarded by the sender's mutex
 * instead.
 */
#include "platform/Messages.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace platform {

namespace detail {

// Handles hold this only weakly. alive is cleared by the target's destructor, so a thread that
// already locked the core sees the target as gone.
struct TargetCore {
    MessageHandler handler;
    // Weak, so a target does not keep its thread's queue alive; once that queue is gone, posts and
    // sends to the target fail.
    std::weak_ptr<MessageQueue> owner;
    ThreadId thread;
    std::atomic<bool> alive{true};
};

// Shared by the sender and the target's queue. replyTo keeps the sender's queue alive until the
// reply is written, even if that queue is closed meanwhile.
struct SentMessage {
    Message message;
    std::shared_ptr<MessageQueue> replyTo;
    bool done = false; // these three are guarded by replyTo's mutex
    bool handled = false;
    intptr_t result = 0;
};

} // namespace detail

namespace {

// Which thread has which queue, for postThreadMessage.
std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

// Holds weak pointers so the registry never keeps a queue alive; close() removes the entry.
std::unordered_map<ThreadId, std::weak_ptr<MessageQueue>>& registry()
{
    static std::unordered_map<ThreadId, std::weak_ptr<MessageQueue>> r;
    return r;
}

using Clock = std::chrono::steady_clock;

} // namespace

// Owns the calling thread's queue and closes it when the thread ends.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    ~QueueHolder()
    {
        // Runs at thread exit on the ending thread. The queue object may outlive it through a
        // sender's replyTo, but it is closed, so nothing new lands in it.
        if (queue)
            queue->close();
    }
};

namespace {
thread_local QueueHolder tlsQueue;
}

ThreadId currentThreadId()
{
    return std::this_thread::get_id();
}

// --- WindowHandle -------------------------------------------------------------------------

WindowHandle::operator bool() const
{
    auto core = core_.lock();
    return core && core->alive;
}

bool WindowHandle::isNull() const
{
    // Compares ownership with an empty weak_ptr, so a handle whose target was destroyed is still
    // not null. deliver then treats it as a window message that fails rather than a thread
    // message.
    const std::weak_ptr<detail::TargetCore> none;
    return !core_.owner_before(none) && !none.owner_before(core_);
}

bool WindowHandle::operator==(const WindowHandle& other) const
{
    // Equality by control block keeps two handles of one target equal after it is destroyed;
    // comparing lock() results would make every expired handle equal.
    return !core_.owner_before(other.core_) && !other.core_.owner_before(core_);
}

// --- MessageTarget ------------------------------------------------------------------------

MessageTarget::MessageTarget(MessageHandler handler) : core_(std::make_shared<detail::TargetCore>())
{
    core_->handler = std::move(handler);
    // Binds the target to the creating thread's queue, making that queue if the thread has none
    // yet.
    core_->owner = MessageQueue::currentShared();
    core_->thread = currentThreadId();
}

MessageTarget::~MessageTarget()
{
    core_->alive = false;
}

WindowHandle MessageTarget::handle() const
{
    WindowHandle h;
    h.core_ = core_;
    return h;
}

ThreadId MessageTarget::threadId() const
{
    return core_->thread;
}

// --- MessageQueue -------------------------------------------------------------------------

MessageQueue::MessageQueue(ThreadId thread) : thread_(thread) {}

MessageQueue::~MessageQueue() = default;

std::shared_ptr<MessageQueue> MessageQueue::currentShared()
{
    if (!tlsQueue.queue) {
        // reset(new ...) because the constructor is private and make_shared cannot reach it.
        tlsQueue.queue.reset(new MessageQueue(currentThreadId()));
        std::lock_guard lock(registryMutex());
        // Overwrites any entry left under a reused thread id.
        registry()[tlsQueue.queue->thread_] = tlsQueue.queue;
    }
    return tlsQueue.queue;
}

MessageQueue& MessageQueue::current()
{
    return *currentShared();
}

void MessageQueue::close()
{
    {
        std::lock_guard lock(registryMutex());
        auto it = registry().find(thread_);
        // Erases only its own entry, since a newer thread with the same id may already have
        // replaced it.
        if (it != registry().end() && it->second.lock().get() == this)
            registry().erase(it);
    }
    std::deque<std::shared_ptr<detail::SentMessage>> orphans;
    {
        std::lock_guard lock(waker_.mutex);
        closed_ = true;
        // closed_ is set under the same lock enqueueSent checks, so no send can be queued after
        // this swap and left unanswered.
        orphans.swap(sent_);
        posted_.clear();
    }
    // Nobody will handle these any more: let their senders go on with 0.
    for (auto& sent : orphans) {
        {
            // Each reply is written under its sender's mutex, which the sender's pump holds while
            // testing done; handled stays false.
            std::lock_guard lock(sent->replyTo->waker_.mutex);
            sent->done = true;
            sent->result = 0;
        }
        sent->replyTo->waker_.cv.notify_all();
    }
}

void MessageQueue::notifyArrival(std::unique_lock<std::mutex>& lock)
{
    // The callback runs at most once until processPending clears wakeOutstanding_. It is copied so
    // it can run after the unlock even if setWakeCallback replaces it. Running it unlocked lets it
    // post to this queue without deadlocking on the mutex.
    std::shared_ptr<const std::function<void()>> wake;
    if (wake_ && !wakeOutstanding_) {
        wakeOutstanding_ = true;
        wake = wake_;
    }
    lock.unlock();
    waker_.cv.notify_all();
    if (wake)
        (*wake)();
}

bool MessageQueue::post(Message message)
{
    std::unique_lock lock(waker_.mutex);
    // Only posted messages count toward kCapacity; enqueueSent has no limit.
    if (closed_ || posted_.size() >= kCapacity)
        return false;
    posted_.push_back(std::move(message));
    notifyArrival(lock);
    return true;
}

bool MessageQueue::enqueueSent(const std::shared_ptr<detail::SentMessage>& sent)
{
    std::unique_lock lock(waker_.mutex);
    if (closed_)
        return false;
    sent_.push_back(sent);
    notifyArrival(lock);
    return true;
}

std::optional<intptr_t> MessageQueue::deliver(const Message& message)
{
    if (message.target.isNull()) {
        MessageHandler handler;
        {
            std::lock_guard lock(waker_.mutex);
            // Copied under the lock and called outside it, so the handler may itself call
            // setThreadMessageHandler.
            handler = threadHandler_;
        }
        if (!handler)
            return std::nullopt;
        return handler(message);
    }
    auto core = message.target.core_.lock();
    // A message whose target lives on another thread is not run here.
    if (!core || !core->alive || core->thread != thread_)
        return std::nullopt;
    return core->handler(message);
}

void MessageQueue::handleSent(const std::shared_ptr<detail::SentMessage>& sent)
{
    const std::optional<intptr_t> result = deliver(sent->message);
    {
        std::lock_guard lock(sent->replyTo->waker_.mutex);
        sent->handled = result.has_value();
        sent->result = result.value_or(0);
        sent->done = true;
    }
    sent->replyTo->waker_.cv.notify_all();
}

WaitResult MessageQueue::pump(const std::function<bool()>& done, Event* event,
                              std::chrono::milliseconds timeout, bool wakeOnPosted)
{
    struct Watch {
        Event* event;
        detail::Waker* waker;
        Watch(Event* e, detail::Waker* w) : event(e), waker(w)
        {
            if (event)
                event->addWatcher(waker);
        }
        ~Watch()
        {
            if (event)
                event->removeWatcher(waker);
        }
    } watch(event, &waker_);

    const bool forever = timeout == kWaitForever;
    // With kWaitForever the deadline is never used; the plain wait below is taken instead.
    const auto deadline = forever ? Clock::time_point::max() : Clock::now() + timeout;

    std::unique_lock lock(waker_.mutex);
    for (;;) {
        handleSentMessages(lock);
        // For sendMessage, done reads the reply flag, which is guarded by this very mutex.
        if (done && done())
            return WaitResult::Signaled;
        if (event) {
            // Cleared before we look, so a set() that comes after the look still wakes us.
            waker_.kicked = false;
            lock.unlock();
            const bool signaled = event->tryWait();
            lock.lock();
            if (signaled)
                return WaitResult::Signaled;
        }
        if (wakeOnPosted && !posted_.empty())
            return WaitResult::MessagePosted;

        // Re-tested under the lock on every wake-up. A wake for a sent message leads back to the
        // top of the loop, which handles it before anything else.
        auto ready = [&] {
            return !sent_.empty() || (done && done()) || (event && waker_.kicked) ||
                   (wakeOnPosted && !posted_.empty());
        };
        // wait_until returns false only when the predicate still fails at the deadline.
        if (forever)
            waker_.cv.wait(lock, ready);
        else if (!waker_.cv.wait_until(lock, deadline, ready))
            return WaitResult::TimedOut;
    }
}

void MessageQueue::handleSentMessages(std::unique_lock<std::mutex>& lock)
{
    while (!sent_.empty()) {
        auto sent = sent_.front();
        // Popped before unlocking, so a handler that waits or sends again, and thus re-enters this
        // loop, never handles the same message twice.
        sent_.pop_front();
        lock.unlock();
        handleSent(sent);
        lock.lock();
    }
}

bool MessageQueue::peek(Message& out, unsigned first, unsigned last, PeekMode mode)
{
    std::unique_lock lock(waker_.mutex);
    handleSentMessages(lock);
    // Bounds are inclusive: first 10, last 20 takes ids 10 to 20. Only both zero means any, so
    // first 0, last 5 takes ids 0 to 5.
    const bool any = first == 0 && last == 0;
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!any && (it->id < first || it->id > last))
            continue;
        out = *it;
        if (mode == PeekMode::Remove)
            posted_.erase(it);
        return true;
    }
    return false;
}

bool MessageQueue::get(Message& out, std::chrono::milliseconds timeout)
{
    if (pump(nullptr, nullptr, timeout, true) != WaitResult::MessagePosted)
        return false;
    std::lock_guard lock(waker_.mutex);
    // Only this thread removes posted messages, so the one pump saw is still at the front after
    // the relock.
    out = std::move(posted_.front());
    posted_.pop_front();
    return true;
}

void MessageQueue::setThreadMessageHandler(MessageHandler handler)
{
    std::lock_guard lock(waker_.mutex);
    threadHandler_ = std::move(handler);
}

void MessageQueue::setWakeCallback(std::function<void()> wake)
{
    std::unique_lock lock(waker_.mutex);
    if (wake)
        wake_ = std::make_shared<const std::function<void()>>(std::move(wake));
    else
        wake_.reset();
    // Reset so the new callback is not silenced by a wake owed under the old one.
    wakeOutstanding_ = false;
    // Whatever arrived before the hook was set must not wait for the next arrival.
    if (wake_ && (!posted_.empty() || !sent_.empty()))
        notifyArrival(lock);
}

bool MessageQueue::takeDispatchable(Message& out)
{
    std::unique_lock lock(waker_.mutex);
    handleSentMessages(lock);
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (isHeld(*it))
            continue;
        out = std::move(*it);
        posted_.erase(it);
        return true;
    }
    return false;
}

std::size_t MessageQueue::processPending()
{
    std::size_t budget;
    {
        std::lock_guard lock(waker_.mutex);
        wakeOutstanding_ = false;
        // Counts only what waits now: 3 posted with 1 held gives 2. Messages posted during the
        // handlers fire a fresh wake, since wakeOutstanding_ was cleared above, and wait for the
        // next call.
        budget = !held_ ? posted_.size()
                        : static_cast<std::size_t>(std::count_if(posted_.begin(), posted_.end(),
                                                                 [this](const Message& m) { return !isHeld(m); }));
    }
    std::size_t dispatched = 0;
    Message message;
    while (dispatched < budget && takeDispatchable(message)) {
        // The handler's result is dropped here.
        deliver(message);
        ++dispatched;
    }
    // Sent messages that arrived during the last handler.
    std::unique_lock lock(waker_.mutex);
    handleSentMessages(lock);
    return dispatched;
}

// --- HeldMessages -------------------------------------------------------------------------

HeldMessages::HeldMessages(MessageFilter held) : queue_(MessageQueue::current())
{
    std::lock_guard lock(queue_.waker_.mutex);
    // Each hold restores the filter it saw, so nested holds must end in the reverse order of their
    // start.
    previous_ = queue_.held_;
    // An empty filter holds no more than the holds around it.
    if (!held)
        return;
    if (previous_)
        queue_.held_ = [outer = previous_, inner = std::move(held)](const Message& m) { return inner(m) || outer(m); };
    else
        queue_.held_ = std::move(held);
}

HeldMessages::~HeldMessages()
{
    std::unique_lock lock(queue_.waker_.mutex);
    queue_.held_ = std::move(previous_);
    // What waited here must not wait for the next message to arrive.
    if (!queue_.posted_.empty())
        queue_.notifyArrival(lock);
}

// --- free functions -----------------------------------------------------------------------

bool postThreadMessage(ThreadId thread, unsigned id, intptr_t wParam, intptr_t lParam)
{
    std::shared_ptr<MessageQueue> queue;
    {
        std::lock_guard lock(registryMutex());
        auto it = registry().find(thread);
        if (it == registry().end())
            return false;
        // The entry may have expired with its thread; then the post fails.
        queue = it->second.lock();
    }
    // The default handle is null, so deliver routes this to the thread-message handler.
    return queue && queue->post(Message{WindowHandle(), id, wParam, lParam});
}

bool postMessage(const WindowHandle& target, unsigned id, intptr_t wParam, intptr_t lParam)
{
    auto core = target.core_.lock();
    if (!core || !core->alive)
        return false;
    auto owner = core->owner.lock();
    return owner && owner->post(Message{target, id, wParam, lParam});
}

intptr_t sendMessage(const WindowHandle& target, unsigned id, intptr_t wParam, intptr_t lParam,
                     bool* handled)
{
    if (handled)
        *handled = false;
    auto core = target.core_.lock();
    if (!core || !core->alive)
        return 0;
    const Message message{target, id, wParam, lParam};
    // On the target's own thread the handler runs at once, with no queue involved.
    if (core->thread == currentThreadId()) {
        if (handled)
            *handled = true;
        return core->handler(message);
    }
    auto owner = core->owner.lock();
    if (!owner)
        return 0;
    // The sender's queue is made if needed; as replyTo it receives the wake-up for the reply.
    auto self = MessageQueue::currentShared();
    auto sent = std::make_shared<detail::SentMessage>();
    sent->message = message;
    sent->replyTo = self;
    if (!owner->enqueueSent(sent))
        return 0;
    // wakeOnPosted is false, so only sent messages are handled while waiting, and posted ones stay
    // queued. close() on the target's thread also ends this wait, with 0.
    self->pump([&] { return sent->done; }, nullptr, kWaitForever, false);
    // Relocked because handled and result are guarded by the sender's mutex.
    std::lock_guard lock(self->waker_.mutex);
    if (handled)
        *handled = sent->handled;
    return sent->result;
}

intptr_t dispatchMessage(const Message& message)
{
    // 0 both when no handler ran and when the handler returned 0.
    return MessageQueue::current().deliver(message).value_or(0);
}

WaitResult waitWithPump(Event& event, std::chrono::milliseconds timeout, PumpMode mode)
{
    // SentOnly passes false, so posted messages do not end the wait.
    return MessageQueue::current().pump(nullptr, &event, timeout, mode == PumpMode::AnyMessage);
}

} // namespace platform
