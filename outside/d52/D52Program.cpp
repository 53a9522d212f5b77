// d52: the disassembler program the development environment runs on a HEX file. "d52 -hd
// <base>" reads <base>.hex and writes <base>.d52 (-h: Intel HEX input, -d: address and
// bytes of every line as a comment). The output file appears whole or not at all, and never
// through a link at its name.
#include "contracts/DisassemblerCommand.h"
#include "outside/d52/Disassembler8051.h"
#include "outside/intelhex/IntelHexReader.h"
#include "platform/AtomicFile.h"
#include "platform/FileHelpers.h"
#include "platform/FileSizeLimit.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace d52 {

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: d52 -hd <file without extension>\n"
                         "  reads <file>.hex (Intel HEX) and writes <file>.d52 (8051 assembler source)\n"
                         "  -h  the input is an Intel HEX file\n"
                         "  -d  write the address and bytes of each line as a comment\n");
    return 2;
}

int Fail(const std::string& text)
{
    std::fprintf(stderr, "d52: %s\n", text.c_str());
    return 1;
}

} // namespace

} // namespace d52

using namespace d52;

int main(int argc, char** argv)
{
    platform::failWritesPastFileSizeLimit();
    bool hexInput = false;
    DisassemblyOptions options;
    std::string base;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() > 1 && arg[0] == '-') {
            for (char c : arg.substr(1)) {
                if (c == 'h')
                    hexInput = true;
                else if (c == 'd')
                    options.comments = true;
                else
                    return Usage();
            }
        } else if (base.empty()) {
            base = arg;
        } else {
            return Usage();
        }
    }
    if (base.empty() || !hexInput)
        return Usage();

    const std::string input = base + kDisassemblerInputExtension;
    const std::string output = base + kDisassemblerOutputExtension;
    const intelhex::HexReadResult read = intelhex::ReadIntelHexFile(input, {0xFFFF, "the 64K of 8051 code memory"});
    if (!read.ok())
        return Fail(input + ": " + read.message());
    const CodeImage image = CodeImageOf(read.data);

    options.title = std::filesystem::path(input).filename().string();
    std::string source;
    std::string error;
    if (!Disassemble8051(image, options, source, error))
        return Fail(input + ": " + error);
    // Through a link the source would take the place of whatever the link leads to.
    if (const std::optional<std::string> leadsTo = platform::symbolicLinkTarget(output))
        return Fail("cannot write " + output + ": it is a link to " + *leadsTo + ", and d52 does not write through it");
    if (!platform::writeFileAtomically(output, source, platform::AtomicFile::Keep::NewFile, &error))
        return Fail("cannot write " + output + ": " + error);
    return 0;
}
