// Reading an Intel HEX file into the data records a board must be sent: record types 00
// (data) and 01 (end of file); 02 and 04 set the segment or upper linear base.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HexDataRecord {
    uint32_t address = 0;
    std::vector<uint8_t> bytes;
};

// True with the data records in file order; false with a message naming the line when a
// line is not a well-formed record (start code, hex digits, length, checksum) or the file
// has no end record.
bool ParseIntelHex(const std::string& text, std::vector<HexDataRecord>& out, std::string& error);
