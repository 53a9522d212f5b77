// Measures a build whose pre-build step floods its output, as `yes | head -c 200000000` does,
// in the Build pane of the main window (offscreen) and in the report of `ide /cmd=BUILD`:
// 200 MB of 2-byte lines, and 200 MB of 80-byte lines with an error line every 1,000. For
// each: the program's peak memory (its own, and above the same program after a step that
// writes one line), the time from the tool's end to the build's end, the longest time the
// window's event loop went without a turn during the build, and what the pane or the report
// kept. With a size in megabytes as the only argument the floods are that large.
#include "bench/BenchFolder.h"
#include "bench/BenchTiming.h"
#include "ide/build/BuildOutputText.h"
#include "ide/build/CBuildEngine.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/IdeMainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ide;

namespace fs = std::filesystem;

namespace {

constexpr size_t kMegabyte = 1000 * 1000;
constexpr size_t kErrorEvery = 1000;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

double WallClockNow()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The flood's lines: "y" (2 bytes), or 80-byte plain lines with every 1,000th an error line
// that the SDCC rules locate ("flood.c:<n>: error 20: ...").
std::string FloodLine(bool wide, size_t index)
{
    if (!wide)
        return "y\n";
    std::string line = index % kErrorEvery == kErrorEvery - 1
                           ? "flood.c:" + std::to_string(index + 1) + ": error 20: undefined identifier 'x'"
                           : "line " + std::to_string(index) + " of a tool that writes a great deal of plain output";
    line.resize(79, '.');
    return line + "\n";
}

// Writes the flood file; the count of its lines.
size_t WriteFlood(const fs::path& path, bool wide, size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    size_t lines = 0, written = 0;
    while (written < bytes) {
        chunk.clear();
        while (chunk.size() < (1 << 20) && written + chunk.size() < bytes)
            chunk += FloodLine(wide, lines++);
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        written += chunk.size();
    }
    return lines;
}

// A project whose pre-build step writes the file to its output, then the time it ended into
// tool-end; its one source is "compiled" by true, and nothing is linked.
std::string MakeProject(const fs::path& folder, const fs::path& flood)
{
    fs::create_directories(folder);
    std::ofstream(folder / "main.c") << "void main(void) {}\n";
    const std::string prebuild = flood.empty() ? "sh -c \"echo one line; date +%s.%N > tool-end\""
                                               : "sh -c \"cat '" + flood.string() + "'; date +%s.%N > tool-end\"";
    const char* lines[] = {"# Quelmar Electronics Project File - DO NOT EDIT", "VERSION=1.04",
                           "TOOLKIT DIR=/usr/bin", "TOOLKIT NAME=SDCC 8051", "BUILD ENABLED=YES",
                           "DOWNLOAD ENABLED=NO", "RUN MODE ENABLED=NO", nullptr, "POSTBUILD COMMAND=",
                           "POSTBUILD ALWAYS EXECUTE=NO", "COMPILE COMMAND=true {SOURCEFILE}", "LINK COMMAND=",
                           "OUTPUT COMMAND=", "OBJ EXTENSION=rel", "OUTPUT FILE=flood.hex",
                           "OUTPUT EXTENSION=hex", "SOURCE=./main.c"};
    std::string text;
    for (const char* line : lines)
        text += (text.empty() ? "" : "\r\n") + (line ? std::string(line) : "PREBUILD COMMAND=" + prebuild);
    const fs::path project = folder / "flood.prj";
    std::ofstream(project, std::ios::binary) << text;
    return project.string();
}

struct Measured {
    bool ok = false;
    double peakMb = 0;
    double toolToEnd = 0;    // seconds from the tool's end to the build's end
    double longestGap = -1;  // seconds the event loop went without a turn (the pane only)
    std::string kept;        // what the pane or the report kept
};

// Runs the command line in a child and gives its peak memory (wait4) and exit status.
int RunChild(const std::vector<std::string>& arguments, const fs::path& outputFile, double& peakMb)
{
    std::fflush(stdout); // what is printed so far is printed once
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!outputFile.empty())
            if (std::FILE* out = std::freopen(outputFile.c_str(), "w", stdout); !out)
                _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peakMb = double(usage.ru_maxrss) * 1024.0 / double(kMegabyte);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether the pane holds the row.
bool HasRow(const CBuildOutput& pane, const std::string& text)
{
    for (int row = 0; row < pane.RowCount(); ++row)
        if (pane.RowText(row) == text)
            return true;
    return false;
}

// The pane, in the child: the main window offscreen on the project, the Build command, and
// one line on standard output with what came of it, and whether the pane holds the output's
// first and last lines.
int PaneChild(const std::string& project, const std::string& firstLine, const std::string& lastLine)
{
    int argc = 1;
    char name[] = "OutputFloodBench";
    char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    CIdeApp app(TESSALY_PROGRAM_DIR);
    if (!app.InitInstance({project}))
        return 2;
    IdeMainWindow window(app);
    if (!window.Create())
        return 2;
    QCoreApplication::processEvents();
    // A timer that asks for a turn every few milliseconds: the longest time between two of its
    // turns is the longest the window went without answering.
    QElapsedTimer sinceLast;
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceLast.restart());
    });
    tick.start(5);
    sinceLast.start();
    const int result = app.GetBuildEngine().OnBuild();
    const double end = WallClockNow();
    longestGap = std::max(longestGap, sinceLast.elapsed());
    tick.stop();
    const CBuildOutput* pane = window.Frame().GetBuildOutput();
    int located = 0;
    for (int row = 0; row < pane->RowCount(); ++row)
        located += pane->RowRecord(row) != nullptr;
    const double toolEnd = std::atof(ReadFile(fs::path(project).parent_path() / "tool-end").c_str());
    std::printf("%d %.3f %.3f %d %d %d\n", result, end - toolEnd, double(longestGap) / 1e3, pane->RowCount(), located,
                HasRow(*pane, firstLine) && HasRow(*pane, lastLine));
    return 0;
}

// The flood's first and last lines as rows, or the one line of the quiet step.
std::pair<std::string, std::string> EdgeRows(size_t floodLines, bool wide)
{
    if (floodLines == 0)
        return {"one line", "one line"};
    std::string first = FloodLine(wide, 0), last = FloodLine(wide, floodLines - 1);
    first.pop_back();
    last.pop_back();
    return {first, last};
}

Measured MeasurePane(const char* self, const std::string& project, const fs::path& dir, size_t floodLines, bool wide)
{
    Measured m;
    const fs::path out = dir / "pane.txt";
    const auto [first, last] = EdgeRows(floodLines, wide);
    if (RunChild({self, "--pane", project, first, last}, out, m.peakMb) != 0)
        bench::Fail("the pane's run of %s did not end well", project.c_str());
    int result = -1, rows = 0, located = 0, edges = 0;
    double gap = 0;
    const std::string line = ReadFile(out);
    if (std::sscanf(line.c_str(), "%d %lf %lf %d %d %d", &result, &m.toolToEnd, &gap, &rows, &located, &edges) != 6)
        bench::Fail("the pane's run said: %s", line.c_str());
    m.longestGap = gap;
    const int errors = wide ? static_cast<int>(floodLines / kErrorEvery) : 0;
    // The pane holds the output's start and end, every error and a row for each run left
    // out between them, and the build's few lines of its own.
    const int bound = int(kKeptFirstRows + kKeptLastRows) + 2 * errors + 8;
    if (result != 0 || located != errors || edges != 1 || rows > bound)
        bench::Fail("the pane kept %d rows (at most %d), %d located (of %d errors), %s its first and last lines; "
                    "build result %d",
                    rows, bound, located, errors, edges ? "with" : "without", result);
    m.kept = std::to_string(rows) + " rows, " + std::to_string(located) + " located";
    m.ok = true;
    return m;
}

Measured MeasureReport(const std::string& project, const fs::path& dir, size_t floodBytes, size_t floodLines, bool wide)
{
    Measured m;
    const fs::path report = dir / "report.txt";
    fs::remove(report);
    const int status =
        RunChild({TESSALY_IDE_PROGRAM, project, "/cmd=BUILD", "/out=" + report.string()}, dir / "batch.txt", m.peakMb);
    const double end = WallClockNow();
    m.toolToEnd = end - std::atof(ReadFile(fs::path(project).parent_path() / "tool-end").c_str());
    if (status != 0)
        bench::Fail("the batch build of %s ended with %d", project.c_str(), status);
    // The report holds the whole output: every error line and the bytes of every line.
    const std::string text = ReadFile(report);
    size_t errors = 0;
    for (size_t at = text.find("\nflood.c:"); at != std::string::npos; at = text.find("\nflood.c:", at + 1))
        ++errors;
    const size_t expectedErrors = wide ? floodLines / kErrorEvery : 0;
    if (text.size() < floodBytes || errors != expectedErrors)
        bench::Fail("the report holds %zu bytes and %zu error lines (flood %zu bytes, %zu errors)", text.size(), errors,
                    floodBytes, expectedErrors);
    m.kept = std::to_string(text.size() / kMegabyte) + " MB";
    m.ok = true;
    fs::remove(report);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 5 && std::string(argv[1]) == "--pane")
        return PaneChild(argv[2], argv[3], argv[4]);

    const size_t megabytes = argc == 2 ? std::strtoul(argv[1], nullptr, 10) : 200;
    const fs::path dir = bench::MakeBenchFolder("tessaly-floodbench", TESSALY_KIT_DIR);
    if (dir.empty() || megabytes == 0)
        return 1;
    std::printf("load %.2f at the start; floods of %zu MB\n", bench::LoadAverage(), megabytes);

    // The same program after a step that writes one line: what it takes without a flood.
    const std::string quiet = MakeProject(dir / "quiet", {});
    const Measured quietPane = MeasurePane(argv[0], quiet, dir, 0, false);
    const Measured quietReport = MeasureReport(quiet, dir, 0, 0, false);
    std::printf("one line: pane peak %.0f MB, report peak %.0f MB\n", quietPane.peakMb, quietReport.peakMb);

    for (bool wide : {false, true}) {
        const fs::path flood = dir / (wide ? "wide.txt" : "short.txt");
        const size_t bytes = megabytes * kMegabyte;
        const size_t lines = WriteFlood(flood, wide, bytes);
        const std::string project = MakeProject(dir / (wide ? "wide" : "short"), flood);
        const Measured pane = MeasurePane(argv[0], project, dir, lines, wide);
        const Measured report = MeasureReport(project, dir, bytes, lines, wide);
        const double size = double(bytes) / double(kMegabyte);
        std::printf("%zu MB of %s (%zu lines):\n", megabytes,
                    wide ? "80-byte lines, an error line every 1,000" : "2-byte lines", lines);
        std::printf("  Build pane: peak %.0f MB (%.2f x the output above the one-line run), tool's end to build's "
                    "end %.2f s, longest event-loop gap %.2f s, kept %s\n",
                    pane.peakMb, (pane.peakMb - quietPane.peakMb) / size, pane.toolToEnd, pane.longestGap,
                    pane.kept.c_str());
        std::printf("  report:     peak %.0f MB (%.2f x the output above the one-line run), tool's end to build's "
                    "end %.2f s, kept %s\n",
                    report.peakMb, (report.peakMb - quietReport.peakMb) / size, report.toolToEnd,
                    report.kept.c_str());
        fs::remove(flood);
    }
    fs::remove_all(dir);
    return 0;
}
