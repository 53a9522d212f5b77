#include "ide/shell/find/FindInFilesText.h"

#include "platform/StringHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ide {

namespace {

// How much of a long text is scanned between two questions whether to go on.
constexpr std::size_t kScanWindow = 4u << 20;

bool isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int countLineEnds(const char* from, const char* to)
{
    int n = 0;
    for (const char* p = from; p < to; ++p)
        n += *p == '\n';
    return n;
}

} // namespace

std::vector<std::string> ParseFileMasks(const std::string& fileTypes)
{
    std::string_view list = fileTypes;
    if (const std::size_t open = list.find('('); open != std::string_view::npos)
        list.remove_prefix(open + 1);
    if (const std::size_t close = list.rfind(')'); close != std::string_view::npos)
        list = list.substr(0, close);
    std::vector<std::string> masks;
    while (true) {
        const std::size_t comma = list.find(',');
        std::string piece(platform::trimmed(list.substr(0, comma), " \t"));
        if (!piece.empty())
            masks.push_back(std::move(piece));
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return masks;
}

void LowerAsciiInto(std::string_view text, std::string& out)
{
    out.resize(text.size());
    const char* in = text.data();
    char* dst = out.data();
    std::size_t i = 0;
    // Eight bytes at a time: a byte below 0x80 whose value lies in 'A'..'Z' gets 0x20.
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, in + i, 8);
        const uint64_t low7 = w & 0x7F7F7F7F7F7F7F7FULL;
        const uint64_t aboveZ = low7 + 0x2525252525252525ULL; // top bit set when > 'Z'
        const uint64_t fromA = low7 + 0x3F3F3F3F3F3F3F3FULL;  // top bit set when >= 'A'
        const uint64_t upper = (fromA ^ aboveZ) & ~w & 0x8080808080808080ULL;
        w |= upper >> 2;
        std::memcpy(dst + i, &w, 8);
    }
    for (; i < text.size(); ++i) {
        const char c = in[i];
        dst[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
}

std::string LowerAscii(std::string_view text)
{
    std::string out;
    LowerAsciiInto(text, out);
    return out;
}

std::size_t FindMatchingLines(std::string_view text, std::string_view lowered, std::string_view searched,
                              bool wholeWord, const MatchingLineSink& sink, const std::function<bool()>& keepGoing)
{
    const std::size_t m = searched.size();
    if (m == 0 || searched.find('\n') != std::string_view::npos || lowered.size() != text.size())
        return 0;
    const char* base = lowered.data();
    const std::size_t n = lowered.size();
    std::size_t pos = 0;        // where the next occurrence is looked for
    std::size_t counted = 0;    // line ends are counted up to here
    int line = 1;               // the number of the line that holds `counted`
    std::size_t reported = 0;
    while (pos + m <= n) {
        // A window, with the m - 1 bytes after it, so no occurrence across its end is lost.
        const std::size_t window = std::min(n - pos, kScanWindow + m - 1);
        const void* found = memmem(base + pos, window, searched.data(), m);
        if (!found) {
            pos += window - (m - 1);
            if (keepGoing && pos + m <= n && !keepGoing())
                break;
            continue;
        }
        const std::size_t at = static_cast<const char*>(found) - base;
        const void* before = at ? memrchr(base, '\n', at) : nullptr;
        const std::size_t lineStart = before ? static_cast<const char*>(before) - base + 1 : 0;
        const void* after = memchr(base + at, '\n', n - at);
        const std::size_t lineEnd = after ? static_cast<const char*>(after) - base : n;
        // Only the line's first occurrence counts: the search goes on at the next line.
        bool matches = true;
        if (wholeWord) {
            if (at > lineStart && isWordChar(base[at - 1]))
                matches = false;
            if (at + m < lineEnd && isWordChar(base[at + m]))
                matches = false;
        }
        if (matches) {
            line += countLineEnds(base + counted, base + lineStart);
            counted = lineStart;
            sink(line, text.substr(lineStart, lineEnd - lineStart), at - lineStart);
            ++reported;
        }
        pos = lineEnd + 1;
    }
    return reported;
}

std::string ShownLineText(std::string_view line, std::size_t column, std::size_t length)
{
    if (line.size() <= kShownLineWidth)
        return std::string(line);
    // Some of what comes before the occurrence, the rest after it.
    const std::size_t context = kShownLineWidth / 4;
    std::size_t start = 0;
    if (column + length > kShownLineWidth)
        start = std::min(column > context ? column - context : 0, line.size() - kShownLineWidth);
    std::size_t end = start + kShownLineWidth;
    auto continues = [&](std::size_t at) { return at < line.size() && (line[at] & 0xC0) == 0x80; };
    while (start > 0 && continues(start))
        ++start;
    while (continues(end))
        --end;
    static constexpr std::string_view kCut = "\u2026";
    std::string shown;
    if (start > 0)
        shown += kCut;
    shown += line.substr(start, end - start);
    if (end < line.size())
        shown += kCut;
    return shown;
}

std::string FindHitText(const std::string& path, int line, std::string_view text)
{
    std::string out = path;
    out += '(';
    out += std::to_string(line);
    out += ") : ";
    out += text;
    return out;
}

std::string FindStartText(const std::string& searchText)
{
    return "Searching for '" + searchText + "'";
}

std::string FindSummaryText(int hits, const std::string& searched)
{
    if (hits != 0)
        return std::to_string(hits) + " occurrence(s) have been found.";
    return "Cannot find the string '" + searched + "'";
}

} // namespace ide
