// Bytes waiting to enter the simulated serial port: filled by the terminal's thread, taken
// by the thread that runs the program, one byte at a time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace sim51 {

class SerialInputQueue {
public:
    static constexpr std::size_t kCapacity = 4096;

    // The number of bytes taken; what does not fit is refused.
    int Add(const uint8_t* bytes, int length);
    bool Take(uint8_t& byte);
    bool Empty() const { return waiting.load(std::memory_order_relaxed) == 0; }
    void Clear();

private:
    std::mutex lock;
    std::deque<uint8_t> bytes;
    std::atomic<std::size_t> waiting{0}; // read without the lock on every instruction
};

} // namespace sim51
