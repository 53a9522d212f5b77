// An 8051 disassembler: decodes the instructions of a code image and writes the image as a
// source of the SDCC toolkit's assembler (sdas8051) that assembles back to the same bytes.
#pragma once

#include "outside/intelhex/IntelHexReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace d52 {

// The bytes of a program by code address.
using CodeImage = std::map<uint32_t, uint8_t>;

// The bytes of a HEX file's data records.
CodeImage CodeImageOf(const std::vector<intelhex::HexData>& data);

// How an instruction names the code address it goes to.
enum class TargetForm {
    None,
    Long,     // ljmp, lcall: a 16-bit address
    Page,     // ajmp, acall: an address in the 2K page of the next instruction
    Relative, // sjmp, conditional jumps, djnz, cjne: a signed offset from the next instruction
};

struct Instruction8051 {
    int length = 1;
    std::string mnemonic;
    // Operands in assembler order; the one holding the target is empty and written by the
    // caller (a label, a number or an offset from ".").
    std::vector<std::string> operands;
    TargetForm form = TargetForm::None;
    int targetOperand = -1;
    int64_t target = 0; // may lie outside 0..0xFFFF for a relative jump near the ends
};

// The instruction at pc from the bytes available there; nothing for the unused opcode 0xA5
// or when the bytes end inside the instruction.
std::optional<Instruction8051> Decode8051(const uint8_t* bytes, size_t available, uint32_t pc);

struct DisassemblyOptions {
    bool comments = false; // address and bytes of each line as a comment
    std::string title;     // named in the first comment line
};

// The assembler source of the image: an absolute code area with one ".org" per run of
// consecutive addresses, labels "Lxxxx" where a jump or call lands on an instruction (of its
// own run, or any for an ajmp or acall), and ".db" for bytes that are no instruction or that
// sdld would not place as they are, then the empty areas that sdcc's link step looks for.
// False with an error for addresses beyond 64K.
bool Disassemble8051(const CodeImage& image, const DisassemblyOptions& options, std::string& source,
                     std::string& error);

} // namespace d52
