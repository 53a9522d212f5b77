// d52: the disassembler program the development environment runs on a HEX file. "d52 -hd
// <base>" reads <base>.hex and writes <base>.d52 (-h: Intel HEX input, -d: address and
// bytes of every line as a comment). The output file appears whole or not at all.
#include "contracts/DisassemblerCommand.h"
#include "outside/d52/Disassembler8051.h"
#include "outside/sim51/IntelHex.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

int main(int argc, char** argv)
{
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
    std::ifstream in(input, std::ios::binary);
    if (!in)
        return Fail("cannot open " + input + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return Fail("cannot read " + input);

    CodeImage image;
    const IntelHexResult read = ReadIntelHex(text.str(), [&](uint32_t address, uint8_t value) {
        image[address] = value;
    });
    if (!read.ok) {
        if (read.line > 0)
            return Fail(input + ", line " + std::to_string(read.line) + ": " + read.error);
        return Fail(input + ": " + read.error);
    }

    options.title = std::filesystem::path(input).filename().string();
    std::string source;
    std::string error;
    if (!Disassemble8051(image, options, source, error))
        return Fail(input + ": " + error);
    if (!platform::writeFileAtomically(output, source, &error))
        return Fail("cannot write " + output + ": " + error);
    return 0;
}
