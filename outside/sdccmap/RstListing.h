// SDCC's relocated assembler listings (".rst", one per module, written by the linker): the
// code address of a listing line, and the whole program's listing joined from them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdccmap {

// The address of a line that holds code bytes: "      000062 7F 00   [12]  167 \tmov ...".
// Labels, equates, comments and continuation lines hold none.
std::optional<uint32_t> RstCodeAddress(std::string_view line);

// What one module's listing tells of its assembler source: the source line of every line
// that holds code, the labels it defines with the kind of area they lie in, and the bit
// addresses of the C symbols it puts in a bit area.
struct RstModule {
    struct Line {
        int line = 0; // 1-based, in the module's source
        uint32_t address = 0;
    };
    struct Label {
        std::string name; // as written, "_led_toggle"
        bool global = false; // written "name::" or named by ".globl"
        bool code = false; // in a code area
        uint32_t address = 0;
    };
    std::vector<Line> lines;
    std::vector<Label> labels;
    // By the id of the symbol's debug record ("G$ready$0_0$0", "Lmain.main$seen$1_0$4"): the
    // compiler's "<id>==." before each bit variable it places, locals and statics included.
    std::map<std::string, uint32_t, std::less<>> bits;
    uint32_t lastCode = 0; // the address of the module's last code byte
};

RstModule ScanRstModule(std::string_view listing);

struct ListingLine {
    uint32_t address = 0;
    int line = 0; // 1-based, in the joined listing
};

// Appends the listing's lines to text and the code lines' addresses, counting lines on
// from firstLine. Returns the number of lines appended.
int AppendListing(std::string_view listing, int firstLine, std::string& text, std::vector<ListingLine>& code);

} // namespace sdccmap
