/*
 * Byte-level text helpers: ASCII-only case mapping behind the compares, a trim and a line splitter
 * that return views into their input, a UTF-8 encoder, and the building of "&"-marked control
 * labels. labelWithFreeLetter and numberedMenuTexts share a caller-held string of taken letters,
 * kept in upper case. Each label's choice leaves out the letters that earlier labels took, so the
 * order of the calls decides which entry gets which letter.
 */
#include "platform/StringHelpers.h"

#include <algorithm>

namespace platform {

namespace {

char lowerAscii(char c)
{
    // Only 'A' to 'Z' change; bytes of multi-byte UTF-8 characters never fall in that range, so
    // they pass through as they are.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // The size check comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool equalsNoCaseOneOf(std::string_view text, std::initializer_list<std::string_view> candidates)
{
    return std::any_of(candidates.begin(), candidates.end(), [&](std::string_view c) { return equalsNoCase(text, c); });
}

std::string lowerCase(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), lowerAscii);
    return lowered;
}

std::string_view trimmed(std::string_view text, std::string_view blanks)
{
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // One non-blank character exists here, so find_last_not_of cannot fail; for "  ab " first is 2
    // and last is 3, giving "ab".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Only one CR before the LF is dropped, so "a\r\r\n" keeps one CR.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        // After a final LF, start equals the size and the loop ends without adding an empty line;
        // "a\n\nb" gives "a", "", "b".
        start = end + 1;
    }
    return lines;
}

void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example U+00E9 becomes 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string literalLabel(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        if (c == '&')
            shown += '&';
        shown += c;
    }
    return shown;
}

char labelLetter(std::string_view label)
{
    // Bounded by i + 1, so a lone "&" at the end marks no letter. For "R&&&D", the pair at 1 and 2
    // is skipped, then the "&" at 3 gives 'D'.
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] != '&')
            return upperAscii(label[i + 1]);
        ++i; // "&&" is a character
    }
    return 0;
}

std::string labelWithFreeLetter(std::string_view text, std::string& taken)
{
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    const auto isFree = [&](std::size_t i) { return isLetter(text[i]) && taken.find(upperAscii(text[i])) == std::string::npos; };
    std::size_t at = std::string_view::npos;
    // First pass takes only free characters that begin a word. With taken "0123456789O", "Open
    // file" skips the taken 'O' and marks the 'f' at index 5, so the text becomes "Open &file".
    for (std::size_t i = 0; i < text.size() && at == std::string_view::npos; ++i)
        if (isFree(i) && (i == 0 || !isLetter(text[i - 1])))
            at = i;
    for (std::size_t i = 0; i < text.size() && at == std::string_view::npos; ++i)
        if (isFree(i))
            at = i;
    if (at == std::string_view::npos)
        return literalLabel(text);
    taken += upperAscii(text[at]);
    // Each side is doubled on its own, so the inserted "&" stays single and is the only letter
    // mark.
    return literalLabel(text.substr(0, at)) + '&' + literalLabel(text.substr(at));
}

std::vector<std::string> numberedMenuTexts(const std::vector<std::string>& names)
{
    std::vector<std::string> texts;
    // The digits are the first ten entries' letters.
    std::string taken = "0123456789";
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::size_t number = index + 1;
        // Entries up to ten never add to taken, so letters in their names stay free for the
        // eleventh entry on. For example, an eleventh entry "notes" becomes "11 &notes" and takes
        // 'N'.
        if (number < 10)
            texts.push_back("&" + std::to_string(number) + ' ' + literalLabel(names[index]));
        else if (number == 10)
            texts.push_back("1&0 " + literalLabel(names[index]));
        else
            texts.push_back(std::to_string(number) + ' ' + labelWithFreeLetter(names[index], taken));
    }
    return texts;
}

} // namespace platform
