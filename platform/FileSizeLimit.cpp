#include "platform/FileSizeLimit.h"

#include <csignal>

namespace platform {

namespace {

// The write that went past the limit returns EFBIG once this has run.
void onFileSizeLimit(int) {}

} // namespace

void failWritesPastFileSizeLimit()
{
    struct sigaction action {};
    action.sa_handler = onFileSizeLimit;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace platform
