#include "platform/ui/UiMessagePump.h"

#include "platform/LongWaitNotice.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace platform {

// The wake callback runs on the posting thread and may still be running while the pump goes
// away; it reaches the pump only through this link, which the destructor cuts under its lock.
struct UiMessagePump::Link {
    std::mutex mutex;
    UiMessagePump* pump = nullptr;
};

UiMessagePump::UiMessagePump(QObject* parent)
    : QObject(parent), queue_(MessageQueue::current()), link_(std::make_shared<Link>())
{
    link_->pump = this;
    std::weak_ptr<Link> weak = link_;
    queue_.setWakeCallback([weak] {
        auto link = weak.lock();
        if (!link)
            return;
        std::lock_guard lock(link->mutex);
        if (link->pump)
            QMetaObject::invokeMethod(link->pump, "drain", Qt::QueuedConnection);
    });
}

UiMessagePump::~UiMessagePump()
{
    queue_.setWakeCallback({});
    std::lock_guard lock(link_->mutex);
    link_->pump = nullptr;
}

void UiMessagePump::drain()
{
    queue_.processPending();
}

void UiMessagePump::pumpUntil(const std::function<bool()>& done, const std::function<std::string()>& seen,
                              WaitPlace where)
{
    LongWaitNotice notice(where);
    while (!done()) {
        notice.stillWaiting(seen);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        MessageQueue::current().processPending();
        if (!done())
            QThread::msleep(1);
    }
}

void UiMessagePump::processPendingExceptInput()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    MessageQueue::current().processPending();
}

} // namespace platform
