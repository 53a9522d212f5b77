// The editor line flags: one 32-bit word per text line, shared by the buffer, its views,
// the source document and the debugger.
#pragma once

#include <cstdint>

namespace ide {

constexpr uint32_t LINEFLAG_BOOKMARKS = 0x3ff; // bits 0-9: numbered bookmarks 0-9
constexpr uint32_t LINEFLAG_EXECUTION = 0x10000;
constexpr uint32_t LINEFLAG_BREAKPOINT = 0x20000;
constexpr uint32_t LINEFLAG_ERROR = 0x40000;
constexpr uint32_t LINEFLAG_BOOKMARK = 0x80000; // unnamed bookmark
constexpr uint32_t LINEFLAG_INVALID_BREAKPOINT = 0x100000;

// The flag of numbered bookmark n (0-9).
constexpr uint32_t LineFlagBookmark(int n) { return 1u << n; }

} // namespace ide
