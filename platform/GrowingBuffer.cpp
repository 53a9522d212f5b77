#include "platform/GrowingBuffer.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// The first capacity: one huge page; untouched memory costs nothing, so small outputs do
// not pay for it.
constexpr size_t kFirstCapacity = 2u << 20;
// The bytes move to the text in steps this large, each given back once copied.
constexpr size_t kMoveStep = 8u << 20;
// Below this a text is small enough that the page size does not matter.
constexpr size_t kHugeThreshold = 4u << 20;

void adviseHugePages(void* start, size_t length)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + length) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // advice only
}

} // namespace

GrowingBuffer::~GrowingBuffer()
{
    if (data_)
        munmap(data_, capacity_);
}

char* GrowingBuffer::room(size_t count)
{
    if (capacity_ - size_ >= count)
        return data_ + size_;
    const size_t capacity = std::max({kFirstCapacity, capacity_ * 2, size_ + count});
    void* grown = data_ ? mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                        : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        return nullptr;
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
    adviseHugePages(data_, capacity_);
    return data_ + size_;
}

void GrowingBuffer::moveTo(std::string& text)
{
    if (size_ == 0)
        return;
    if (text.capacity() - text.size() < size_) {
        std::string bigger;
        bigger.reserve(text.size() + size_);
        if (bigger.capacity() >= kHugeThreshold)
            adviseHugePages(bigger.data(), bigger.capacity());
        bigger.append(text);
        text.swap(bigger);
    }
    for (size_t done = 0; done < size_; done += kMoveStep) {
        const size_t step = std::min(kMoveStep, size_ - done);
        text.append(data_ + done, step);
        madvise(data_ + done, step, MADV_DONTNEED); // steps are whole pages: data_ is page aligned
    }
    size_ = 0;
}

} // namespace platform
