// Drives the user-interface thread's message queue (platform/Messages.h) from the Qt event
// loop: whenever a message is posted or sent to the thread, a queued call makes the loop run
// MessageQueue::processPending() soon, so thread messages, window messages and the sends of
// worker threads are handled between Qt's own events. Make one on the user-interface thread,
// after the QApplication, for as long as the loop runs.
#pragma once

#include "platform/LongWaitNotice.h"
#include "platform/Messages.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

namespace platform {

class UiMessagePump : public QObject {
    Q_OBJECT
public:
    explicit UiMessagePump(QObject* parent = nullptr);
    ~UiMessagePump() override;

    // The queue it drives (the queue of the thread that made it).
    MessageQueue& queue() const { return queue_; }

    // Runs the Qt loop until `done` holds, handling both Qt events and queued messages;
    // for code (and tests) that must wait on the user-interface thread without blocking it.
    // It waits as long as that takes: a caller that must give up after a while says so in
    // `done`, so that giving up is never mistaken for the thing waited for. A wait that lasts
    // long says once on stderr where it waits and, when `seen` is given, what it sees.
    static void pumpUntil(const std::function<bool()>& done, const std::function<std::string()>& seen = {},
                          WaitPlace where = {});

    // Handles what is already pending on the user-interface thread except the user's input:
    // paints, exposes and resizes, the window manager's calls (so a desktop that asks whether
    // the window answers gets its answer), timers, queued calls and the queue's messages.
    // Keys, clicks and close requests stay queued, in their order, for the event loop to take
    // when it runs again. For code that keeps the thread busy for long, such as a tool run,
    // and must start nothing the user asks for meanwhile.
    static void processPendingExceptInput();

private slots:
    void drain();

private:
    struct Link;
    MessageQueue& queue_;
    std::shared_ptr<Link> link_;
};

} // namespace platform
