/*
 * Decodes Intel HEX text line by line into data records with absolute addresses. The addresses
 * come from the base set by 02/04 records plus each record's 16-bit offset.
 */
#include "outside/loader/IntelHexFile.h"

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool decodeLine(const std::string& line, std::vector<uint8_t>& bytes)
{
    // 11 characters is the shortest record: ':' plus ten hex digits for the count, the two address
    // bytes, the type and the checksum.
    if (line.size() < 11 || line[0] != ':' || (line.size() - 1) % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 1; i + 1 < line.size(); i += 2) {
        int hi = hexDigit(line[i]), lo = hexDigit(line[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(uint8_t(hi << 4 | lo));
    }
    // The count byte must match the decoded length. For example, ":0100100020CF" decodes to 6
    // bytes, which is 1 + 5.
    if (bytes.size() != size_t(bytes[0]) + 5)
        return false;
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = uint8_t(sum + b);
    // All bytes, including the checksum, must sum to 0 mod 256. For example, 01+00+10+00+20+CF =
    // 0x100.
    return sum == 0;
}

} // namespace

bool ParseIntelHex(const std::string& text, std::vector<HexDataRecord>& out, std::string& error)
{
    out.clear();
    uint32_t base = 0;
    size_t start = 0;
    int lineNumber = 0;
    std::vector<uint8_t> bytes;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Blank lines are skipped but still counted, so error line numbers match the file.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty())
            continue;
        if (!decodeLine(line, bytes)) {
            error = "line " + std::to_string(lineNumber) + " is not a valid record";
            return false;
        }
        const uint8_t count = bytes[0];
        const uint32_t offset = uint32_t(bytes[1]) << 8 | bytes[2];
        const uint8_t type = bytes[3];
        switch (type) {
        case 0x00:
            out.push_back({base + offset, std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 4 + count)});
            break;
        case 0x01:
            // The first end record finishes the parse, and any text after it is ignored.
            return true;
        case 0x02:
        case 0x04:
            if (count != 2) {
                error = "line " + std::to_string(lineNumber) + " has a bad address record";
                return false;
            }
            // A 02 record with value 0x1000 and a 04 record with value 0x0001 both give the base
            // 0x10000.
            base = (uint32_t(bytes[4]) << 8 | bytes[5]) << (type == 0x02 ? 4 : 16);
            break;
        default:
            break; // start-address records say nothing about memory
        }
    }
    // Reached only when the text ran out without a 01 record.
    error = "the end-of-file record is missing";
    return false;
}
