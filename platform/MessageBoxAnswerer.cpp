/*
 * A test presenter that installs itself on construction and reinstalls the previous presenter on
 * destruction. It records every request and answers from a queue in order. Once the queue is
 * empty, it gives the unattended answer.
 */
#include "platform/MessageBoxAnswerer.h"

namespace platform {

MessageBoxAnswerer::MessageBoxAnswerer(std::vector<int> answers) : answers_(answers.begin(), answers.end())
{
    // The lambda holds this, so the answerer must stay alive while it is installed. The destructor
    // reinstalls the previous presenter.
    previous_ = setMessagePresenter([this](const MessageBoxRequest& request) { return present(request); });
}

MessageBoxAnswerer::~MessageBoxAnswerer() { setMessagePresenter(std::move(previous_)); }

void MessageBoxAnswerer::answer(int id)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(id);
}

std::vector<MessageBoxRequest> MessageBoxAnswerer::shown() const
{
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<std::string> MessageBoxAnswerer::texts() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const MessageBoxRequest& r : shown_)
        out.push_back(r.text);
    return out;
}

int MessageBoxAnswerer::present(const MessageBoxRequest& request)
{
    // Locked because boxes may be shown from any thread while a test reads shown() or adds
    // answers.
    std::lock_guard lock(mutex_);
    shown_.push_back(request);
    if (answers_.empty())
        return unattendedAnswer(request.style);
    int id = answers_.front();
    answers_.pop_front();
    return id;
}

} // namespace platform
