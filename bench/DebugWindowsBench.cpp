// The debugger windows' refresh after a step: blinky, built by SDCC, stepped line by line
// in a debug session on the kit's simulator, and after every step the session's refresh of
// the windows (the memory window's copies of every space, 64 KB of XDATA shown, the
// registers list, the variables window with 2,000 globals of a source added to blinky and
// its 10,000-element array expanded, and the special features), each window timed on its
// own and all together, painting included.
// Prints the medians and the slowest step against the goal of 16 ms for all the windows,
// which keeps stepping with F10 held down smooth, and against the reference measured in the
// same run: the same widgets painted with nothing refreshed, what painting alone costs on
// this machine at this moment.
#include "BenchSessionHost.h"
#include "BenchTiming.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/CreateDebugSession.h"
#include "ide/debugger/IDebugWindows.h"
#include "ide/debugger/ui/CIdeHexEdit.h"
#include "ide/debugger/ui/CDebugVarsBar.h"
#include "ide/debugger/ui/CMemoryBar.h"
#include "ide/debugger/ui/CRegListCtrl.h"
#include "ide/debugger/ui/CSpecFeaturesGrid.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QSplitter>

#include <algorithm>
#include <chrono>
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

constexpr int kSteps = 300;
constexpr double kGoalMs = 16.0;

// The session's host with the four windows the benchmark shows.
class Host : public BenchSessionHost {
public:
    IDebugMemoryWindow* Memory() override { return memory; }
    IDebugRegisterWindow* Registers() override { return registers; }
    IDebugVariablesWindow* Variables() override { return variables; }
    IDebugSpecialFeaturesWindow* SpecialFeatures() override { return features; }
    CMemoryBar* memory = nullptr;
    CRegListCtrl* registers = nullptr;
    CDebugVarsBar* variables = nullptr;
    CSpecFeaturesGrid* features = nullptr;
};

constexpr int kGlobals = 2000;
constexpr int kArray = 10000;

// A source of 2,000 globals and a 10,000-element array in XDATA, which blinky links too.
void writeGlobals(const fs::path& file)
{
    std::ofstream out(file);
    for (int i = 0; i < kGlobals; ++i)
        out << "__xdata unsigned char g" << i << ";\n";
    out << "__xdata unsigned char big[" << kArray << "];\n";
    out << "void touch(void)\n{\n    big[0] = g0;\n}\n";
}

// One window's share of a refresh: its window bit, and the widgets painted after it.
struct Part {
    const char* name;
    int mask;
    std::vector<QWidget*> painted;
    std::vector<double> ms;
};

double milliseconds(const std::function<void()>& fn)
{
    return bench::Seconds(fn) * 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);

    const fs::path dir = fs::temp_directory_path() / "tessaly-debug-windows-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"blinky.c", "delay.c", "delay.h", "led.asm"})
        fs::copy_file(fs::path(TESSALY_KIT_DIR) / "examples/blinky" / name, dir / name);
    writeGlobals(dir / "globals.c");
    const std::string build = "cd '" + dir.string() + "' && sdcc -mmcs51 --debug -c blinky.c -o blinky.rel"
        + " && sdcc -mmcs51 --debug -c delay.c -o delay.rel && sdas8051 -plosgff led.rel led.asm"
        + " && sdcc -mmcs51 --debug -c globals.c -o globals.rel"
        + " && sdcc -mmcs51 --debug blinky.rel delay.rel led.rel globals.rel -o blinky.tmp"
        + " && sdobjcopy -I ihex -O ihex blinky.tmp blinky.hex";
    if (std::system(build.c_str()) != 0)
        bench::Fail("blinky could not be built (SDCC missing?)");

    // The windows as the frame docks them, side by side in a main window.
    QMainWindow window;
    auto* splitter = new QSplitter(&window);
    auto* memory = new CMemoryBar(splitter);
    auto* registers = new CRegListCtrl(splitter);
    auto* variables = new CDebugVarsBar(splitter);
    auto* features = new CSpecFeaturesGrid(splitter);
    window.setCentralWidget(splitter);
    window.resize(1200, 700);
    window.show();

    Host host;
    host.memory = memory;
    host.registers = registers;
    host.variables = variables;
    host.features = features;
    host.options.startFromMain = 1;
    CProject project;
    project.settings.projectName = "blinky";
    project.projectFolder = dir.string() + "/";
    project.settings.outputFile = "blinky.hex";
    project.settings.debugMapSupport = "SDCC 8051";
    project.settings.toolkitName = "SDCC 8051";
    project.settings.debugger = host.simulator.name;
    host.documents.active = (dir / "delay.c").string(); // source-level steps

    platform::MessageQueue::current(); // the done messages have somewhere to go
    std::unique_ptr<CIdeDebug> session;
    if (CreateDebugSession(host, project, session) != 0)
        bench::Fail("no debug session");
    memory->SetSession([&] { return session.get(); });
    registers->SetSession([&] { return session.get(); });
    variables->SetSessionSource([&] { return session.get(); });
    features->SetSessionSource([&] { return session.get(); });
    session->AttachRegisterWindow();
    session->AttachSpecialFeaturesWindow();
    auto waitIdle = [&] {
        while (session->IsBusy())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        platform::MessageQueue::current().processPending();
        QCoreApplication::processEvents();
    };
    if (session->Start(false) != 0)
        bench::Fail("the session did not start");
    waitIdle();
    session->RefreshWindows(-1, false, false);

    // 64 KB of XDATA in the hex view.
    int xdata = -1;
    for (int i = 0; i < memory->GetSpaceCount(); ++i)
        if (memory->GetSpace(i).name == "XDATA")
            xdata = i;
    if (xdata < 0)
        bench::Fail("no XDATA space");
    memory->SpaceList()->setCurrentIndex(xdata);
    memory->OnSpaceChosen(xdata);
    std::printf("XDATA shown: %u bytes\n", memory->HexView()->Model().GetLength());

    // The array expanded under the globals: its elements become rows as it opens.
    CDebugVariableGrid& grid = variables->Grid();
    CSuperGridCtrl::Item* big = grid.FindChildItem(grid.FindRootItem("Global Variables"), "big");
    if (!big)
        bench::Fail("no array in the variables window");
    grid.Expand(big);
    if (grid.GetChildCount(big) != kArray)
        bench::Fail("the expanded array does not show all its elements");
    grid.scrollTo(grid.IndexOf(grid.GetChildItem(big, kArray / 2), 0));
    std::printf("variable rows: %zu\n", variables->GetRows().size());

    std::vector<Part> parts = {
        {"memory", CIdeDebug::kMemory, {memory->HexView()->viewport()}, {}},
        {"registers", CIdeDebug::kRegisters, {registers->viewport()}, {}},
        {"variables", CIdeDebug::kVariables, {grid.viewport()}, {}},
        {"features", CIdeDebug::kSpecialFeatures, {features->viewport()}, {}},
    };
    int allMask = 0;
    std::vector<QWidget*> allPainted;
    for (const Part& part : parts) {
        allMask |= part.mask;
        allPainted.insert(allPainted.end(), part.painted.begin(), part.painted.end());
    }
    auto refresh = [&](int mask, const std::vector<QWidget*>& painted) {
        return milliseconds([&] {
            session->RefreshWindows(mask, false, false);
            for (QWidget* w : painted)
                w->repaint();
        });
    };

    std::vector<double> all, paintOnly;
    for (int step = 0; step < kSteps; ++step) {
        session->StepOver();
        waitIdle();
        for (Part& part : parts)
            part.ms.push_back(refresh(part.mask, part.painted));
        all.push_back(refresh(allMask, allPainted));
        paintOnly.push_back(refresh(0, allPainted));
    }
    session->Stop();
    session.reset();

    for (const Part& part : parts)
        std::printf("%-10s refresh after a step: median %.3f ms, slowest %.3f ms\n", part.name, bench::Median(part.ms),
                    *std::max_element(part.ms.begin(), part.ms.end()));
    const double median = bench::Median(all), slowest = *std::max_element(all.begin(), all.end());
    const double paintMedian = bench::Median(paintOnly);
    std::printf("all windows refresh after a step (%d steps): median %.3f ms, slowest %.3f ms; goal %.0f ms for "
                "both: %s\n",
                kSteps, median, slowest, kGoalMs, median <= kGoalMs && slowest <= kGoalMs ? "met" : "MISSED");
    std::printf("reference, the same widgets painted alone: median %.3f ms; refresh and paint against it %.2fx\n",
                paintMedian, paintMedian > 0 ? median / paintMedian : 0);
    fs::remove_all(dir);
    return 0;
}
