// A message-box presenter for tests: while it lives it answers every box with the answers
// it was given, in order (the unattended answer once they run out), and records every box.
#pragma once

#include "platform/MessageBox.h"

#include <deque>
#include <mutex>
#include <vector>

namespace platform {

class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(std::vector<int> answers = {});
    ~MessageBoxAnswerer(); // puts the previous presenter back
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    // Queues one more answer.
    void answer(int id);
    // Every box shown so far, in order.
    std::vector<MessageBoxRequest> shown() const;
    // Their texts alone.
    std::vector<std::string> texts() const;

private:
    int present(const MessageBoxRequest& request);

    mutable std::mutex mutex_;
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> shown_;
    MessagePresenter previous_;
};

} // namespace platform
