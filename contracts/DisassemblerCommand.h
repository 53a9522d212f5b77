// The command line of the disassembler program: `d52 -hd <base>` reads the Intel HEX file
// <base>.hex and writes <base>.d52 beside it, an assembler source of the 8051 toolkit that
// assembles back to the same bytes. Exit status 0 when the file was written; otherwise a
// message on standard error and no output file. A symbolic link at <base>.d52 is not written
// through: that is a failure too, and the link and what it leads to stay as they are.
#pragma once

inline constexpr const char* kDisassemblerProgram = "d52";
inline constexpr const char* kDisassemblerOptions = "-hd"; // Intel HEX input, addresses and bytes as comments
inline constexpr const char* kDisassemblerInputExtension = ".hex";
inline constexpr const char* kDisassemblerOutputExtension = ".d52";
