/*
 * Writes a single line to stderr once a wait has passed its deadline, naming the wait's place and,
 * optionally, what it sees.
 */
#include "platform/LongWaitNotice.h"

#include <cstdio>

namespace platform {

LongWaitNotice::LongWaitNotice(WaitPlace where, std::chrono::steady_clock::duration after)
    : where_(where), deadline_(std::chrono::steady_clock::now() + after)
{
}

void LongWaitNotice::stillWaiting(const std::function<std::string()>& seen)
{
    // Before the deadline, and after the one line, it returns without calling seen.
    if (told_ || std::chrono::steady_clock::now() < deadline_)
        return;
    told_ = true;
    std::string line = std::string(where_.file) + ":" + std::to_string(where_.line) + ": still waiting, in " +
                       where_.function;
    if (seen)
        line += "; it sees: " + seen();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace platform
