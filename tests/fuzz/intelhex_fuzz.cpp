// Fuzzes the Intel HEX reader of the loaders, the simulator and d52 with any text, in the
// ranges its callers use. What it takes lies within the range, gives no address twice and
// reads back the same from the plain records it is written as; what it refuses it names.
#include "outside/intelhex/IntelHexReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace intelhex;

namespace {

// The data as plain records: an extended linear address record before each one.
std::string recordsOf(const std::vector<HexData>& data)
{
    std::string text;
    auto record = [&](uint8_t type, uint16_t offset, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> all{static_cast<uint8_t>(bytes.size()), static_cast<uint8_t>(offset >> 8),
                                 static_cast<uint8_t>(offset), type};
        all.insert(all.end(), bytes.begin(), bytes.end());
        uint8_t sum = 0;
        for (uint8_t b : all)
            sum = static_cast<uint8_t>(sum + b);
        all.push_back(static_cast<uint8_t>(-sum));
        text += ':';
        char digits[3];
        for (uint8_t b : all) {
            std::snprintf(digits, sizeof digits, "%02X", b);
            text += digits;
        }
        text += '\n';
    };
    for (const HexData& d : data) {
        record(0x04, 0, {static_cast<uint8_t>(d.address >> 24), static_cast<uint8_t>(d.address >> 16)});
        record(0x00, static_cast<uint16_t>(d.address), d.bytes);
    }
    record(0x01, 0, {});
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const HexAddressRange& range : {HexAddressRange{0xFFFF, "code memory"},
                                         HexAddressRange{0xFFFFFF, "24-bit packets"},
                                         HexAddressRange{0xFFFFFFFF, "32 bits"}}) {
        const HexReadResult read = ReadIntelHex(text, range);
        if (!read.ok()) {
            if (read.error.empty() || !read.data.empty())
                std::abort();
            continue;
        }
        std::vector<std::pair<uint64_t, uint64_t>> spans;
        for (const HexData& d : read.data) {
            // Records of more than 255 bytes or none at all are never given back, nor
            // any byte beyond the range.
            if (d.bytes.empty() || d.bytes.size() > 255 || uint64_t(d.address) + d.bytes.size() - 1 > range.last)
                std::abort();
            spans.emplace_back(d.address, uint64_t(d.address) + d.bytes.size());
        }
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i)
            if (spans[i].first < spans[i - 1].second)
                std::abort();
        // Written as plain records of linear addresses, the data reads back the same.
        const HexReadResult again = ReadIntelHex(recordsOf(read.data), range);
        if (!again.ok() || again.data.size() != read.data.size())
            std::abort();
        for (std::size_t i = 0; i < read.data.size(); ++i)
            if (again.data[i].address != read.data[i].address || again.data[i].bytes != read.data[i].bytes)
                std::abort();
    }
    return 0;
}
