/*
 * Decides character boundaries in byte strings: SequenceLength checks whether a well-formed UTF-8
 * sequence starts at a byte and gives its length, or 1 for any other byte. The public functions
 * build on it. Going backwards, each nearby start is tried, and the one whose sequence ends
 * exactly at the index is kept.
 */
#include "ide/editor/ui/Utf8Chars.h"

#include <algorithm>

namespace ide {

namespace {

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence that starts at pos, or 1.
int SequenceLength(std::string_view line, int pos)
{
    const auto* s = reinterpret_cast<const unsigned char*>(line.data());
    const int size = static_cast<int>(line.size());
    const unsigned char lead = s[pos];
    int length = 1;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the first continuation byte
    // C0 and C1 are left out because they only start overlong forms. A lead of F5 or more, or a
    // lone continuation byte, counts as a single byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 1;
    }
    // The length is checked before any continuation byte is read, so a sequence cut short by the
    // line's end is taken byte by byte.
    if (pos + length > size || s[pos + 1] < low || s[pos + 1] > high)
        return 1;
    for (int i = 2; i < length; ++i)
        if (!IsContinuation(s[pos + i]))
            return 1;
    return length;
}

} // namespace

int NextCharBoundary(std::string_view line, int pos)
{
    const int size = static_cast<int>(line.size());
    if (pos >= size)
        return size;
    if (pos < 0)
        return 0;
    return pos + SequenceLength(line, pos);
}

int PrevCharBoundary(std::string_view line, int pos)
{
    pos = std::min(pos, static_cast<int>(line.size()));
    if (pos <= 0)
        return 0;
    // A sequence is at most four bytes: its start lies at most three before its last byte.
    for (int start = std::max(0, pos - 4); start < pos - 1; ++start)
        if (NextCharBoundary(line, start) == pos && SequenceLength(line, start) == pos - start)
            return start;
    return pos - 1;
}

int CharBoundaryAtOrBefore(std::string_view line, int pos)
{
    pos = std::clamp(pos, 0, static_cast<int>(line.size()));
    // The first start within three bytes whose sequence reaches past pos holds pos: in C3 A9, pos
    // 1 rounds down to 0.
    for (int start = std::max(0, pos - 3); start < pos; ++start)
        if (SequenceLength(line, start) > pos - start)
            return start;
    return pos;
}

char32_t CharCodeAt(std::string_view line, int pos)
{
    const auto* s = reinterpret_cast<const unsigned char*>(line.data()) + pos;
    switch (SequenceLength(line, pos)) {
    case 2:
        // For example, C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
        return (char32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3:
        return (char32_t(s[0] & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    case 4:
        return (char32_t(s[0] & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) | (char32_t(s[2] & 0x3F) << 6) |
               (s[3] & 0x3F);
    default:
        return s[0] < 0x80 ? s[0] : U'\uFFFD';
    }
}

} // namespace ide
