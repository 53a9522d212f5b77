// The syntax colouring of source lines: one parser per kind of source file. Each takes the
// syntax state left at the end of the line before (0 for the first line) and returns the
// state at the end of this line; with a block list it also appends the line's colour blocks
// (a block's colour runs from its character to the next block). Without a block list only
// the state is computed, which is all a view needs to walk to its first visible line.
#pragma once

#include "ide/editor/TextBlock.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ide {

class KeywordTable;

// Bits of the syntax state carried from one line to the next.
enum : uint32_t {
    PS_LINE_COMMENT = 0x1,
    PS_PREPROCESSOR = 0x2,
    PS_BLOCK_COMMENT = 0x4,
    PS_STRING = 0x8,
    PS_CHAR = 0x10,
};

// "0x" and at least one hexadecimal digit, or a digit followed by digits, "+", "-", ".", "E"
// and "e".
bool IsNumber(std::string_view word);
// The same forms, and "$" followed by hexadecimal digits.
bool IsAsmNumber(std::string_view word);

uint32_t ParseLineC(uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks);
// C++ and headers.
uint32_t ParseLineCpp(uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks);
// Sketches (.pde): the C++ colouring.
uint32_t ParseLinePde(uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks);
uint32_t ParseLineBasic(uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks);
// Keywords and comment characters from the toolkit's table; without one, neither.
uint32_t ParseLineAsm(uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks,
                      const KeywordTable* table);
uint32_t ParseLineShell(uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks);

} // namespace ide
