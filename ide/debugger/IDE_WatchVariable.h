// One row of the variables window: a variable, a structure member or an array element of the
// program, where it lies, and after every refresh its value. Rows are built from the debug
// map's symbols (CIdeDebugMap::GetWatchVariables) and completed by the debug session.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ide {

// Type-flag bits the variables window reads, beside those of the debug map.
inline constexpr uint32_t IDE_WATCH_SIZE_CODE = 0x3;    // 0 one byte, 1 two, 2 four, 3 eight (GNUARM7)
inline constexpr uint32_t IDE_WATCH_KIND_MEMBER = 0x10;
inline constexpr uint32_t IDE_WATCH_ONE_BYTE = 0x80;    // else two bytes (not GNUARM7)
inline constexpr uint32_t IDE_WATCH_UNSIGNED = 0x100;
inline constexpr uint32_t IDE_WATCH_IN_REGISTER = 0x400; // GNUARM7: the value is a register's
inline constexpr uint32_t IDE_WATCH_STACK = 0xA000;      // both bits: a local at a stack offset
inline constexpr uint32_t IDE_WATCH_FLOAT = 0x10000;
// Bits that keep a row from the bit editor.
inline constexpr uint32_t IDE_WATCH_NOT_BITS = 0x2F;

// A row number of none (row and parent fields), and the parent mark of a structure row that
// has member rows.
inline constexpr int32_t IDE_WATCH_NO_ROW = -1;
inline constexpr int32_t IDE_WATCH_STRUCTURE = -2;
// The address of a row that has none: not resolved yet, or not inside its memory space.
inline constexpr uint32_t IDE_WATCH_NO_ADDRESS = 0xFFFFFFFFu;

struct IDE_WatchVariable {
    int32_t row = IDE_WATCH_NO_ROW;
    int32_t parent = IDE_WATCH_NO_ROW; // the structure or array row it belongs to
    std::string name;
    std::string secondName; // kept empty
    int32_t offset = -1;    // address, frame offset, or for members and elements from the parent
    uint32_t type = 0;
    uint8_t size = 1;       // bytes of the value
    uint8_t space = 0;      // memory space (GNUARM7: the base register's number)
    uint8_t global = 0;
    uint8_t frameRelative = 0;
    uint8_t isUnsigned = 0;
    std::vector<uint32_t> dimensions; // arrays
    std::string displayName;
    uint32_t value = 0;     // as read, or an array's address
    uint32_t valueSize = 0; // low byte: bytes read, 0 when none
    uint32_t address = IDE_WATCH_NO_ADDRESS;
    uint32_t value8[2] = {0, 0}; // an 8-byte value's bytes 0-3 and 4-7

    // An array with elements (a 4- or 8-byte scalar carries the array bit without any).
    bool IsArray() const { return (type & 0x8) && !dimensions.empty() && dimensions[0] > 0; }
    bool IsScalar() const { return (type & 0x30) == 0 || (type & 0x30) == IDE_WATCH_KIND_MEMBER; }
    bool HasValue() const { return (valueSize & 0xFF) != 0; }
};

// What the rows' rules read of the session: the toolkit's and the debugger's names.
struct WatchContext {
    std::string toolkitName;
    std::string debuggerName;
};

// Which arrays get their element rows, and how far: an array's elements are rows only while
// the user has it open (a program may declare far more elements than anyone looks at), and
// never more of them than its memory space holds.
struct WatchArrays {
    std::set<std::string> open;       // WatchArrayKey of each open array
    std::vector<uint32_t> spaceSizes; // bytes by memory space; empty: no bound known
};

// The name by which an array row stays open from stop to stop: its name and whether it is
// a global (a local of the same name in another function is open too).
inline std::string WatchArrayKey(const IDE_WatchVariable& row)
{
    return (row.global ? "G:" : "L:") + row.name;
}

} // namespace ide
