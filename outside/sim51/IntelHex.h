// Reading an Intel HEX image (data, end-of-file, extended address and start records).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct IntelHexResult {
    bool ok = false;
    int line = 0;      // 1-based line of the fault, 0 when it is not one line's
    std::string error; // what is wrong, empty when ok
};

// Hands every data byte to store (full 32-bit address), in file order. Blank lines are
// skipped; reading ends at the end-of-file record, which must be there.
IntelHexResult ReadIntelHex(std::string_view text, const std::function<void(uint32_t address, uint8_t value)>& store);
