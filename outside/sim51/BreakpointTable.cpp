/*
 * Keeps each breakpoint id with its address and counts how many ids share each address, all under
 * one mutex. The bitmap is the only part the run loop's Has reads, without the lock, so Set, Clear
 * and ClearAll change a bit only when an address gains its first breakpoint or loses its last.
 */
#include "outside/sim51/BreakpointTable.h"

namespace sim51 {

int BreakpointTable::Set(uint16_t address)
{
    std::lock_guard guard(lock);
    const int id = nextId++;
    addresses[id] = address;
    // Only the first breakpoint at an address sets its bit; a second Set there only raises the
    // count.
    if (counts[address]++ == 0)
        Mark(address, true);
    return id;
}

void BreakpointTable::Clear(int id)
{
    std::lock_guard guard(lock);
    const auto found = addresses.find(id);
    // An unknown id, or one already cleared, changes nothing.
    if (found == addresses.end())
        return;
    const uint16_t address = found->second;
    addresses.erase(found);
    if (--counts[address] == 0) {
        counts.erase(address);
        Mark(address, false);
    }
}

void BreakpointTable::ClearAll()
{
    std::lock_guard guard(lock);
    addresses.clear();
    counts.clear();
    // nextId is left as it is, so ids handed out after ClearAll still differ from earlier ones.
    for (auto& word : bits)
        word.store(0, std::memory_order_relaxed);
}

void BreakpointTable::Mark(uint16_t address, bool on)
{
    // Word address >> 6, bit address & 63: 0x1234 is bit 52 of word 0x48. Relaxed atomics suffice
    // because Has needs only the bit itself.
    const uint64_t mask = uint64_t{1} << (address & 63);
    if (on)
        bits[address >> 6].fetch_or(mask, std::memory_order_relaxed);
    else
        bits[address >> 6].fetch_and(~mask, std::memory_order_relaxed);
}

} // namespace sim51
