// A byte buffer for output that may grow to hundreds of megabytes (the captured output of a
// tool): anonymous memory, advised to use huge pages, that the system enlarges in place or
// moves without copying (mremap), and that a reader reads into directly. A large capture then
// costs one pass over fresh memory for the bytes and one for the text they end in, instead of
// a copy of every piece and of the whole text at each doubling.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class GrowingBuffer {
public:
    GrowingBuffer() = default;
    ~GrowingBuffer();
    GrowingBuffer(const GrowingBuffer&) = delete;
    GrowingBuffer& operator=(const GrowingBuffer&) = delete;

    // Room for at least count more bytes after the buffer's end; null when the system has
    // no memory left for it.
    char* room(size_t count);
    // The first count bytes of the room now belong to the buffer.
    void grow(size_t count) { size_ += count; }
    std::string_view view() const { return {data_, size_}; }
    // Appends the buffer's bytes to text, making its room once, and empties the buffer,
    // giving its memory back as the bytes move (so the two are never both in memory whole).
    void moveTo(std::string& text);

private:
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace platform
