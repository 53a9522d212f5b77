// The debug session against the simulator alone, on programs built by SDCC with --debug and
// mapped by the kit's map writer:
// - Go: blinky runs from one stop at its main loop's first line to the next (one blink, about
//   600,000 instructions), twenty times, by Go of a debug session (its worker, the hand-over
//   and the done message included) and by Execute on a simulator of its own; the medians and
//   their ratio.
// - A loop run to a breakpoint with 1, 100 and 1,000 line breakpoints set (the others on
//   lines the loop never reaches, as source-level stepping sets one on every line start):
//   simulated machine cycles per host second of the simulator alone, of the session's Go and
//   of s51 on the same program and breakpoints; medians of five runs.
// - Step Over on a source line that calls a function running about 100,000 instructions: the
//   time from the command to the session standing idle on the next line; the median.
// The simulator alone runs below normal priority, as the session's worker does.
#include "BenchSessionHost.h"
#include "BenchTiming.h"
#include "S51Reference.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/CIdeSimLibrary.h"
#include "ide/debugger/CreateDebugSession.h"
#include "ide/debugger/IDebugWindows.h"
#include "ide/debugger/IdeSimDebugDataPort.h"
#include "ide/debugger/IdeSimDebugMessageCallback.h"
#include "ide/debugger/IdeSimDebugSymbolLookup.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "platform/Messages.h"
#include "platform/Thread.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace ide;

namespace fs = std::filesystem;

namespace {

constexpr int kGoRuns = 20;
constexpr int kStepOverRuns = 11;
// Runs of the loop for each number of breakpoints, after one that warms up and is not counted.
constexpr int kLoopRuns = 5;

using Host = BenchSessionHost;

// A program of C sources built into <name>.hex in the folder as the kit's SDCC toolkit
// builds it (each source compiled with --debug, linked, converted); false when a tool failed.
bool BuildProgram(const fs::path& dir, const std::string& name, const std::vector<std::string>& sources,
                  const std::vector<std::string>& assemblerSources = {})
{
    std::string command = "cd '" + dir.string() + "'";
    std::string objects;
    for (const std::string& source : sources) {
        const std::string base = fs::path(source).stem().string();
        command += " && sdcc -mmcs51 --debug -c " + source + " -o " + base + ".rel";
        objects += " " + base + ".rel";
    }
    for (const std::string& source : assemblerSources) {
        const std::string base = fs::path(source).stem().string();
        command += " && sdas8051 -plosgff " + base + ".rel " + source;
        objects += " " + base + ".rel";
    }
    command += " && sdcc -mmcs51 --debug" + objects + " -o " + name + ".tmp && sdobjcopy -I ihex -O ihex " + name +
               ".tmp " + name + ".hex >build.log 2>&1";
    return std::system(command.c_str()) == 0;
}

// A session on a program of the folder, its breakpoints on lines of one source file.
class Session {
public:
    Session(const fs::path& dir, const std::string& name, const std::string& source, std::vector<int> lines)
    {
        project.settings.projectName = name;
        project.projectFolder = dir.string() + "/";
        project.settings.outputFile = name + ".hex";
        project.settings.debugMapSupport = "SDCC 8051";
        project.settings.debugger = host.simulator.name;
        host.documents.active = source;
        host.documents.breakpoints = {{source, std::move(lines)}};
        platform::MessageQueue::current(); // the done messages have somewhere to go
        if (CreateDebugSession(host, project, session) != 0)
            session.reset();
    }
    ~Session()
    {
        if (session)
            session->Stop();
    }
    // Waits until the worker is idle and its done message is handled.
    void WaitIdle()
    {
        while (session->IsBusy())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        platform::MessageQueue::current().processPending();
    }
    uint32_t LineAddress(const std::string& source, int line) const
    {
        uint32_t address = CIdeDebugMap::kNoAddress;
        session->GetMap().FindCodeLine(source, line, address);
        return address;
    }
    int CurrentLine() const
    {
        uint32_t pc = 0;
        int file = 0, line = 0;
        if (session->GetSimulator()->GetPC(&pc) != 0 || !session->GetMap().FindSourceLocation(pc, file, line))
            return 0;
        return line;
    }
    double Cycles() const { return MachineCycles(*session->GetSimulator()); }
    static double MachineCycles(IdeSimInterface& sim)
    {
        spec_feature cycles{};
        sim.GetSpecialFeature(3, &cycles); // machine cycles since reset
        return static_cast<double>(static_cast<uint32_t>(cycles.value));
    }

    Host host;
    CProject project;
    std::unique_ptr<CIdeDebug> session;
};

// A simulator of its own on the session's program and map, set up as the session sets it up
// for a project that simulates nothing but the core.
class AloneSimulator {
public:
    AloneSimulator(const Session& with, const fs::path& hexFile)
        : library(with.host.simulator.name, with.host.simulator.debuggerLib)
    {
        library.Load();
        sim = library.CreateSimulator(new IdeSimDebugMessageCallback([](const std::string&) {}),
                                      new IdeSimDebugSymbolLookup(&with.session->GetMap()), new IdeSimDebugDataPort,
                                      "8051", with.session->GetMap().memory);
        if (sim && sim->LoadHexFile(hexFile.string().c_str()) != 0) {
            sim->Delete(1);
            sim = nullptr;
        }
        if (!sim)
            return;
        sim->Reset();
        sim->SimulateTimers(0);
        sim->SimulateInterrupts(0);
        sim->SimulateSerialPort(0);
    }
    ~AloneSimulator()
    {
        if (sim)
            sim->Delete(1);
    }
    // The seconds of a call on a thread of the session's worker's priority.
    static double TimedBelowNormal(const std::function<void()>& call)
    {
        double seconds = 0;
        platform::Thread runner([&] { seconds = bench::Seconds(call); }, platform::ThreadPriority::BelowNormal);
        runner.join();
        return seconds;
    }

    CIdeSimLibrary library;
    IdeSimInterface* sim = nullptr;
};

int GoOnBlinky(const fs::path& dir)
{
    for (const char* name : {"blinky.c", "delay.c", "delay.h", "led.asm"})
        fs::copy_file(fs::path(TESSALY_KIT_DIR) / "examples/blinky" / name, dir / name);
    if (!BuildProgram(dir, "blinky", {"blinky.c", "delay.c"}, {"led.asm"}))
        bench::Fail("blinky could not be built (SDCC missing?)");
    const std::string blinky = (dir / "blinky.c").string();
    Session s(dir, "blinky", blinky, {9});
    if (!s.session || s.session->Start(true) != 0)
        bench::Fail("no debug session");
    s.WaitIdle();
    AloneSimulator alone(s, dir / "blinky.hex");
    if (!alone.sim)
        bench::Fail("no simulator");
    int id = -1;
    alone.sim->SetBreakpoint(s.LineAddress(blinky, 9), &id);
    alone.sim->Execute(-1); // to the first stop, as the session's start did
    // Taken in turns, five times each, so that the machine's load of the moment weighs on
    // both; the medians are compared.
    std::vector<double> sessionRuns, aloneRuns;
    for (int repeat = 0; repeat < 5; ++repeat) {
        sessionRuns.push_back(bench::Seconds([&] {
            for (int i = 0; i < kGoRuns; ++i) {
                s.session->Go();
                s.WaitIdle();
            }
        }));
        aloneRuns.push_back(AloneSimulator::TimedBelowNormal([&] {
            for (int i = 0; i < kGoRuns; ++i)
                alone.sim->Execute(-1);
        }));
    }
    const double sessionSeconds = bench::Median(sessionRuns);
    const double aloneSeconds = bench::Median(aloneRuns);
    std::printf("blinky, %d runs main loop to main loop (median of 5): simulator alone %.3f s, session Go %.3f s, "
                "ratio %.3f\n",
                kGoRuns, aloneSeconds, sessionSeconds, sessionSeconds / aloneSeconds);
    return 0;
}

constexpr int kNeverLines = 999;

int LoopToBreakpoint(const fs::path& dir)
{
    const std::string loop = (dir / "loop.c").string();
    std::ofstream(loop) << bench::LoopSource(kNeverLines);
    if (!BuildProgram(dir, "loop", {"loop.c"}))
        bench::Fail("the loop could not be built (SDCC missing?)");
    std::printf("\nloop to a breakpoint, machine cycles per host second (median of %d)\n", kLoopRuns);
    std::printf("%12s %16s %16s %16s %10s %10s\n", "breakpoints", "alone", "session Go", "s51", "alone/s51",
                "Go/alone");
    for (int count : {1, 100, 1000}) {
        std::vector<int> lines = {bench::kLoopStopLine};
        for (int n = 0; n + 1 < count; ++n)
            lines.push_back(bench::kLoopFirstNeverLine + n);
        std::vector<double> aloneRates, sessionRates, s51Rates;
        std::vector<uint32_t> addresses;
        for (int run = 0; run <= kLoopRuns; ++run) {
            Session s(dir, "loop", loop, lines);
            if (!s.session || s.session->Start(false) != 0)
                bench::Fail("no debug session");
            s.WaitIdle();
            addresses.clear();
            for (int line : lines)
                addresses.push_back(s.LineAddress(loop, line));

            // The session: Go from main to stop().
            const double before = s.Cycles();
            const double seconds = bench::Seconds([&] {
                s.session->Go();
                s.WaitIdle();
            });
            if (s.CurrentLine() != bench::kLoopStopLine)
                bench::Fail("the session stopped on line %d, not at stop()", s.CurrentLine());
            if (run > 0)
                sessionRates.push_back((s.Cycles() - before) / seconds);

            // The simulator alone: from reset to stop().
            AloneSimulator alone(s, dir / "loop.hex");
            if (!alone.sim)
                bench::Fail("no simulator");
            int id = -1;
            for (uint32_t address : addresses)
                alone.sim->SetBreakpoint(address, &id);
            const double aloneSeconds = AloneSimulator::TimedBelowNormal([&] { alone.sim->Execute(-1); });
            uint32_t pc = 0;
            if (alone.sim->GetPC(&pc) != 0 || pc != addresses.front())
                bench::Fail("the simulator stopped at 0x%04X, not at stop()", pc);
            if (run > 0)
                aloneRates.push_back(Session::MachineCycles(*alone.sim) / aloneSeconds);
        }
        for (int run = 0; run < kLoopRuns; ++run)
            s51Rates.push_back(bench::RunS51(dir, (dir / "loop.hex").string(), addresses).Rate());
        const double alone = bench::Median(aloneRates), session = bench::Median(sessionRates),
                     s51 = bench::Median(s51Rates);
        std::printf("%12d %16.0f %16.0f %16.0f %9.1fx %10.3f\n", count, alone, session, s51, s51 > 0 ? alone / s51 : 0,
                    alone > 0 ? session / alone : 0);
    }
    return 0;
}

// main() calls work() on line 10, whose loop runs about 100,000 instructions; Step Over
// there stops on line 11.
constexpr int kCallLine = 10;
constexpr int kNextLine = 11;
const char* const kStepOverSource = "volatile unsigned char sink;\n"
                                    "void work(void)\n"
                                    "{\n"
                                    "    unsigned int k;\n"
                                    "    for (k = 0; k < 9100; k++)\n"
                                    "        sink++;\n"
                                    "}\n"
                                    "void main(void)\n"
                                    "{\n"
                                    "    work();\n"
                                    "    sink = 0;\n"
                                    "    for (;;) ;\n"
                                    "}\n";

int StepOverACall(const fs::path& dir)
{
    const std::string source = (dir / "call.c").string();
    std::ofstream(source) << kStepOverSource;
    if (!BuildProgram(dir, "call", {"call.c"}))
        bench::Fail("the call program could not be built (SDCC missing?)");
    std::vector<double> runs;
    long instructions = 0;
    for (int run = 0; run < kStepOverRuns; ++run) {
        Session s(dir, "call", source, {kCallLine});
        if (!s.session || s.session->Start(true) != 0)
            bench::Fail("no debug session");
        s.WaitIdle();
        if (s.CurrentLine() != kCallLine)
            bench::Fail("the session did not stop on the call's line");
        if (run == 0) {
            // How much the line runs, counted on a simulator of its own.
            AloneSimulator alone(s, dir / "call.hex");
            const uint32_t from = s.LineAddress(source, kCallLine), to = s.LineAddress(source, kNextLine);
            alone.sim->ExecuteToPC(from, -1, 0, 0, 0);
            uint32_t pc = from;
            while (pc != to && alone.sim->StepInstruction() == 0 && alone.sim->GetPC(&pc) == 0)
                ++instructions;
        }
        runs.push_back(bench::Seconds([&] {
            s.session->StepOver();
            s.WaitIdle();
        }));
        if (s.CurrentLine() != kNextLine)
            bench::Fail("Step Over stopped on line %d, not on line %d", s.CurrentLine(), kNextLine);
    }
    std::printf("\nStep Over a line whose call runs %ld instructions (median of %d): %.2f ms\n", instructions,
                kStepOverRuns, bench::Median(runs) * 1000);
    return 0;
}

} // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / "tessaly-debug-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int result = GoOnBlinky(dir) || LoopToBreakpoint(dir) || StepOverACall(dir) ? 1 : 0;
    fs::remove_all(dir);
    return result;
}
