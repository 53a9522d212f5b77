// Turns the SDCC 8051 toolkit's debug output beside a program file (the ".cdb" and ".lk" of
// the link, the modules' ".rst" listings) into the debugger's map file, and joins the
// listings into one listing of the whole program, the map's file 0.
//
// Sources: the C files the compiler's line records name, then every assembler module (one
// without C lines) whose source lies beside its object, with its lines from the assembler's
// debug records (sdas8051 -y) or else from its listing, and its global code labels as
// functions. The line records are written in address order. A malformed record of the
// debug file is reported (file, line, what is wrong) and left out; so is, by name, a linked
// module without a listing. An input that is no regular file (a named pipe, a folder, a
// device) is named with what it is and not read, and no map is written.
// Variables, as the variables window reads them: one- and two-byte values; 4- and 8-byte
// values with the array bit, the one-byte bit and their size in value 2; floats with their
// bit; a bit variable at its bit address in the simulator's bit space (4); a value in
// registers at its register in the function's bank; a local on the stack with the stack
// flags (0xA000) and its frame offset; a structure followed by its members (offsets from
// it). Not shown: arrays of structures or of elements longer than two bytes, values in
// registers that do not follow each other. An array of several dimensions is written as one dimension of all its
// elements (grid[3][4] as twelve).
#pragma once

#include <functional>
#include <string>

namespace sdccmap {

class SdccMapWriter {
public:
    using Report = std::function<void(const std::string&)>;

    explicit SdccMapWriter(Report report) : report_(std::move(report)) {}

    // 0 when the map (and the joined listing) were written, each whole or not at all; 1 when
    // the debug output is missing or a file cannot be written; kDebugMapInputNotAFile when
    // the ".cdb", the ".lk" or a linked module's ".rst" is something other than a regular
    // file (it is not read then, and nothing is written); kDebugMapOutputIsALink when the
    // map's or the listing's name is a symbolic link (nothing is read or written). The
    // reason is reported.
    int Generate(const std::string& programFile, const std::string& mapFile);

    // The joined listing written beside the program: "<program without extension>_listing.rst".
    static std::string ListingFileFor(const std::string& programFile);

private:
    Report report_;
};

} // namespace sdccmap
