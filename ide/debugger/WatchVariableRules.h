// The rules by which a variable row gets its size, memory space and offset from its symbol,
// and by which its bytes turn into a value and back, per toolkit and debugger. Pure
// functions: the debug map builds rows with them, the session reads and writes values.
#pragma once

#include "ide/debugger/IDE_SYMBOL.h"
#include "ide/debugger/IDE_WatchVariable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ide {

namespace watchrules {

bool IsGnuArm7(const WatchContext& context);        // "GNUARM7" or "GNUARM7 RTOS"
bool IsSdcc(const WatchContext& context);           // the toolkit name holds "SDCC"
bool Is8051Family(const WatchContext& context);     // "8051", "Vantor/51" or "Orvanta"
bool IsBigEndian(const WatchContext& context);      // "6808", "6812", "Buffalo" or "6811"

// Bytes of a value of that symbol's flags and value 2; 0 for an aggregate.
uint8_t ValueSize(const IDE_SYMBOL& symbol, const WatchContext& context);
// The memory space a local lies in (globals take value 1's low byte).
uint8_t LocalSpace(const IDE_SYMBOL& symbol, const WatchContext& context, const std::string& model);
// The offset of a local that is no structure member; space may change (GNUARM7: the base
// register's number).
int32_t LocalOffset(const IDE_SYMBOL& symbol, const WatchContext& context, uint8_t& space);

// The value of the bytes read for a row (1 to 8 of them), in the byte order the debugger's
// target stores them; the 8-byte value's words go into value8.
void DecodeValue(IDE_WatchVariable& row, const uint8_t* bytes, uint32_t count, const WatchContext& context);
// The bytes that write value back in the same order; the count is the row's value size.
uint32_t EncodeValue(const IDE_WatchVariable& row, uint64_t value, const WatchContext& context, uint8_t* bytes);

// The text of a row's value cell.
std::string FormatValue(const IDE_WatchVariable& row, bool hexadecimal, const WatchContext& context);
// What a text typed into the value cell stands for, as the bytes' value (a float row takes
// a number with a fraction and gives its bits); none when the text is refused.
std::optional<uint64_t> ParseValue(const IDE_WatchVariable& row, const std::string& text);

} // namespace watchrules

// The name of an ARM register by its number in the map (R0-R14, PC, CPSR, the banked ones);
// empty for a number without one.
std::string GetArmRegisterName(int index);

} // namespace ide
