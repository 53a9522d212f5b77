// Tells once on stderr of a wait that lasts long: where it waits and what it sees there, then
// lets it go on. A wait with no deadline that is ended from outside (a test killed by its
// runner) thus leaves a log that says why, without ever giving up early on a busy machine.
#pragma once

#include <chrono>
#include <functional>
#include <source_location>
#include <string>

namespace platform {

class LongWaitNotice {
public:
    explicit LongWaitNotice(std::source_location where,
                            std::chrono::steady_clock::duration after = std::chrono::seconds(30));

    // Call on every round of the wait. Once the wait has lasted `after`, it writes one line
    // naming the waiting place and, when `seen` is given, what it returns now.
    void stillWaiting(const std::function<std::string()>& seen = {});

private:
    std::source_location where_;
    std::chrono::steady_clock::time_point deadline_;
    bool told_ = false;
};

} // namespace platform
