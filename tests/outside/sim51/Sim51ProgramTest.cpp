// A C program built by the real SDCC runs in the stand-in simulator loaded through
// CIdeSimLibrary: its results in RAM, breakpoints, stepping over and out of a call, the
// call stack, a halt from another thread, and (where SDCC's own simulator s51 is
// installed) the same final RAM and registers as s51 reaches on that program.
#include "tests/outside/sim51/S51Reference.h"
#include "tests/ide_debugger/SimTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

using namespace ide;

namespace {

using namespace simtest;
namespace fs = std::filesystem;

std::string hex(uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return text;
}

bool onPath(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The program built once for all tests: its HEX file and its functions' addresses.
struct BuiltProgram {
    std::string hexFile;
    std::map<std::string, uint32_t> functions; // "_main" -> address, from the linker's map
    std::string missingTools; // what the machine lacks to build it
    std::string error;        // why the build failed
};

const BuiltProgram& builtProgram()
{
    static const BuiltProgram program = [] {
        BuiltProgram built;
        if (!onPath("sdcc") || !onPath("packihx")) {
            built.missingTools = "sdcc or packihx is not installed (scripts/setup.sh installs them)";
            return built;
        }
        static testsupport::TempDir dir;
        const std::string source = (testsupport::sourceDir() / "tests/outside/sim51/results.c").string();
        const std::string command = "cd '" + dir.str() + "' && sdcc -mmcs51 '" + source +
                                    "' >sdcc.log 2>&1 && packihx results.ihx >results.hex 2>>sdcc.log";
        if (std::system(command.c_str()) != 0) {
            built.error = "the build failed: " + testsupport::readFile(dir.file("sdcc.log"));
            return built;
        }
        built.hexFile = dir.file("results.hex");
        built.functions = s51ref::CodeSymbols(testsupport::readFile(dir.file("results.map")));
        return built;
    }();
    return program;
}

class Sim51Program : public Sim51Fixture {
protected:
    void SetUp() override
    {
        if (!builtProgram().missingTools.empty())
            GTEST_SKIP() << builtProgram().missingTools;
        ASSERT_EQ(builtProgram().error, "");
        Sim51Fixture::SetUp();
        ASSERT_EQ(sim->LoadHexFile(builtProgram().hexFile.c_str()), 0);
        sim->Reset();
    }
    uint32_t function(const std::string& name)
    {
        const auto& functions = builtProgram().functions;
        const auto found = functions.find(name);
        EXPECT_NE(found, functions.end()) << name;
        return found == functions.end() ? 0 : found->second;
    }
    std::vector<uint8_t> read(int space, uint32_t address, uint32_t length)
    {
        std::vector<uint8_t> bytes(length);
        uint32_t count = 0;
        EXPECT_EQ(sim->ReadMemory(address, bytes.data(), length, &count, space), 0);
        EXPECT_EQ(count, length);
        return bytes;
    }
    std::string callStack()
    {
        char text[4096];
        EXPECT_EQ(sim->GetCallStack(text, sizeof text), 0);
        return text;
    }
    // How far the program's end loop is from the reset: it needs well below this.
    static constexpr int32_t kEnough = 20000;
};

// What the program computes, worked out here the same way.
struct Results {
    std::vector<uint8_t> results;
    uint16_t product, quotient;
    std::vector<uint16_t> squares;
};
Results expectedResults()
{
    const uint8_t table[] = {3, 1, 4, 1, 5, 9, 2, 6};
    Results r;
    for (unsigned i = 0; i < 8; ++i) {
        r.squares.push_back(static_cast<uint16_t>(i * i * 37u));
        uint8_t s = 0;
        for (unsigned j = 0; j <= i; ++j)
            s = static_cast<uint8_t>(s + table[j]);
        r.results.push_back(static_cast<uint8_t>(s ^ (i << 4)));
    }
    r.product = static_cast<uint16_t>(r.squares[7] + r.squares[3]);
    r.quotient = static_cast<uint16_t>(r.product / 7u + r.product % 7u);
    return r;
}

TEST_F(Sim51Program, RunsToItsResults)
{
    ASSERT_EQ(sim->Execute(kEnough), 0);
    const Results want = expectedResults();
    EXPECT_EQ(read(kData, 0x30, 8), want.results);
    EXPECT_EQ(read(kData, 0x38, 4), (std::vector<uint8_t>{uint8_t(want.product), uint8_t(want.product >> 8),
                                                          uint8_t(want.quotient), uint8_t(want.quotient >> 8)}));
    EXPECT_EQ(read(kData, 0x3C, 1), std::vector<uint8_t>{0x5A});
    const auto squares = read(kXdata, 0x0100, 16);
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ(squares[2 * i] | squares[2 * i + 1] << 8, want.squares[i]) << i;
    // It ends in its endless loop, a jump to itself.
    EXPECT_EQ(read(kCode, pc(), 2), (std::vector<uint8_t>{0x80, 0xFE}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Sim51Program, BreakpointsStopTheRunAndCanBeCleared)
{
    int atSum = 0, atMain = 0;
    ASSERT_EQ(sim->SetBreakpoint(function("_sum"), &atSum), 0);
    ASSERT_EQ(sim->SetBreakpoint(function("_main"), &atMain), 0);
    EXPECT_NE(atSum, atMain);
    ASSERT_EQ(sim->Execute(-1), 0);
    EXPECT_EQ(pc(), function("_main"));
    ASSERT_EQ(sim->Execute(-1), 0); // leaves the breakpoint it stands on
    EXPECT_EQ(pc(), function("_sum"));
    EXPECT_EQ(callStack().substr(0, 7), hex(function("_sum")) + " ");
    sim->ClearBreakpoint(atSum);
    ASSERT_EQ(sim->Execute(kEnough), 0);
    EXPECT_EQ(read(kData, 0x3C, 1), std::vector<uint8_t>{0x5A});
    sim->Reset();
    sim->ClearAllBreakpoints();
    ASSERT_EQ(sim->Execute(kEnough), 0);
    EXPECT_EQ(read(kData, 0x3C, 1), std::vector<uint8_t>{0x5A});
}

TEST_F(Sim51Program, CallStackStepOverAndStepOut)
{
    ASSERT_EQ(sim->ExecuteToPC(function("_sum"), -1, 0, 0, 0), 0);
    ASSERT_EQ(pc(), function("_sum"));
    // Inside sum, called from main (which the start-up code jumps to). Without a map every
    // function is named by its address.
    std::istringstream frames(callStack());
    std::vector<std::string> lines;
    for (std::string line; std::getline(frames, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << callStack();
    EXPECT_EQ(lines[0], hex(function("_sum")) + " " + hex(function("_sum")));

    ASSERT_EQ(sim->StepOut(0), 0);
    const uint32_t back = pc();
    EXPECT_GT(back, function("_main"));
    // The instruction before the return address is the call of sum.
    EXPECT_EQ(read(kCode, back - 3, 3),
              (std::vector<uint8_t>{0x12, uint8_t(function("_sum") >> 8), uint8_t(function("_sum"))}));
    EXPECT_EQ(callStack(), hex(back) + " " + hex(back) + "\n");

    // The next call of sum is passed over whole.
    ASSERT_EQ(sim->ExecuteToPC(back - 3, -1, 0, 0, 0), 0);
    const uint32_t sp = sim->GetRegister("SP");
    ASSERT_EQ(sim->StepOver(0), 0);
    EXPECT_EQ(pc(), back);
    EXPECT_EQ(sim->GetRegister("SP"), sp);
    // Stepping over an ordinary instruction is one step.
    const uint32_t before = pc();
    ASSERT_EQ(sim->StepOver(1), 0);
    EXPECT_NE(pc(), before);
}

TEST_F(Sim51Program, HaltFromAnotherThreadStopsAnEndlessRun)
{
    ASSERT_EQ(sim->Execute(kEnough), 0); // into its endless loop
    const uint32_t loop = pc();
    // A halt that comes before the run has begun halts nothing: it is asked again until the
    // run has ended, however late the run begins.
    std::atomic<bool> ended{false};
    std::thread halter([&] {
        while (!ended) {
            sim->Halt();
            std::this_thread::yield();
        }
    });
    EXPECT_EQ(sim->Execute(-1), 0);
    ended = true;
    halter.join();
    EXPECT_EQ(pc(), loop);
    EXPECT_EQ(read(kData, 0x3C, 1), std::vector<uint8_t>{0x5A});
    EXPECT_EQ(sim->EndSession(), 0);
}

TEST_F(Sim51Program, RunLimitCountsInstructions)
{
    ASSERT_EQ(sim->Execute(1), 0);
    EXPECT_EQ(pc(), 0x0006u); // the reset vector's jump to the start-up code
    ASSERT_EQ(sim->ExecuteToPC(0xFFFF, 3, 0, 0, 0), 0);
    EXPECT_NE(pc(), 0xFFFFu);
}

// s51: the final internal RAM and registers of the same program. Its 8051 has the 128 bytes
// of internal RAM of the original part.
constexpr int kS51Iram = 0x80;
struct S51State {
    std::vector<int> iram = std::vector<int>(kS51Iram, -1);
    std::map<std::string, uint32_t> regs;
};

S51State runS51(const std::string& hexFile, int steps)
{
    testsupport::TempDir dir;
    const std::string commands = dir.write("commands", "step " + std::to_string(steps) +
                                                           "\ndump iram 0 0x7f\ninfo registers\nquit\n");
    const std::string out = dir.file("out");
    const std::string command =
        "s51 -t 8051 -b '" + hexFile + "' <'" + commands + "' >'" + out + "' 2>&1";
    S51State state;
    if (std::system(command.c_str()) != 0)
        return state;
    std::istringstream text(testsupport::readFile(out));
    std::vector<std::pair<int, std::vector<std::string>>> dumpLines;
    const std::regex dumpLine(R"(^0x([0-9a-f]{2})\s+((?:[0-9a-f]{2} )*[0-9a-f]{2}))");
    const std::regex value(R"((?:^| )(ACC|B|PSW|DPTR)= 0x([0-9a-f]+))"); // not "@DPTR="
    const std::regex sp(R"(^SP 0x([0-9a-f]{2}))");
    const std::regex pcLine(R"(^0x([0-9a-f]{4}) )");
    bool rowNext = false;
    for (std::string line; std::getline(text, line);) {
        std::smatch m;
        if (rowNext) {
            std::istringstream row(line);
            for (int i = 0; i < 8; ++i) {
                std::string byte;
                row >> byte;
                state.regs["R" + std::to_string(i)] = static_cast<uint32_t>(std::stoul(byte, nullptr, 16));
            }
            rowNext = false;
            continue;
        }
        if (line.find("R0 R1 R2 R3 R4 R5 R6 R7") != std::string::npos) {
            rowNext = true;
            continue;
        }
        if (std::regex_search(line, m, dumpLine) && line.size() > 5 && line[4] == ' ') {
            std::istringstream bytes(m[2].str());
            std::vector<std::string> tokens;
            for (std::string t; bytes >> t;)
                tokens.push_back(t);
            dumpLines.emplace_back(std::stoi(m[1], nullptr, 16), tokens);
            continue;
        }
        for (auto it = std::sregex_iterator(line.begin(), line.end(), value); it != std::sregex_iterator(); ++it)
            state.regs[(*it)[1] == "ACC" ? "A" : (*it)[1].str()] = static_cast<uint32_t>(std::stoul((*it)[2], nullptr, 16));
        if (std::regex_search(line, m, sp))
            state.regs["SP"] = static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
        else if (std::regex_search(line, m, pcLine))
            state.regs["PC"] = static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
    }
    // A dump line holds the bytes up to the next line's address; its text column follows them.
    for (std::size_t i = 0; i < dumpLines.size(); ++i) {
        const int start = dumpLines[i].first;
        const int next = i + 1 < dumpLines.size() ? dumpLines[i + 1].first : kS51Iram;
        for (int a = start; a < next && a - start < static_cast<int>(dumpLines[i].second.size()); ++a)
            state.iram[a] = std::stoi(dumpLines[i].second[a - start], nullptr, 16);
    }
    return state;
}

TEST_F(Sim51Program, EndsInTheStateS51Reaches)
{
    if (!onPath("s51"))
        GTEST_SKIP() << "s51 (Debian package sdcc-ucsim) is not installed";
    const S51State reference = runS51(builtProgram().hexFile, kEnough);
    ASSERT_EQ(reference.regs.size(), 14u) << "s51's answer could not be read";
    ASSERT_EQ(sim->Execute(kEnough), 0);
    const auto iram = read(kData, 0, kS51Iram);
    for (int a = 0; a < kS51Iram; ++a) {
        ASSERT_NE(reference.iram[a], -1) << "s51 dumped no byte at " << a;
        EXPECT_EQ(iram[a], reference.iram[a]) << "internal RAM at 0x" << std::hex << a;
    }
    for (const auto& [name, value] : reference.regs)
        EXPECT_EQ(sim->GetRegister(name.c_str()), value) << name;
}

} // namespace
