/*
 * Parses single lines of the debug map with a small cursor-based scanner. Each parse function runs
 * the scanner's literal, decimal, hex and word steps in the order of its line's format. A function
 * fails as a whole with nullopt when any step fails, so a partial line yields nothing, while text
 * after the last required field is ignored. The scanner never reads past the end of its view, and
 * the numeric steps reject values that overflow their field instead of wrapping.
 */
#include "ide/debugger/DebugMapLines.h"

#include "platform/StringHelpers.h"

#include <cctype>
#include <limits>

namespace ide {

namespace {

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads a line the way the map's writer formats it: a blank in the pattern stands for any
// run of white space (none included), numbers and words skip the white space before them.
// Numbers that do not fit their field fail, so a damaged line cannot pass as a smaller one.
class LineScanner {
public:
    explicit LineScanner(std::string_view text) : text_(text) {}

    void skipBlanks()
    {
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            ++pos_;
    }
    bool literal(std::string_view expected)
    {
        for (char c : expected) {
            // Example: the pattern " : F:" matches ":F:" as well as "  :  F:", since each blank in
            // it skips zero or more white-space characters.
            if (c == ' ') {
                skipBlanks();
                continue;
            }
            if (pos_ >= text_.size() || text_[pos_] != c)
                return false;
            ++pos_;
        }
        return true;
    }
    bool decimal(int& out)
    {
        skipBlanks();
        bool negative = sign();
        int64_t value = 0;
        std::size_t start = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            value = value * 10 + (text_[pos_] - '0');
            // The limit is INT_MAX + 1 so that -2147483648 still reads. The check runs for each
            // digit, so value never outgrows int64_t.
            if (value > int64_t(std::numeric_limits<int>::max()) + 1)
                return false;
            ++pos_;
        }
        if (pos_ == start)
            return false;
        value = negative ? -value : value;
        // Example: "2147483648" passes the digit loop but fails here, while "-2147483648" becomes
        // INT_MIN.
        if (value > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(value);
        return true;
    }
    bool hex(uint32_t& out)
    {
        skipBlanks();
        bool negative = sign();
        // A "0x" in front is part of the number only when a digit follows it.
        if (text_.substr(pos_, 2) == "0x" && pos_ + 2 < text_.size()
            && std::isxdigit(static_cast<unsigned char>(text_[pos_ + 2])))
            pos_ += 2;
        uint64_t value = 0;
        std::size_t start = pos_;
        while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_])));
            value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
            // The check runs for each digit, so a ninth significant hex digit fails before value
            // can grow past 64 bits.
            if (value > std::numeric_limits<uint32_t>::max())
                return false;
            ++pos_;
        }
        if (pos_ == start)
            return false;
        // A minus sign wraps modulo 2^32: "-10" reads as 0xFFFFFFF0.
        out = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        return true;
    }
    bool word(std::string& out)
    {
        skipBlanks();
        std::size_t start = pos_;
        // A word ends at the first white space, so a symbol name cannot contain blanks.
        while (pos_ < text_.size() && !isBlank(text_[pos_]))
            ++pos_;
        if (pos_ == start)
            return false;
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

private:
    bool sign()
    {
        // At most one sign is taken, so "--5" finds no digit after it and fails.
        if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+'))
            return text_[pos_++] == '-';
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The whole text is one decimal number, with an optional sign, that fits an int.
std::optional<int> completeDecimal(std::string_view text)
{
    // The characters are checked here because the scanner would skip leading blanks and stop
    // quietly at the first non-digit; it is left to judge only the size.
    std::size_t digits = (!text.empty() && (text.front() == '-' || text.front() == '+')) ? 1 : 0;
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    LineScanner scanner(text);
    if (!scanner.decimal(value))
        return std::nullopt; // too large for an int
    return value;
}

} // namespace

std::optional<DebugMapVersion> ParseDebugMapHeader(std::string_view line)
{
    // The prefix must match exactly at the start of the line, with no blanks before it.
    if (line.substr(0, kDebugMapHeaderPrefix.size()) != kDebugMapHeaderPrefix)
        return std::nullopt;
    LineScanner scanner(line.substr(kDebugMapHeaderPrefix.size()));
    DebugMapVersion version;
    if (!scanner.decimal(version.major) || !scanner.literal(".") || !scanner.decimal(version.minor))
        return std::nullopt;
    return version;
}

bool IsSupportedDebugMapVersion(const DebugMapVersion& version)
{
    // Each number is compared on its own: 1.0 and 0.1 are read, while 2.0 and 0.2 are not.
    return version.major <= 1 && version.minor <= 1;
}

std::optional<std::string> ParseDebugMapWord(std::string_view line, std::string_view key)
{
    LineScanner scanner(line);
    std::string word;
    // The key must open the line with no blanks before it, while " : " allows any spacing around
    // the colon.
    if (!scanner.literal(key) || !scanner.literal(" : ") || !scanner.word(word))
        return std::nullopt;
    return word;
}

std::string MemoryModelText(std::string_view model)
{
    static const struct {
        const char* model;
        const char* text;
    } kModels[] = {
        {"tiny", "Memory Model: TINY ( Variables in internal RAM, no external memory )\n"},
        {"small", "Memory Model: SMALL ( Variables in Internal RAM, overlapped Program and DATA memory )\n"},
        {"compact", "Memory Model: COMPACT ( Local variables in External RAM, overlapped Program and DATA memory )\n"},
        {"medium", "Memory Model: MEDIUM ( Local variables in Internal RAM, separate Program and DATA memory )\n"},
        {"large", "Memory Model: LARGE ( Local variables in External RAM, separate Program and DATA memory )\n"},
    };
    for (const auto& entry : kModels) {
        // The first entry whose name matches in any case wins, and its text already ends in a
        // newline.
        if (platform::equalsNoCase(model, entry.model))
            return entry.text;
    }
    return {};
}

std::optional<DebugMapFileLine> ParseDebugMapFileLine(std::string_view line)
{
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view before = line.substr(0, colon);
    // Example: in "File 12 : main.c" the text before the colon is "File 12 ". Dropping five
    // characters leaves "12 ", which gives index 12 and path "main.c". Fewer than five characters
    // leave an empty text, which fails.
    before.remove_prefix(before.size() < 5 ? before.size() : 5);
    std::optional<int> index = completeDecimal(platform::trimmed(before));
    if (!index)
        return std::nullopt;
    return DebugMapFileLine {*index, std::string(platform::trimmed(line.substr(colon + 1)))};
}

std::optional<DebugMapSymbolLine> ParseDebugMapSymbolLine(std::string_view line)
{
    LineScanner scanner(line);
    DebugMapSymbolLine symbol;
    bool complete = scanner.literal("S") && scanner.decimal(symbol.number) && scanner.literal(" : F:")
        && scanner.decimal(symbol.fileIndex) && scanner.literal(" T:") && scanner.hex(symbol.type)
        && scanner.literal(" A:") && scanner.hex(symbol.address) && scanner.literal(" 1:")
        && scanner.hex(symbol.value1) && scanner.literal(" 2:") && scanner.hex(symbol.value2)
        && scanner.word(symbol.name);
    if (!complete)
        return std::nullopt;
    // Dims is optional; without it, dimsRead stays 0. Reading stops after five numbers or at the
    // first text that is not a number.
    if (scanner.literal(" Dims:")) {
        while (symbol.dimsRead < 5 && scanner.decimal(symbol.dims[symbol.dimsRead]))
            ++symbol.dimsRead;
    }
    return symbol;
}

std::optional<DebugMapMappingLine> ParseDebugMapMappingLine(std::string_view line)
{
    LineScanner scanner(line);
    DebugMapMappingLine mapping;
    // The line must start with '@' as its very first character, with no blanks before it.
    if (!scanner.literal("@") || !scanner.hex(mapping.address) || !scanner.literal(": F:")
        || !scanner.decimal(mapping.fileIndex) || !scanner.literal(" L:") || !scanner.decimal(mapping.line))
        return std::nullopt;
    return mapping;
}

} // namespace ide
