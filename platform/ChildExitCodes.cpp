/*
 * Puts SIGCHLD back to its default action, so ended children keep their exit status.
 */
#include "platform/ChildExitCodes.h"

#include <csignal>

namespace platform {

void keepChildExitCodes()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGCHLD, &action, nullptr);
}

} // namespace platform
