// A child process stopped at every system call it makes, to be killed at any chosen one of
// those moments: the way to show that work cut off anywhere (a kill -9, a crash) leaves
// nothing half done, with no timing in it.
#pragma once

#include <functional>

namespace testsupport {

enum class TracedRun { Finished, Killed, NoTracing };

// Runs fn in a forked child that stops before and after each system call it makes, and kills
// it (SIGKILL) at the stop numbered killAt (never, when that is more than the run's stops).
// *stops gets the number of stops the child made. setUp runs in the child before the tracing
// starts (to change its user, say); a false result ends the child without tracing it.
// NoTracing when this machine does not let a process be traced.
TracedRun runKilledAtStop(const std::function<int()>& fn, int killAt, int* stops,
                          const std::function<bool()>& setUp = {});

} // namespace testsupport
