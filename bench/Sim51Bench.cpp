// Simulated machine cycles per host second on an SDCC-built loop run to a breakpoint, with
// 1, 100 and 1,000 breakpoints set (the others on code the loop never reaches, as a
// line-stepping session sets one on every line start), for each runner against SDCC's
// simulator s51 on the same program (its own "Host usage" figure for the run). A runner is
// one row of the table: add one to measure another way of running the program. Every run
// must stop at the breakpoint after as many machine cycles as s51's run took, or the
// benchmark fails before it prints a rate.
#include "bench/BenchTiming.h"
#include "bench/S51Reference.h"
#include "contracts/IdeSimInterfaces.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Program {
    std::string ihx;
    uint32_t stop = 0;
};

using bench::Measure;

// The addresses of the extra breakpoints: past the program, never reached.
uint32_t ExtraBreakpoint(int n)
{
    return 0x4000 + static_cast<uint32_t>(n);
}

bool Build(const fs::path& folder, Program& program)
{
    fs::create_directories(folder);
    std::ofstream(folder / "loop.c") << bench::LoopSource(0);
    const std::string command = "cd '" + folder.string() + "' && sdcc -mmcs51 loop.c >sdcc.log 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    program.ihx = (folder / "loop.ihx").string();
    const int64_t stop = bench::MapAddress(folder / "loop.map", "stop");
    if (stop < 0)
        return false;
    program.stop = static_cast<uint32_t>(stop);
    return true;
}

Measure RunS51(const fs::path& folder, const Program& program, int breakpoints)
{
    std::vector<uint32_t> addresses = {program.stop};
    for (int n = 1; n < breakpoints; ++n)
        addresses.push_back(ExtraBreakpoint(n));
    return bench::RunS51(folder, program.ihx, addresses);
}

// The kit's simulator library alone: load, set the breakpoints, Execute to the stop.
Measure RunSimulator(const Program& program, int breakpoints)
{
    Measure measure;
    void* library = dlopen(TESSALY_SIM51_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto* factoryFunction =
        library ? reinterpret_cast<GetSimFactoryInterfaceFunction*>(dlsym(library, "GetSimFactoryInterface")) : nullptr;
    IdeSimInterface* sim =
        factoryFunction ? factoryFunction()->CreateSimulator(nullptr, nullptr, nullptr, "8052", "") : nullptr;
    if (sim && sim->LoadHexFile(program.ihx.c_str()) == 0) {
        int id = 0;
        sim->SetBreakpoint(program.stop, &id);
        for (int n = 1; n < breakpoints; ++n)
            sim->SetBreakpoint(ExtraBreakpoint(n), &id);
        measure.seconds = bench::Seconds([&] { sim->Execute(-1); });
        spec_feature cycles{};
        sim->GetSpecialFeature(3, &cycles); // machine cycles since reset
        measure.cycles = static_cast<double>(static_cast<uint32_t>(cycles.value));
        uint32_t pc = 0;
        if (sim->GetPC(&pc) != 0 || pc != program.stop)
            bench::Fail("the simulator stopped at 0x%04X, not at the breakpoint", pc);
    } else {
        bench::Fail("the simulator library %s did not load the loop", TESSALY_SIM51_LIBRARY);
    }
    if (sim)
        sim->Delete(1);
    if (library)
        dlclose(library);
    return measure;
}

struct Runner {
    const char* name;
    std::function<Measure(const Program&, int breakpoints)> run;
};

} // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / "tessaly-sim51-bench";
    Program program;
    if (!Build(folder, program))
        bench::Fail("the loop could not be built with SDCC in %s", folder.c_str());
    const std::vector<Runner> runners = {{"simulator alone", RunSimulator}};
    struct Row {
        const char* runner;
        int breakpoints;
        double rate, s51;
    };
    std::vector<Row> rows;
    for (int breakpoints : {1, 100, 1000}) {
        std::vector<double> s51Rates;
        double s51Cycles = 0;
        for (int i = 0; i < 3; ++i) {
            const Measure s51 = RunS51(folder, program, breakpoints);
            s51Cycles = s51.cycles;
            s51Rates.push_back(s51.Rate());
        }
        for (const Runner& runner : runners) {
            std::vector<double> rates;
            for (int i = 0; i < 3; ++i) {
                const Measure run = runner.run(program, breakpoints);
                if (run.cycles != s51Cycles)
                    bench::Fail("%s took %.0f machine cycles to the breakpoint, s51 %.0f", runner.name, run.cycles,
                                s51Cycles);
                rates.push_back(run.Rate());
            }
            rows.push_back({runner.name, breakpoints, bench::Median(rates), bench::Median(s51Rates)});
        }
    }
    std::printf("%-18s %12s %16s %16s %10s\n", "runner", "breakpoints", "cycles/s", "s51 cycles/s", "x s51");
    for (const Row& row : rows)
        std::printf("%-18s %12d %16.0f %16.0f %9.1fx\n", row.runner, row.breakpoints, row.rate, row.s51,
                    row.s51 > 0 ? row.rate / row.s51 : 0);
    fs::remove_all(folder);
    return 0;
}
