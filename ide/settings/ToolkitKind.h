// What a toolkit's name means to the kit: the few toolkits whose build, editing or debugging
// is handled apart from the rest. Every part of the kit asks here, so a name is matched by one
// rule: without regard to case, as the settings store matches a toolkit's record (its
// registry key) by its name; "Bascom 8051" is BASCOM 8051 to the build and the debugger alike.
#pragma once

#include <string_view>

namespace ide {

enum class ToolkitKind {
    Other,
    Bascom8051,  // "BASCOM 8051": its post-build step judges the output; no listing, no Disassembly window
    DalvinC8051, // "Dalvin C 8051-8052": C completion in the editor
    Arduino,     // "arduino": a sketch builds from one source
    Asm51,       // "ASM51 Assembler for 8051-8052": the toolkit of a HEX file opened as disassembly
};

inline constexpr const char* kAsm51ToolkitName = "ASM51 Assembler for 8051-8052";

ToolkitKind ToolkitKindOf(std::string_view toolkitName);

} // namespace ide
