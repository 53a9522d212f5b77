/*
 * Reads and converts line ends. Detection looks only at the first break in the opening block,
 * FindLineEnd scans file bytes for the detected style, and inserted text is either split on CR or
 * first given CR before each lone LF. The text table holds one entry per style, indexed by its
 * number 0-2.
 */
#include "ide/editor/LineEnds.h"

#include <cstring>

namespace ide {

namespace {
constexpr std::string_view kLineEndTexts[] = {"\r\n", "\n", "\r"};

size_t findByte(std::string_view bytes, size_t from, char c)
{
    if (from >= bytes.size())
        return std::string_view::npos;
    const void* hit = std::memchr(bytes.data() + from, c, bytes.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - bytes.data()) : std::string_view::npos;
}
} // namespace

bool IsLineEndStyle(int style) { return style >= LINE_END_DOS && style <= LINE_END_MAC; }

std::string_view LineEndText(int style) { return kLineEndTexts[style]; }

int DetectLineEndStyle(std::string_view bytes)
{
    std::string_view block = bytes.substr(0, LINE_END_DETECT_BLOCK);
    size_t i = block.find_first_of("\r\n");
    if (i == std::string_view::npos)
        return LINE_END_DOS;
    if (block[i] == '\n')
        return LINE_END_UNIX;
    // The peek reads bytes, not block, so a CR at index 32767 can still pair with an LF at 32768.
    return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? LINE_END_DOS : LINE_END_MAC;
}

size_t FindLineEnd(std::string_view bytes, size_t from, int style)
{
    if (style == LINE_END_UNIX)
        return findByte(bytes, from, '\n');
    if (style == LINE_END_MAC)
        return findByte(bytes, from, '\r');
    // Example: "a\r\rb\r\n": the CR at 1 fails, the search resumes at 3, and the CR at 4 is
    // followed by LF, so 4 is returned.
    for (size_t i = findByte(bytes, from, '\r'); i != std::string_view::npos; i = findByte(bytes, i + 2, '\r')) {
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            return i;
        // The byte after an unmatched CR is not taken as the start of a line end.
    }
    return std::string_view::npos;
}

std::vector<std::string_view> SplitInsertText(std::string_view text)
{
    // When there is no NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', start)) {
        lines.push_back(text.substr(start, cr - start));
        start = cr + 1;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    // The piece after the last CR is always pushed, so "a\r" gives "a" and an empty last line, and
    // empty text gives one empty line.
    lines.push_back(text.substr(start));
    return lines;
}

std::string InsertableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace ide
