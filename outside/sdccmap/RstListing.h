// SDCC's relocated assembler listings (".rst", one per module, written by the linker): the
// code address of a listing line, and the whole program's listing joined from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdccmap {

// The address of a line that holds code bytes: "      000062 7F 00   [12]  167 \tmov ...".
// Labels, equates, comments and continuation lines hold none.
std::optional<uint32_t> RstCodeAddress(std::string_view line);

struct ListingLine {
    uint32_t address = 0;
    int line = 0; // 1-based, in the joined listing
};

// Appends the listing's lines to text and the code lines' addresses, counting lines on
// from firstLine. Returns the number of lines appended.
int AppendListing(std::string_view listing, int firstLine, std::string& text, std::vector<ListingLine>& code);

} // namespace sdccmap
