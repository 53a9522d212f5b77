/*
 * Reads an Intel HEX file or text into the data records it holds, refusing it with a status, a
 * line and a message at the first broken rule. ReadIntelHexFile opens a regular file, refuses it
 * by size before and while reading, and passes the text to ReadIntelHex. ReadIntelHex checks each
 * line as it goes and keeps each data record's span. It runs the check for repeated addresses only
 * when the end-of-file record comes, so a file without one never returns its data.
 */
#include "outside/intelhex/IntelHexReader.h"

#include "platform/FileHelpers.h"
#include "platform/HexDigit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace intelhex {

namespace {

HexReadResult fault(HexReadStatus status, int line, std::string what)
{
    HexReadResult result;
    result.status = status;
    result.line = line;
    result.error = std::move(what);
    return result;
}

HexReadResult badRecord(int line, std::string what)
{
    return fault(HexReadStatus::BadRecord, line, std::move(what));
}

// At least four uppercase hex digits, so a 17-bit address prints as five, e.g. 0x10000.
std::string hexAddress(uint64_t address)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%04llX", static_cast<unsigned long long>(address));
    return text;
}

// The bytes of one record line after its ':'; false when it is not hex digit pairs.
bool recordBytes(std::string_view digits, std::vector<uint8_t>& bytes)
{
    // Each byte takes two digits, so an odd count cannot be a record.
    if (digits.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = platform::hexDigit(digits[i]);
        const int low = platform::hexDigit(digits[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

struct Span {
    uint64_t first, end; // end: one past the last byte
    int line;
};

// The first address given twice, by address: the later line of the two names it.
HexReadResult overlapOf(std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    const Span* reach = nullptr; // of the spans so far, the one that reaches furthest
    for (const Span& span : spans) {
        if (reach != nullptr && span.first < reach->end) {
            const Span& later = span.line > reach->line ? span : *reach;
            const Span& earlier = span.line > reach->line ? *reach : span;
            return badRecord(later.line, "address " + hexAddress(span.first) + " was given before, on line "
                                             + std::to_string(earlier.line));
        }
        if (reach == nullptr || span.end > reach->end)
            reach = &span;
    }
    return {HexReadStatus::Ok, 0, {}, {}};
}

HexReadResult notAFile(const char* kind)
{
    return fault(HexReadStatus::NotAFile, 0, std::string("it is ") + kind + ", not a file");
}

HexReadResult tooLarge(const HexAddressRange& range)
{
    return fault(HexReadStatus::TooLarge, 0,
                 "it is longer than the " + std::to_string(MaxIntelHexFileSize(range))
                     + " bytes a HEX file of the addresses up to " + hexAddress(range.last) + " can be");
}

// Owns an open descriptor and closes it on every return path; it cannot be copied, so the
// descriptor is closed at most once.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string HexReadResult::message() const
{
    return line > 0 ? "line " + std::to_string(line) + ": " + error : error;
}

uint64_t MaxIntelHexFileSize(const HexAddressRange& range)
{
    // Sixteen characters per byte of the range, plus 64 KB. For last 0xFFFF that is 65536 * 16 +
    // 65536 = 1114112 bytes.
    return (uint64_t(range.last) + 1) * 16 + 64 * 1024;
}

HexReadResult ReadIntelHex(std::string_view text, const HexAddressRange& range)
{
    HexReadResult result;
    std::vector<Span> spans;
    std::vector<uint8_t> b;
    uint64_t base = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line needs no newline; after it the text is empty and the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // Trailing CR, spaces and tabs are dropped, so CR LF files and blanks at a line's end
        // pass.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (line.front() != ':')
            return badRecord(lineNumber, "a record must begin with ':'");
        if (!recordBytes(line.substr(1), b) || b.size() < 5)
            return badRecord(lineNumber, "not a record of hexadecimal digits");
        const std::size_t count = b[0];
        // Five bytes besides the data: the count, two offset bytes, the type and the checksum. A
        // record with a count of 3 has 8 bytes.
        if (b.size() != count + 5)
            return badRecord(lineNumber, "the record's length does not match its byte count");
        // The checksum byte is summed too, so a good record's bytes total 0 modulo 256.
        uint8_t sum = 0;
        for (uint8_t byte : b)
            sum = static_cast<uint8_t>(sum + byte);
        if (sum != 0)
            return badRecord(lineNumber, "checksum mismatch");
        const uint64_t offset = uint64_t(b[1]) << 8 | b[2];
        switch (b[3]) {
        case 0x00: {
            // A data record with no bytes places nothing and gets no span.
            if (count == 0)
                break;
            const uint64_t first = base + offset;
            const uint64_t last = first + count - 1;
            // The message names the first address past the range. With last 0xFFFF, four bytes at
            // 0xFFFE end at 0x10001 and report 0x10000.
            if (last > range.last)
                return badRecord(lineNumber, "address " + hexAddress(std::max<uint64_t>(first, uint64_t(range.last) + 1))
                                                 + " lies beyond " + range.what);
            spans.push_back({first, last + 1, lineNumber});
            // The bytes between the type and the checksum; first fits 32 bits because it lies
            // within the range.
            result.data.push_back({static_cast<uint32_t>(first), std::vector<uint8_t>(b.begin() + 4, b.end() - 1)});
            break;
        }
        case 0x01: {
            HexReadResult overlap = overlapOf(std::move(spans));
            if (!overlap.ok())
                return overlap;
            result.status = HexReadStatus::Ok;
            return result;
        }
        case 0x02:
        case 0x04:
            if (count != 2)
                return badRecord(lineNumber, b[3] == 0x02 ? "an extended segment address record holds two bytes"
                                                          : "an extended linear address record holds two bytes");
            // Type 02 shifts the value by 4 and type 04 by 16. A value of 0x1000 gives base
            // 0x10000 for 02, and a value of 1 gives the same base for 04.
            base = (uint64_t(b[4]) << 8 | b[5]) << (b[3] == 0x02 ? 4 : 16);
            break;
        case 0x03:
        case 0x05:
            // Where a program starts is its reset's business here: nothing is placed.
            if (count != 4)
                return badRecord(lineNumber, "a start address record holds four bytes");
            break;
        default:
            return badRecord(lineNumber, "unknown record type");
        }
    }
    // Reaching the end of the text means no end-of-file record was seen; the fault belongs to no
    // single line.
    return badRecord(0, "the end-of-file record is missing");
}

HexReadResult ReadIntelHexFile(const std::string& path, const HexAddressRange& range)
{
    // A serial device or a named pipe is refused without being opened (that has effects of
    // its own, and a pipe's reader waits for a writer).
    const char* refused = nullptr;
    Descriptor fd(platform::openFileForReading(path, &refused));
    if (refused != nullptr)
        return notAFile(refused);
    if (fd.get() < 0)
        return fault(HexReadStatus::CannotOpen, 0, std::string("cannot open it: ") + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return fault(HexReadStatus::CannotOpen, 0, std::string("cannot open it: ") + std::strerror(errno));
    const uint64_t limit = MaxIntelHexFileSize(range);
    // A file already longer than the limit is refused before any of it is read.
    if (uint64_t(info.st_size) > limit)
        return tooLarge(range);

    // The file may grow while it is read: no more than the limit is read in any case.
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fault(HexReadStatus::CannotRead, 0, std::string("cannot read it: ") + std::strerror(errno));
        if (n == 0)
            break;
        // The limit is checked before each append, so the text never grows past it even if the
        // file grows while it is read.
        if (text.size() + uint64_t(n) > limit)
            return tooLarge(range);
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return ReadIntelHex(text, range);
}

} // namespace intelhex
