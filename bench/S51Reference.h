// SDCC's simulator s51 (Debian's sdcc-ucsim) as the benchmarks' reference: a program run to
// a breakpoint, with more breakpoints set that it never reaches, gives the machine cycles it
// simulated and its own "Host usage" seconds for the run. And the loop the simulator
// benchmarks run on it and on the kit's simulator.
#pragma once

#include "bench/BenchTiming.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

// One measured run: machine cycles simulated and host seconds taken.
struct Measure {
    double cycles = 0, seconds = 0;
    double Rate() const { return seconds > 0 ? cycles / seconds : 0; }
};

// The loop of 400,000 rounds, then stop() on line 3, whose endless loop is where the run
// ends; the lines of never() (neverLines of them from line 6 on, one statement each) are
// only there to carry breakpoints that the run never reaches.
inline constexpr int kLoopStopLine = 3;
inline constexpr int kLoopFirstNeverLine = 6;

inline std::string LoopSource(int neverLines)
{
    std::string text = "volatile unsigned char sink;\n"
                       "unsigned int i, j;\n"
                       "void stop(void) { for (;;) ; }\n"
                       "void never(void)\n"
                       "{\n";
    for (int n = 0; n < neverLines; ++n)
        text += "    sink = " + std::to_string(n & 0xFF) + ";\n";
    text += "}\n"
            "void main(void)\n"
            "{\n"
            "    for (j = 0; j < 400; j++)\n"
            "        for (i = 0; i < 1000; i++)\n"
            "            sink += (unsigned char)(i ^ j);\n"
            "    stop();\n"
            "    never();\n"
            "}\n";
    return text;
}

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The address of a function in the linker's map file (<name>.map of sdcc), or -1.
inline int64_t MapAddress(const std::filesystem::path& map, const std::string& function)
{
    std::smatch m;
    const std::string text = ReadAll(map);
    if (!std::regex_search(text, m, std::regex(R"(C:\s+([0-9A-Fa-f]{8})\s+_)" + function + R"(\s)")))
        return -1;
    return static_cast<int64_t>(std::stoul(m[1], nullptr, 16));
}

// s51 as an 8052 runs the Intel HEX file from reset with a breakpoint at each address (the
// first is where it stops) and quits; files of the run are kept in the folder. A run that
// does not end with both figures ends the benchmark.
inline Measure RunS51(const std::filesystem::path& folder, const std::string& hexFile,
                      const std::vector<uint32_t>& breakpoints)
{
    std::string commands = "file \"" + hexFile + "\"\n";
    for (uint32_t address : breakpoints) {
        char line[64];
        std::snprintf(line, sizeof line, "break 0x%04x\n", address);
        commands += line;
    }
    commands += "run\nquit\n";
    std::ofstream(folder / "s51.cmd") << commands;
    const std::string command = "s51 -t 8052 -C '" + (folder / "s51.cmd").string() + "' </dev/null >'" +
                                (folder / "s51.out").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        Fail("s51 did not run: %s", command.c_str());
    const std::string out = ReadAll(folder / "s51.out");
    std::smatch ticks, usage;
    if (!std::regex_search(out, ticks, std::regex(R"(Simulated (\d+) ticks)")) ||
        !std::regex_search(out, usage, std::regex(R"(Host usage: ([0-9.]+) sec)")))
        Fail("s51's output has no ticks and host usage: %s", out.c_str());
    Measure measure;
    measure.cycles = std::stod(ticks[1]) / 12; // twelve oscillator periods a machine cycle
    measure.seconds = std::stod(usage[1]);
    return measure;
}

} // namespace bench
