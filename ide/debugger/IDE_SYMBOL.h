// One symbol of the debug map (an 'S' line): a function or a variable with its type flags,
// address, two values and, for arrays, the dimension list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ide {

// Type-flag bits the map itself gives meaning to; the variables window reads further bits.
inline constexpr uint32_t IDE_SYMBOL_KIND_MASK = 0x30;
inline constexpr uint32_t IDE_SYMBOL_KIND_FUNCTION = 0x30;
inline constexpr uint32_t IDE_SYMBOL_ARRAY = 0x8;
inline constexpr uint32_t IDE_SYMBOL_EXCLUDED = 0x8000; // never found as a function

struct IDE_SYMBOL {
    std::string name;
    uint32_t type = 0;
    uint32_t address = 0;
    uint32_t value1 = 0;
    uint32_t value2 = 0; // a function's last address, an array's count of dimensions
    uint8_t fileIndex = 0;
    std::vector<uint32_t> dimensions; // arrays only

    // A function that the function look-ups may find.
    bool IsFunction() const
    {
        return (type & IDE_SYMBOL_KIND_MASK) == IDE_SYMBOL_KIND_FUNCTION && (type & IDE_SYMBOL_EXCLUDED) == 0;
    }
};

} // namespace ide
