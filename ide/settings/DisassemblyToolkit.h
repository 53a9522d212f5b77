// The toolkit that a HEX file opened as disassembly is built with: the disassembler writes
// 8051 assembler, so its project needs a toolkit whose assembler reads it.
#pragma once

#include <string>

namespace ide {

class COptions;

// The ASM51 toolkit (kAsm51ToolkitName) when the settings store has it (compared without regard
// to case), else the first toolkit whose assembler is the 8051's (asmType "8051", as the
// kit's SDCC 8051 with sdas8051); empty when there is none, and HEX files then open as text.
std::string DisassemblyToolkitName(const COptions& options);

} // namespace ide
