// SDCC's own simulator s51 (Debian sdcc-ucsim) as the reference of the stand-in: a C
// program of tests/outside/sim51 built by the real SDCC, run by s51 to a function's
// address, and its final internal RAM, SFRs, external RAM and serial output read back.
#pragma once

#include "tests/common/TestSupport.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace s51ref {

inline bool OnPath(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The code symbols of an SDCC linker map: "_main" -> its address.
inline std::map<std::string, uint32_t> CodeSymbols(const std::string& mapText)
{
    std::map<std::string, uint32_t> symbols;
    std::istringstream map(mapText);
    const std::regex symbol(R"(^C:\s+([0-9A-Fa-f]{8})\s+(_\w+)\s)");
    std::smatch m;
    for (std::string line; std::getline(map, line);)
        if (std::regex_search(line, m, symbol))
            symbols[m[2]] = static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
    return symbols;
}

struct Program {
    std::string ihx;                          // the linker's Intel HEX file
    std::map<std::string, uint32_t> symbols; // "_stop" -> address, from the linker's map
    std::string error;                        // why it could not be built
};

// Builds sim51/<name>.c in a folder of its own that lives as long as the test program.
inline Program BuildProgram(const std::string& name)
{
    Program program;
    if (!OnPath("sdcc")) {
        program.error = "sdcc is not installed";
        return program;
    }
    static std::vector<std::unique_ptr<testsupport::TempDir>> folders;
    folders.push_back(std::make_unique<testsupport::TempDir>());
    const testsupport::TempDir& dir = *folders.back();
    const std::string source = (testsupport::sourceDir() / "tests/outside/sim51" / (name + ".c")).string();
    if (std::system(("cd '" + dir.str() + "' && sdcc -mmcs51 '" + source + "' >sdcc.log 2>&1").c_str()) != 0) {
        program.error = "the build failed: " + testsupport::readFile(dir.file("sdcc.log"));
        return program;
    }
    program.ihx = dir.file(name + ".ihx");
    program.symbols = CodeSymbols(testsupport::readFile(dir.file(name + ".map")));
    return program;
}

struct State {
    std::vector<int> iram, sfr, xram; // -1 where s51 showed no byte
    std::string serial;               // what its serial port sent
    std::string error;
};

// The bytes of "dump /h" lines ("0x30 00 11 ...") into memory from base on.
inline void ReadDump(const std::string& text, uint32_t base, std::vector<int>& memory)
{
    const std::regex line(R"(^0x([0-9a-f]+)((?: [0-9a-f]{2})+))");
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, line))
            continue;
        uint32_t address = static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
        std::istringstream bytes(m[2].str());
        for (std::string byte; bytes >> byte && address - base < memory.size(); ++address)
            if (address >= base)
                memory[address - base] = std::stoi(byte, nullptr, 16);
    }
}

// How a run of s51 ends: at a breakpoint on a code address, or after a number of
// instructions (for a program that never gets there, as a device in power-down).
inline std::string UntilAddress(uint32_t stop)
{
    char at[16];
    std::snprintf(at, sizeof at, "0x%04x", stop);
    return std::string("break ") + at + "\nrun\n";
}
inline std::string ForInstructions(unsigned count)
{
    return "step " + std::to_string(count) + "\n";
}

// Runs the program on s51's device (e.g. "8051", "8052", "80C51") from a zeroed memory
// until run says; the first xramSize bytes of external RAM are read back.
inline State RunS51(const Program& program, const std::string& device, const std::string& run, uint32_t iramSize,
                    uint32_t xramSize)
{
    State state;
    testsupport::TempDir dir;
    const std::string commands = "file \"" + program.ihx + "\"\nfill iram 0 0xff 0\nfill xram 0 0xffff 0\n" + run +
                                 "dump /h iram 0 " + std::to_string(iramSize - 1) + " 16\ndump /h sfr 0x80 0xff 16\n" +
                                 "dump /h xram 0 " + std::to_string(xramSize - 1) + " 16\nquit\n";
    const std::string cmds = dir.write("cmds", commands);
    const std::string out = dir.file("out"), serial = dir.file("serial");
    const std::string command = "timeout 60 s51 -t " + device + " -S out='" + serial + "' -C '" + cmds +
                                "' </dev/null >'" + out + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        state.error = "s51 failed: " + testsupport::readFile(out);
        return state;
    }
    const std::string text = testsupport::readFile(out);
    // Each dump follows the echo of its command.
    const std::size_t iram = text.find("\ndump /h iram"), sfr = text.find("\ndump /h sfr"),
                      xram = text.find("\ndump /h xram");
    if (iram == std::string::npos || sfr == std::string::npos || xram == std::string::npos) {
        state.error = "s51's answer could not be read: " + text;
        return state;
    }
    state.iram.assign(iramSize, -1);
    state.sfr.assign(0x80, -1);
    state.xram.assign(xramSize, -1);
    ReadDump(text.substr(iram, sfr - iram), 0, state.iram);
    ReadDump(text.substr(sfr, xram - sfr), 0x80, state.sfr);
    ReadDump(text.substr(xram), 0, state.xram);
    state.serial = testsupport::readFile(serial);
    return state;
}

} // namespace s51ref
