/*
 * Derives a watch row's size, memory space and offset from its symbol's flags, and converts its
 * value between target bytes, display text and typed text. Rules are chosen by substrings of the
 * toolkit and debugger names in the WatchContext. DecodeValue fills row.value and, for 8 bytes,
 * value8, which FormatValue reads. ParseValue turns typed text into a value that EncodeValue lays
 * out in the byte order DecodeValue reads. GetArmRegisterName maps register numbers to names, and
 * no state is kept between calls.
 */
#include "ide/debugger/WatchVariableRules.h"

#include "platform/StringHelpers.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ide {

namespace watchrules {

namespace {

bool has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The debugger checks come first, so the model matters only for other debuggers: "Compact" gives
// 1, "Large" 3 and anything else 2.
uint8_t defaultSpace(const WatchContext& context, const std::string& model)
{
    const std::string& debugger = context.debuggerName;
    if (has(debugger, "6808"))
        return 2;
    if (has(debugger, "6812") || has(debugger, "6811") || has(debugger, "Buffalo"))
        return 0;
    if (model == "Compact")
        return 1;
    if (model == "Large")
        return 3;
    return 2;
}

bool bothStackBits(uint32_t type)
{
    // Both stack bits must be set; a single bit does not count.
    return (type & IDE_WATCH_STACK) == IDE_WATCH_STACK;
}

// ARM's (FPA) doubles keep their high word first.
bool wordsSwapped(const IDE_WatchVariable& row, const WatchContext& context)
{
    return IsGnuArm7(context) && (row.valueSize & 0xFF) == 8;
}

// Whether the value's text shows a sign: maps of these toolkits mark unsigned values.
bool signedShown(const IDE_WatchVariable& row, const WatchContext& context)
{
    return !row.isUnsigned && (has(context.toolkitName, "GNUARM7") || IsSdcc(context));
}

} // namespace

bool IsGnuArm7(const WatchContext& context)
{
    // This match is exact and ignores case, whereas signedShown accepts any toolkit name
    // containing "GNUARM7" in that case.
    return platform::equalsNoCase(context.toolkitName, "GNUARM7") || platform::equalsNoCase(context.toolkitName, "GNUARM7 RTOS");
}

bool IsSdcc(const WatchContext& context)
{
    return has(context.toolkitName, "SDCC");
}

bool Is8051Family(const WatchContext& context)
{
    const std::string& debugger = context.debuggerName;
    return has(debugger, "8051") || has(debugger, "Vantor/51") || has(debugger, "Orvanta");
}

bool IsBigEndian(const WatchContext& context)
{
    const std::string& debugger = context.debuggerName;
    return has(debugger, "6808") || has(debugger, "6812") || has(debugger, "Buffalo") || has(debugger, "6811");
}

uint8_t ValueSize(const IDE_SYMBOL& symbol, const WatchContext& context)
{
    // Any kind in bits 0x30 other than none or a member gives 0.
    const uint32_t kind = symbol.type & 0x30;
    if (kind != 0 && kind != IDE_WATCH_KIND_MEMBER)
        return 0;
    // A one-byte array takes its size from value2's low byte: value2 0x0110 gives 16.
    if ((symbol.type & IDE_SYMBOL_ARRAY) && (symbol.type & IDE_WATCH_ONE_BYTE))
        return static_cast<uint8_t>(symbol.value2 & 0xFF);
    // GNUARM7 sizes are a power of two taken from the size-code bits; other toolkits know only 1
    // or 2 bytes.
    if (IsGnuArm7(context))
        return static_cast<uint8_t>(1u << (symbol.type & IDE_WATCH_SIZE_CODE));
    return (symbol.type & IDE_WATCH_ONE_BYTE) ? 1 : 2;
}

uint8_t LocalSpace(const IDE_SYMBOL& symbol, const WatchContext& context, const std::string& model)
{
    // Without both stack bits, SDCC takes the space from value1's low byte; with them, the 8051
    // family always uses space 2.
    if (!bothStackBits(symbol.type))
        return IsSdcc(context) ? static_cast<uint8_t>(symbol.value1 & 0xFF) : defaultSpace(context, model);
    return Is8051Family(context) ? 2 : defaultSpace(context, model);
}

int32_t LocalOffset(const IDE_SYMBOL& symbol, const WatchContext& context, uint8_t& space)
{
    const int32_t address = static_cast<int32_t>(symbol.address);
    // Stack locals count 3 beyond their address: 6811 and Buffalo upwards, others downwards, so
    // address 4 gives -7.
    if (bothStackBits(symbol.type)) {
        if (has(context.debuggerName, "6811") || has(context.debuggerName, "Buffalo"))
            return address + 3;
        return -address - 3;
    }
    // The space check comes before the GNUARM7 one, so space must already hold LocalSpace's
    // result.
    if (space == 3 || IsSdcc(context))
        return address;
    if (IsGnuArm7(context)) {
        // On GNUARM7 the space is overwritten with value1's low byte.
        space = static_cast<uint8_t>(symbol.value1 & 0xFF);
        return address;
    }
    if (has(context.debuggerName, "6808") || has(context.debuggerName, "6812"))
        return address;
    // Other debuggers add 1 to the address.
    return address + 1;
}

void DecodeValue(IDE_WatchVariable& row, const uint8_t* bytes, uint32_t count, const WatchContext& context)
{
    row.valueSize = count;
    // Both words are cleared so a shorter value leaves none of the last one behind.
    row.value8[0] = row.value8[1] = 0;
    // GNUARM7 stays little-endian even when the debugger name matches the big-endian list.
    const bool big = IsBigEndian(context) && !IsGnuArm7(context);
    uint64_t value = 0;
    // Bytes are taken most significant first: little-endian {0x34, 0x12} with count 2 gives
    // 0x1234.
    for (uint32_t i = 0; i < count && i < 8; ++i) {
        const uint32_t at = big ? i : count - 1 - i;
        value = value << 8 | bytes[at];
    }
    // wordsSwapped reads row.valueSize, which must be set first; 0x1111111122222222 becomes
    // 0x2222222211111111.
    if (wordsSwapped(row, context))
        value = value << 32 | value >> 32;
    row.value = static_cast<uint32_t>(value);
    if (count == 8) {
        row.value8[0] = static_cast<uint32_t>(value);
        row.value8[1] = static_cast<uint32_t>(value >> 32);
    }
}

uint32_t EncodeValue(const IDE_WatchVariable& row, uint64_t value, const WatchContext& context, uint8_t* bytes)
{
    const uint32_t count = row.valueSize & 0xFF;
    if (count > 8)
        return 0;
    // The swap comes before the layout, undoing DecodeValue's swap after assembly.
    if (wordsSwapped(row, context))
        value = value << 32 | value >> 32;
    const bool big = IsBigEndian(context) && !IsGnuArm7(context);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t byte = static_cast<uint8_t>(value >> (8 * i));
        // Byte i holds bits 8i to 8i+7: 0x1234 over 2 bytes is {0x34, 0x12}, or {0x12, 0x34} on a
        // big-endian target.
        bytes[big ? count - 1 - i : i] = byte;
    }
    return count;
}

std::string FormatValue(const IDE_WatchVariable& row, bool hexadecimal, const WatchContext& context)
{
    const uint32_t n = row.valueSize & 0xFF;
    if (n == 0)
        return {};
    // Arrays are always shown in hex.
    const bool hex = hexadecimal || row.IsArray();
    char text[64];
    // Floats are shown only at 4 or 8 bytes; any other size gives an empty text.
    if (row.type & IDE_WATCH_FLOAT) {
        if (n == 4) {
            float number;
            std::memcpy(&number, &row.value, sizeof number);
            std::snprintf(text, sizeof text, "%f", number);
            return text;
        }
        if (n == 8) {
            const uint64_t bits = static_cast<uint64_t>(row.value8[1]) << 32 | row.value8[0];
            double number;
            std::memcpy(&number, &bits, sizeof number);
            std::snprintf(text, sizeof text, "%f", number);
            return text;
        }
        return {};
    }
    if (n == 8) {
        const uint64_t bits = static_cast<uint64_t>(row.value8[1]) << 32 | row.value8[0];
        if (hex)
            std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(bits));
        else if (signedShown(row, context))
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(bits));
        else
            std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(bits));
        return text;
    }
    uint32_t raw = row.value;
    // Bits above the value's size are cleared.
    if (n < 4)
        raw &= (1u << (8 * n)) - 1;
    int64_t shown = raw;
    // Only GNUARM7 and SDCC toolkits show a sign: one byte 0xFF gives -1 there and 255 elsewhere.
    if (signedShown(row, context) && n <= 4 && (raw >> (8 * n - 1)) & 1)
        shown = static_cast<int64_t>(raw) - (int64_t{1} << (8 * n));
    // A printable ASCII byte also shows its character: 0x41 gives "65 'A'" or "0x41 'A'".
    if (n == 1 && std::isprint(static_cast<unsigned char>(raw)) && raw < 0x80) {
        if (hex)
            std::snprintf(text, sizeof text, "0x%x '%c'", raw, static_cast<char>(raw));
        else
            std::snprintf(text, sizeof text, "%lld '%c'", static_cast<long long>(shown), static_cast<char>(raw));
        return text;
    }
    if (hex)
        std::snprintf(text, sizeof text, "0x%x", raw);
    else
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(shown));
    return text;
}

std::optional<uint64_t> ParseValue(const IDE_WatchVariable& row, const std::string& text)
{
    const uint32_t n = row.valueSize & 0xFF;
    if (n == 0 || n > 8)
        return std::nullopt;
    const char* start = text.c_str();
    char* end = nullptr;
    if ((row.type & IDE_WATCH_FLOAT) && (n == 4 || n == 8)) {
        errno = 0;
        const double number = std::strtod(start, &end);
        // strtod skips leading spaces; trailing spaces are skipped here so they are not refused as
        // extra characters.
        while (end && *end == ' ')
            ++end;
        // Refused when there is no number, other characters follow it, or it is out of the
        // double's range.
        if (end == start || *end != '\0' || errno == ERANGE)
            return std::nullopt;
        if (n == 4) {
            const float single = static_cast<float>(number);
            uint32_t bits;
            std::memcpy(&bits, &single, sizeof bits);
            return bits;
        }
        uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        return bits;
    }
    errno = 0;
    // Base 0 takes a "0x" prefix as hex and a leading 0 as octal.
    const long long number = std::strtoll(start, &end, 0);
    if (end == start) {
        // A single non-numeric character typed into a one-byte row is taken as its character code:
        // "A" gives 65.
        if (n == 1 && text.size() == 1)
            return static_cast<unsigned char>(text[0]);
        return std::nullopt;
    }
    if (n == 8) {
        // Above the signed 64-bit range the text is read again as unsigned; a leading '-' is
        // refused.
        if (errno == ERANGE) {
            // Above the signed range: an unsigned 64-bit number.
            errno = 0;
            const unsigned long long big = std::strtoull(start, &end, 0);
            if (errno == ERANGE || text[text.find_first_not_of(' ')] == '-')
                return std::nullopt;
            return big;
        }
        // A negative 8-byte number is stored as its two's complement bits.
        return static_cast<uint64_t>(number);
    }
    // A signed value's range, or for an unsigned one up to its largest value.
    const long long lowest = -(1ll << (8 * n - 1));
    // One byte allows -128 to 127 when signed and -128 to 255 when unsigned; eight bytes were
    // handled above, so this shift never reaches 64.
    const long long highest = row.isUnsigned ? (1ll << (8 * n)) - 1 : (1ll << (8 * n - 1)) - 1;
    if (errno == ERANGE || number < lowest || number > highest)
        return std::nullopt;
    // The mask keeps only the row's bytes: -1 on one byte gives 0xFF.
    return static_cast<uint64_t>(number) & ((uint64_t{1} << (8 * n)) - 1);
}

} // namespace watchrules

std::string GetArmRegisterName(int index)
{
    static const char* const kBanked[] = {"SPSRfiq", "R13svc", "R14svc", "SPSRsvc", "R13abt", "R14abt",
                                          "SPSRabt", "R13irq", "R14irq", "SPSRirq", "R13und", "R14und", "SPSRund"};
    if (index >= 0 && index <= 14)
        return "R" + std::to_string(index);
    if (index == 15)
        return "PC";
    if (index == 16)
        return "CPSR";
    // 17 to 23 give R8fiq to R14fiq.
    if (index >= 17 && index <= 23)
        return "R" + std::to_string(index - 9) + "fiq";
    // 24 to 36 index the 13 banked names; any other number gives an empty name.
    if (index >= 24 && index <= 36)
        return kBanked[index - 24];
    return {};
}

} // namespace ide
