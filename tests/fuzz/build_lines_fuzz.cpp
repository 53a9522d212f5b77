// Fuzzes the Build pane's error-line parsers: a tool's output, read from its pipe in pieces
// cut anywhere, gives the rows and locations the whole output gives, under every toolkit's
// rules; output cut at a line end gives the rows of its two parts; and no line crashes a rule.
#include "tests/fuzz/FuzzPieces.h"

#include "ide/build/BuildOutputText.h"
#include "ide/build/ErrorLineParsers.h"
#include "platform/GrowingBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ide;

namespace {

// Toolkit names that switch on each family of rules, and one that switches on none.
const char* const kToolkits[] = {"GNUARM", "MSP430", "ASM", "SDCC 8051", "BASCOM 8051", "Tessaly SDCC ASM GNUARM", ""};

// The output as the process runner collects it: every read into the growing buffer (an
// empty read ends the runner's loop, so none is made here).
std::string collect(const std::vector<std::string_view>& reads)
{
    platform::GrowingBuffer buffer;
    for (std::string_view read : reads) {
        if (read.empty())
            continue;
        char* room = buffer.room(read.size());
        if (!room)
            std::abort();
        std::memcpy(room, read.data(), read.size());
        buffer.grow(read.size());
    }
    std::string text;
    buffer.moveTo(text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Pieces cut = fuzz::CutIntoPieces(data, size);
    const std::string whole(cut.stream);
    const std::string collected = collect(cut.pieces);
    if (collected != whole)
        std::abort();
    const size_t lineEnd = whole.find('\n');
    for (const char* toolkit : kToolkits) {
        // The rows the pane gets are those of what the reads collected, which is the whole.
        const std::vector<BuildOutputLine> rows = MakeBuildOutputLines(collected, true, toolkit);
        if (lineEnd != std::string::npos) {
            std::vector<BuildOutputLine> parts = MakeBuildOutputLines(whole.substr(0, lineEnd + 1), true, toolkit);
            const std::vector<BuildOutputLine> rest = MakeBuildOutputLines(whole.substr(lineEnd + 1), true, toolkit);
            parts.insert(parts.end(), rest.begin(), rest.end());
            if (parts != rows)
                std::abort();
        }
        for (const BuildOutputLine& row : rows) {
            if (row.text.find('\n') != std::string::npos || row.text.find('\r') != std::string::npos ||
                row.text.find('\t') != std::string::npos)
                std::abort();
        }
        if (MakeBuildOutputLines(whole, false, toolkit).size() != rows.size())
            std::abort();
    }
    return 0;
}
