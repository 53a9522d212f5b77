// One address-to-line mapping of the debug map (an '@' line): a code address and the source
// or listing line it belongs to.
#pragma once

#include <cstdint>

namespace ide {

struct IDE_ADDRESS_MAPPING {
    uint32_t address = 0;
    uint8_t flag = 0;
    uint8_t fileIndex = 0; // 0 the listing, from 1 the sources
    uint16_t line = 0;     // 1-based
};

} // namespace ide
