// The debug session's Go against the simulator alone: blinky, built by SDCC, runs from one
// stop at its main loop's first line to the next (one blink, about 600,000 instructions),
// twenty times, by Go of a debug session (its worker, the hand-over and the done message
// included) and by Execute on a simulator of its own. Prints the medians and their ratio;
// both run below normal priority, as the session's worker does.
#include "BenchTiming.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/CreateDebugSession.h"
#include "ide/debugger/IDebugDocuments.h"
#include "ide/debugger/IDebugPluginBridge.h"
#include "ide/debugger/IDebugSessionHost.h"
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
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 20;

class Documents : public IDebugDocuments {
public:
    std::vector<BreakpointDocument> GetBreakpointDocuments() override { return breakpoints; }
    std::string GetActiveSourcePath() override { return active; }
    bool IsOpen(const std::string&) override { return true; }
    bool OpenDocument(const std::string&, bool) override { return true; }
    bool ReloadIfChanged(const std::string&) override { return true; }
    void SetExecutionLine(const std::string&, int) override {}
    void ClearExecutionLine(const std::string&) override {}
    void SetBreakpointLine(const std::string&, int, bool) override {}
    std::vector<BreakpointDocument> breakpoints;
    std::string active;
};

class Host : public IDebugSessionHost, public IDebugWindows {
public:
    void AppendDebugText(const std::string&) override {}
    void ShowDebugPane() override {}
    bool RunBuildCommand() override { return false; }
    void PushDirectory(const std::string&) override {}
    void PopDirectory() override {}
    COptions& GetOptions() override { return options; }
    IDebugDocuments& GetDocuments() override { return documents; }
    IDebugWindows& GetWindows() override { return *this; }
    void SetWaitCursor(bool) override {}
    std::unique_ptr<IDebugPluginBridge> CreatePluginBridge(IdeSimInterface&) override { return nullptr; }
    COptions options;
    Documents documents;
};

} // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / "tessaly-debug-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"blinky.c", "delay.c", "delay.h", "led.asm"})
        fs::copy_file(fs::path(TESSALY_KIT_DIR) / "examples/blinky" / name, dir / name);
    const std::string build = "cd '" + dir.string() + "' && sdcc -mmcs51 --debug -c blinky.c -o blinky.rel"
        + " && sdcc -mmcs51 --debug -c delay.c -o delay.rel && sdas8051 -plosgff led.rel led.asm"
        + " && sdcc -mmcs51 --debug blinky.rel delay.rel led.rel -o blinky.tmp"
        + " && sdobjcopy -I ihex -O ihex blinky.tmp blinky.hex";
    if (std::system(build.c_str()) != 0) {
        std::fprintf(stderr, "blinky could not be built (SDCC missing?)\n");
        return 1;
    }

    Host host;
    DebuggerOptions simulator;
    simulator.name = "Tessaly 8051 Simulator";
    simulator.debuggerLib = std::string(TESSALY_PROGRAM_DIR) + "/libsim51.so";
    simulator.isSimulator = 1;
    host.options.debuggers = {simulator};
    host.options.debugMaps = {{"SDCC 8051", "", std::string(TESSALY_PROGRAM_DIR) + "/libsdccmap.so", "SDCC"}};
    CProject project;
    project.settings.projectName = "blinky";
    project.projectFolder = dir.string() + "/";
    project.settings.outputFile = "blinky.hex";
    project.settings.debugMapSupport = "SDCC 8051";
    project.settings.debugger = simulator.name;
    const std::string blinky = (dir / "blinky.c").string();
    host.documents.active = blinky;
    host.documents.breakpoints = {{blinky, {9}}};

    platform::MessageQueue::current(); // the done messages have somewhere to go
    std::unique_ptr<CIdeDebug> session;
    if (CreateDebugSession(host, project, session) != 0 || session->Start(true) != 0) {
        std::fprintf(stderr, "no debug session\n");
        return 1;
    }
    auto waitIdle = [&] {
        while (session->IsBusy())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        platform::MessageQueue::current().processPending();
    };
    waitIdle();

    uint32_t address = 0;
    int line = 9;
    session->GetMap().FindCodeLine(blinky, line, address);

    // The simulator alone: one of its own, the same program and breakpoint, on a thread of
    // the worker's priority, so that a busy machine weighs on both alike.
    CIdeSimLibrary library(simulator.name, simulator.debuggerLib);
    library.Load();
    IdeSimInterface* alone = library.CreateSimulator(new IdeSimDebugMessageCallback([](const std::string&) {}),
                                                     new IdeSimDebugSymbolLookup(&session->GetMap()),
                                                     new IdeSimDebugDataPort, "8051", session->GetMap().memory);
    if (!alone || alone->LoadHexFile((dir / "blinky.hex").string().c_str()) != 0) {
        std::fprintf(stderr, "no simulator\n");
        return 1;
    }
    // As the session sets it up from blinky's project: nothing but the core simulated.
    alone->Reset();
    alone->SimulateTimers(0);
    alone->SimulateInterrupts(0);
    alone->SimulateSerialPort(0);
    int id = -1;
    alone->SetBreakpoint(address, &id);
    alone->Execute(-1); // to the first stop, as the session's start did
    // Taken in turns, five times each, so that the machine's load of the moment weighs on
    // both; the medians are compared.
    std::vector<double> sessionRuns, aloneRuns;
    for (int repeat = 0; repeat < 5; ++repeat) {
        sessionRuns.push_back(bench::Seconds([&] {
            for (int i = 0; i < kRuns; ++i) {
                session->Go();
                waitIdle();
            }
        }));
        platform::Thread runner([&] {
            aloneRuns.push_back(bench::Seconds([&] {
                for (int i = 0; i < kRuns; ++i)
                    alone->Execute(-1);
            }));
        }, platform::ThreadPriority::BelowNormal);
        runner.join();
    }
    session->Stop();
    alone->Delete(1);
    const double sessionSeconds = bench::Median(sessionRuns);
    const double aloneSeconds = bench::Median(aloneRuns);
    std::printf("%d runs main loop to main loop (median of 5): simulator alone %.3f s, session Go %.3f s, ratio %.3f\n", kRuns,
                aloneSeconds, sessionSeconds, sessionSeconds / aloneSeconds);
    session.reset();
    fs::remove_all(dir);
    return 0;
}
