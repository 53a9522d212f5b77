// Tells once on stderr of a wait that lasts long: where it waits and what it sees there, then
// lets it go on. A wait with no deadline that is ended from outside (a test killed by its
// runner) thus leaves a log that says why, without ever giving up early on a busy machine.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace platform {

// The place of a wait, taken where it is made by default: a WaitPlace defaulted in a
// parameter list names the caller's line. (The compiler's built-ins rather than
// std::source_location, which not every compiler the project is built with has.)
struct WaitPlace {
    WaitPlace(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
              const char* function = __builtin_FUNCTION())
        : file(file), line(line), function(function)
    {
    }
    const char* file;
    int line;
    const char* function;
};

class LongWaitNotice {
public:
    explicit LongWaitNotice(WaitPlace where, std::chrono::steady_clock::duration after = std::chrono::seconds(30));

    // Call on every round of the wait. Once the wait has lasted `after`, it writes one line
    // naming the waiting place and, when `seen` is given, what it returns now.
    void stillWaiting(const std::function<std::string()>& seen = {});

private:
    WaitPlace where_;
    std::chrono::steady_clock::time_point deadline_;
    bool told_ = false;
};

} // namespace platform
