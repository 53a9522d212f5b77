// Fuzzes the serial terminal's receive filter: any bytes, in reads of any sizes, filter
// without a crash to what the same bytes give in one read (a sequence split between reads is
// filtered as a whole), with every BEL counted and neither a NUL nor a BEL left in the text;
// the line rules take any filtered batch.
#include "tests/fuzz/FuzzPieces.h"

#include "ide/shell/terminal/TerminalText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace ide;

namespace {

struct Filtered {
    std::string text;
    int bells = 0;
};

template <class Reads>
Filtered filterReads(const Reads& reads)
{
    CReceiveFilter filter;
    Filtered result;
    for (std::string_view read : reads)
        result.bells += filter.Filter(read, result.text);
    filter.Flush(result.text);
    if (filter.HasHeldBytes())
        std::abort();
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Pieces cut = fuzz::CutIntoPieces(data, size);
    const std::string_view whole[] = {cut.stream};
    const Filtered once = filterReads(whole);
    const Filtered inPieces = filterReads(cut.pieces);
    if (inPieces.text != once.text || inPieces.bells != once.bells)
        std::abort();
    if (once.bells != std::count(cut.stream.begin(), cut.stream.end(), '\x07') ||
        once.text.find('\0') != std::string::npos || once.text.find('\x07') != std::string::npos ||
        once.text.size() > cut.stream.size())
        std::abort();
    for (TerminalEncoding encoding : {TerminalEncoding::Latin1, TerminalEncoding::Utf8}) {
        const TerminalLines lines = ApplyTerminalLineRules(once.text, encoding);
        if (lines.eraseAtEnd > once.text.size())
            std::abort();
    }
    return 0;
}
