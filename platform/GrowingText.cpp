/*
 * Appends a piece to a string. When the piece does not fit and the doubled capacity reaches 4 MiB,
 * a fresh string is reserved at that size and advised to use huge pages before the old text is
 * copied in. Smaller growth is left to std::string.
 */
#include "platform/GrowingText.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// Below this a buffer is small enough that the page size does not matter.
constexpr size_t kHugeThreshold = 4u << 20;

// Rounds the start up and the end down to page boundaries, because madvise needs an aligned start.
// A capacity shorter than one page gives no advice.
void adviseHugePages(std::string& buffer)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t begin = (reinterpret_cast<uintptr_t>(buffer.data()) + page - 1) & ~(page - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(buffer.data()) + buffer.capacity()) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // advice only
}

} // namespace

void appendGrowing(std::string& text, std::string_view piece)
{
    if (text.capacity() - text.size() < piece.size()) {
        // Example: a 3 MiB text at full capacity plus one byte gives max(6 MiB, 3 MiB + 1), which
        // is 6 MiB.
        const size_t capacity = std::max(text.capacity() * 2, text.size() + piece.size());
        if (capacity >= kHugeThreshold) {
            std::string bigger;
            bigger.reserve(capacity);
            adviseHugePages(bigger);
            bigger.append(text);
            text.swap(bigger);
        }
    }
    text.append(piece);
}

} // namespace platform
