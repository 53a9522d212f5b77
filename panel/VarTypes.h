// The types a variable of the map may have and their names in the map file.
#pragma once

#include <array>
#include <string_view>

namespace brevik {

enum VarType : int {
    VAR_UNKNOWN = 0, // an empty or unknown name in the map; held and written as a text
    VAR_BOOL = 1,    // "TRUE" / "FALSE"
    VAR_BOOL_YN = 2, // "YES" / "NO"
    VAR_BOOL_OF = 3, // "ON" / "OFF"
    VAR_TEXT = 4,
    VAR_INT = 5,
    VAR_IPADDR = 6,
    VAR_LIST = 7,
    VAR_PATH = 8,
};

// Indexed by VarType; entry 0 is empty.
inline constexpr std::array<std::string_view, 9> VarTypeNames = {
    "", "BOOL", "BOOL_YN", "BOOL_OF", "TEXT", "INT", "IPADDR", "LIST", "PATH",
};

// The type whose name equals the text without regard to case (the text is not trimmed);
// 0 for an empty or unknown name.
int GetVarType(std::string_view text);

} // namespace brevik
