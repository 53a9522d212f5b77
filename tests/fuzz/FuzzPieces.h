// Cuts a fuzz input into a stream and the pieces it arrives in, as a pipe or a serial port
// hands bytes over in reads of any size. The first byte says how many of the next bytes give
// piece lengths (0 to 7 of them, each 0 to 31, used in turn; 0 is an empty read); the rest is
// the stream. Without lengths, or when all are 0, the stream comes in one piece.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

struct Pieces {
    std::string_view stream;
    std::vector<std::string_view> pieces;
};

inline Pieces CutIntoPieces(const uint8_t* data, size_t size)
{
    Pieces cut;
    if (size == 0)
        return cut;
    const size_t count = std::min<size_t>(data[0] % 8, size - 1);
    const uint8_t* lengths = data + 1;
    cut.stream = std::string_view(reinterpret_cast<const char*>(data + 1 + count), size - 1 - count);
    if (std::all_of(lengths, lengths + count, [](uint8_t l) { return l % 32 == 0; })) {
        cut.pieces.push_back(cut.stream);
        return cut;
    }
    for (size_t at = 0, k = 0; at < cut.stream.size(); k = (k + 1) % count) {
        const size_t length = std::min<size_t>(lengths[k] % 32, cut.stream.size() - at);
        cut.pieces.push_back(cut.stream.substr(at, length));
        at += length;
    }
    return cut;
}

} // namespace fuzz
