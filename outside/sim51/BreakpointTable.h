// The simulator's breakpoints: ids for the program, and a bitmap of the 64 K code addresses
// that the run loop reads once per instruction. Setting and clearing may happen on another
// thread while a run reads the bitmap.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

namespace sim51 {

class BreakpointTable {
public:
    // The new breakpoint's id (ids are never reused).
    int Set(uint16_t address);
    void Clear(int id);
    void ClearAll();
    bool Has(uint16_t address) const
    {
        return bits[address >> 6].load(std::memory_order_relaxed) >> (address & 63) & 1;
    }

private:
    void Mark(uint16_t address, bool on);

    std::mutex lock; // guards the ids and the counts; the bitmap follows them
    std::map<int, uint16_t> addresses; // id -> address
    std::map<uint16_t, int> counts;    // address -> breakpoints there
    int nextId = 1;
    std::array<std::atomic<uint64_t>, 0x10000 / 64> bits{};
};

} // namespace sim51
