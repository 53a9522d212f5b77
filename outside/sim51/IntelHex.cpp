/*
 * Parses Intel HEX text one line at a time. Each nonblank line, once trailing CR, spaces and tabs
 * are cut, must be ':' followed by hex pairs whose sum, checksum included, is zero modulo 256.
 * Data records go to store at the current base plus the record's 16-bit offset, and extended
 * segment and extended linear records replace that base. The end-of-file record ends the read with
 * success; any fault returns its 1-based line and a message, and bytes already handed to store
 * stay stored.
 */
#include "outside/sim51/IntelHex.h"

#include <optional>
#include <vector>

namespace {

// The value of one hex digit in either case, or -1 for any other character, which makes
// recordBytes refuse the line.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of one record line after its ':', or nullopt when it is not hex pairs.
std::optional<std::vector<uint8_t>> recordBytes(std::string_view digits)
{
    // An odd number of digits cannot form whole bytes, so a line such as ':0' is refused.
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = hexDigit(digits[i]);
        const int low = hexDigit(digits[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For example, '3A' gives 3 << 4 | 10 = 0x3A.
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

IntelHexResult fault(int line, std::string what)
{
    return {false, line, std::move(what)};
}

} // namespace

IntelHexResult ReadIntelHex(std::string_view text, const std::function<void(uint32_t, uint8_t)>& store)
{
    uint32_t base = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line need not end in '\n': with no newline left, the rest is the line and the
        // text becomes empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (line.front() != ':')
            return fault(lineNumber, "a record must begin with ':'");
        const auto bytes = recordBytes(line.substr(1));
        // Five bytes is the shortest record: the count, two address bytes, the type and the
        // checksum, with no data.
        if (!bytes || bytes->size() < 5)
            return fault(lineNumber, "not a record of hexadecimal digits");
        const auto& b = *bytes;
        const std::size_t count = b[0];
        // For example, a count of 0x10 needs 16 + 5 = 21 bytes.
        if (b.size() != count + 5)
            return fault(lineNumber, "the record's length does not match its byte count");
        // A good record sums to 0 modulo 256, e.g. the end-of-file record 00 00 00 01 FF sums to
        // 0x100, which wraps to 0.
        uint8_t sum = 0;
        for (uint8_t byte : b)
            sum = static_cast<uint8_t>(sum + byte);
        if (sum != 0)
            return fault(lineNumber, "checksum mismatch");
        const uint32_t offset = static_cast<uint32_t>(b[1] << 8 | b[2]);
        switch (b[3]) {
        case 0x00:
            for (std::size_t i = 0; i < count; ++i)
                store(base + offset + static_cast<uint32_t>(i), b[4 + i]);
            break;
        case 0x01:
            // Success; no line after this record is read.
            return {true, 0, {}};
        case 0x02:
            if (count != 2)
                return fault(lineNumber, "an extended segment address record holds two bytes");
            // A segment base is the value times 16, so 0x1000 gives 0x10000.
            base = static_cast<uint32_t>(b[4] << 8 | b[5]) << 4;
            break;
        case 0x04:
            if (count != 2)
                return fault(lineNumber, "an extended linear address record holds two bytes");
            // A linear base is the upper 16 bits of the address, so 0x0001 gives 0x10000.
            base = static_cast<uint32_t>(b[4] << 8 | b[5]) << 16;
            break;
        case 0x03:
        case 0x05:
            break; // start addresses: the core starts where its reset puts it
        default:
            return fault(lineNumber, "unknown record type");
        }
    }
    return fault(0, "the end-of-file record is missing");
}
