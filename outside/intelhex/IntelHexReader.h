// The one Intel HEX reader of the kit's outside components (the loaders, the simulator and
// the disassembler d52): data, end-of-file, extended segment and linear address and start
// address records, under one set of rules, into the address range the caller can take.
//
// Rules: a record is ':' and hexadecimal digit pairs (either case) whose byte count matches
// and whose checksum sums the bytes to 0; blank lines and blanks at a line's end pass; an
// extended segment record (02) sets the base to its value times 16, an extended linear one
// (04) to its value times 65536, each for the data records after it; start address records
// (03, 05) hold four bytes and place nothing; the end-of-file record (01) ends the reading
// and must be there; any other record type is refused. A data byte lies at base + offset +
// its place in the record, and must lie in the caller's range; no address may be given twice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace intelhex {

// The addresses 0 to last that the caller can take, and what they are, for the message
// that refuses an address beyond them ("the 64 KB code memory").
struct HexAddressRange {
    uint32_t last = 0xFFFF;
    std::string what;
};

// One data record's bytes, from its address on.
struct HexData {
    uint32_t address = 0;
    std::vector<uint8_t> bytes;
};

enum class HexReadStatus {
    Ok,
    CannotOpen, // the path names nothing that can be opened
    NotAFile,   // a folder, a device, a named pipe or a socket
    TooLarge,   // longer than a HEX file of the range can be
    CannotRead, // a read failed
    BadRecord,  // a record breaks a rule
};

struct HexReadResult {
    HexReadStatus status = HexReadStatus::BadRecord;
    int line = 0;      // 1-based line of a bad record; 0 when the fault is not one line's
    std::string error; // what is wrong; empty when all is well
    std::vector<HexData> data; // the data records in file order (only when all is well)

    bool ok() const { return status == HexReadStatus::Ok; }
    // "line 3: checksum mismatch", or the error alone when it is not one line's.
    std::string message() const;
};

HexReadResult ReadIntelHex(std::string_view text, const HexAddressRange& range);

// Reads a regular file only: a folder, a device or a named pipe is refused before it is
// opened, with what it is; so is a file longer than MaxIntelHexFileSize of the range.
HexReadResult ReadIntelHexFile(const std::string& path, const HexAddressRange& range);

// The longest HEX file of the range: every byte in a record of its own (15 characters with
// CR LF), one character more per byte for the address records and blank lines between,
// and 64 KB besides.
uint64_t MaxIntelHexFileSize(const HexAddressRange& range);

} // namespace intelhex
