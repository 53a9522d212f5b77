/*
 * Forks a child that asks to be traced and stops itself, then resumes it from one system-call stop
 * to the next, counting stops until the count reaches killAt or the child ends.
 */
#include "tests/common/TracedChild.h"

#include "tests/common/TestSupport.h"

#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
// The child exits with this before stopping, so the parent sees no stop and reports NoTracing.
constexpr int kCannotTrace = 77;
}

TracedRun runKilledAtStop(const std::function<int()>& fn, int killAt, int* stops, const std::function<bool()>& setUp)
{
    const pid_t child = forkChild([&] {
        if (setUp && !setUp())
            return kCannotTrace;
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            return kCannotTrace;
        ::raise(SIGSTOP);
        return fn();
    });
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSTOPPED(status))
        return TracedRun::NoTracing;
    auto killed = [&](TracedRun run) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return run;
    };
    // TRACESYSGOOD marks system-call stops as SIGTRAP|0x80; EXITKILL kills the child if the tracer
    // ends.
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
        return killed(TracedRun::NoTracing);
    *stops = 0;
    for (;;) {
        // Checked before each resume, so killAt 0 kills the child before it is resumed at all.
        if (*stops == killAt)
            return killed(TracedRun::Killed);
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0)
            return killed(TracedRun::NoTracing);
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return TracedRun::Finished;
        if (WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80))
            ++*stops;
    }
}

} // namespace testsupport
