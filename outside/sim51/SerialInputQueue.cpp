/*
 * A mutex-guarded queue of at most kCapacity bytes; waiting mirrors its size so that Empty can be
 * read without the lock.
 */
#include "outside/sim51/SerialInputQueue.h"

namespace sim51 {

int SerialInputQueue::Add(const uint8_t* data, int length)
{
    std::lock_guard guard(lock);
    int taken = 0;
    // Stops at capacity, e.g. 10 bytes offered while 4090 wait gives 6 taken.
    for (; taken < length && bytes.size() < kCapacity; ++taken)
        bytes.push_back(data[taken]);
    waiting = bytes.size();
    return taken;
}

bool SerialInputQueue::Take(uint8_t& byte)
{
    std::lock_guard guard(lock);
    if (bytes.empty())
        return false;
    byte = bytes.front();
    bytes.pop_front();
    waiting = bytes.size();
    return true;
}

void SerialInputQueue::Clear()
{
    std::lock_guard guard(lock);
    bytes.clear();
    waiting = 0;
}

} // namespace sim51
