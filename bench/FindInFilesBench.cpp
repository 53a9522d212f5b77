// Find in Files on the main window offscreen over a generated source tree of 50,000 files
// and 1 GB (made once in a temporary folder and removed afterwards), against `grep -rn` of
// the same string in the same run: the time until the last hit is listed in the pane (the
// goal is at most 1.5x grep's), the longest gap of the user-interface thread's event loop
// meanwhile, and how long a stop takes in the middle of a long search (at most 3 s). The
// search runs at the lowest priority, so on a machine busy with other programs it is also
// set against grep at that priority.
//
// With "--long-line" it measures instead a 2 GB sparse file of one line of NUL bytes that
// ends in the string searched for: the time until the hit and the summary are listed, the
// event loop's longest gap meanwhile, the length of the listed row (bounded by what a pane
// can show), and the process's peak memory (VmHWM) before and after the search.
#include "bench/BenchFolder.h"
#include "bench/BenchTiming.h"
#include "ide/shell/find/CFindInFiles.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/output/COutputListView.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "ide/shell/core/IdeMessages.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ide;

namespace fs = std::filesystem;

using bench::Median;
using bench::Seconds;

namespace {

constexpr int kTopFolders = 50, kSubFolders = 10, kFilesPerFolder = 100; // 50,000 files
constexpr std::size_t kFileSize = (1u << 30) / (kTopFolders * kSubFolders * kFilesPerFolder);
constexpr const char* kRare = "quokka_marker";  // in 150 files
constexpr int kRareFiles = 150;

// C-like lines of words picked by a fixed sequence, so every run makes the same tree.
std::string SourceText(std::size_t size)
{
    static const char* const words[] = {"int", "void", "return", "static", "const", "char", "buffer", "count",
                                        "if", "else", "while", "for", "index", "value", "status", "(", ")",
                                        "{", "}", ";", "=", "+", "0x1F", "42", "next", "node", "length"};
    std::string text;
    text.reserve(size + 128);
    uint32_t seed = 12345;
    while (text.size() < size) {
        std::size_t lineEnd = text.size() + 20 + (seed >> 26);
        while (text.size() < lineEnd) {
            seed = seed * 1664525u + 1013904223u;
            text += words[(seed >> 16) % (sizeof words / sizeof *words)];
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

// The tree: 50 folders of 10 folders of 100 files, each a slice of the same text starting
// at a line of its own; the rare string on one line of 150 of them.
void MakeTree(const fs::path& root)
{
    const std::string text = SourceText(4 * kFileSize);
    int file = 0;
    for (int top = 0; top < kTopFolders; ++top) {
        for (int sub = 0; sub < kSubFolders; ++sub) {
            const fs::path folder = root / ("mod" + std::to_string(top)) / ("part" + std::to_string(sub));
            fs::create_directories(folder);
            for (int f = 0; f < kFilesPerFolder; ++f, ++file) {
                std::size_t start = text.find('\n', (static_cast<std::size_t>(file) * 7919) % (2 * kFileSize)) + 1;
                std::string body = text.substr(start, kFileSize);
                if (file % (kTopFolders * kSubFolders * kFilesPerFolder / kRareFiles) == 0) {
                    const std::size_t line = body.find('\n', body.size() / 2) + 1;
                    body.insert(line, std::string("    call(") + kRare + ");\n");
                }
                std::ofstream(folder / ("file" + std::to_string(f) + ".c"), std::ios::binary) << body;
            }
        }
    }
}

// grep's time (started with the prefix, such as "nice -n 19 ") and the lines it printed.
std::pair<double, int> Grep(const std::string& prefix, const std::string& options, const std::string& text,
                            const fs::path& root)
{
    int lines = 0;
    const double t = Seconds([&] {
        const std::string command = prefix + "grep " + options + " '" + text + "' '" + root.string() + "'";
        FILE* pipe = popen(command.c_str(), "r");
        char buf[65536];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
            lines += static_cast<int>(std::count(buf, buf + n, '\n'));
        pclose(pipe);
    });
    return {t, lines};
}

struct SearchRun {
    double seconds = 0;
    int hits = 0;
    double longestGapMs = 0;
};

// One search on the window's pane, timed until the summary row is listed; a 1 ms timer
// measures the longest gap of the event loop meanwhile.
SearchRun Search(CMainFrame& frame, const std::string& text, const fs::path& root, bool matchCase)
{
    COutputListView* pane = frame.GetOutputView(IDE_PANE_FIND1);
    pane->ClearAll();
    SearchRun run;
    CFindInFiles engine;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    auto last = std::chrono::steady_clock::now();
    const auto start = last;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        run.longestGapMs = std::max(run.longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        const int rows = pane->RowCount();
        if (rows > 1 && !engine.IsRunning() && pane->RowText(rows - 1).find("occurrence(s)") != std::string::npos) {
            run.seconds = std::chrono::duration<double>(now - start).count();
            loop.quit();
        }
    });
    tick.start();
    engine.Start(text, {"*.*"}, root.string(), true, false, matchCase, false);
    loop.exec();
    run.hits = engine.HitCount();
    return run;
}

// The process's peak resident memory so far, in MB.
double PeakMemoryMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// The 2 GB line: searched with match case and without (which lower-cases a copy).
void LongLine(CMainFrame& frame, const fs::path& dir)
{
    const fs::path folder = dir / "long";
    fs::create_directories(folder);
    {
        std::ofstream out(folder / "huge.log", std::ios::binary);
        out.seekp((std::streamoff{2} << 30) - 1);
        out << "needle = 1\n";
    }
    for (bool matchCase : {true, false}) {
        const double before = PeakMemoryMb();
        SearchRun run = Search(frame, "needle", folder, matchCase);
        COutputListView* pane = frame.GetOutputView(IDE_PANE_FIND1);
        std::size_t longestRow = 0;
        for (int row = 0; row < pane->RowCount(); ++row)
            longestRow = std::max(longestRow, pane->RowText(row).size());
        std::printf("2 GB line, %s: %d hit(s) listed in %.2f s; longest event-loop gap %.1f ms; longest row %zu "
                    "bytes; peak memory %.0f MB before, %.0f MB after\n",
                    matchCase ? "match case" : "any case", run.hits, run.seconds, run.longestGapMs, longestRow,
                    before, PeakMemoryMb());
    }
}

// The tree: grep against the search with and without match case, then a stop in the middle.
void TreeSearches(CMainFrame& frame, const fs::path& root)
{
    // Warm the page cache for both, then alternate.
    Grep("", "-rn", kRare, root);
    Search(frame, kRare, root, true);
    for (bool matchCase : {true, false}) {
        const std::string options = matchCase ? "-rn" : "-rni";
        std::vector<double> grep, niceGrep, ours, gaps;
        int grepLines = 0, hits = 0;
        for (int i = 0; i < 3; ++i) {
            auto [g, lines] = Grep("", options, kRare, root);
            grep.push_back(g);
            grepLines = lines;
            niceGrep.push_back(Grep("nice -n 19 ", options, kRare, root).first);
            SearchRun run = Search(frame, kRare, root, matchCase);
            ours.push_back(run.seconds);
            gaps.push_back(run.longestGapMs);
            hits = run.hits;
        }
        const double g = Median(grep), n = Median(niceGrep), o = Median(ours);
        std::printf("%s: grep %s %.3f s (%d lines), Find in Files %.3f s (%d hits): %.2fx (goal <= 1.5x); "
                    "against grep at the search's own priority (nice 19, %.3f s): %.2fx; "
                    "longest event-loop gap %.1f ms\n",
                    matchCase ? "match case" : "any case", options.c_str(), g, grepLines, o, hits, o / g, n, o / n,
                    *std::max_element(gaps.begin(), gaps.end()));
    }

    // A long search (every "return" of the tree, resting after every 200 hits) stopped
    // half a second in, as closing the frame does.
    frame.GetOutputView(IDE_PANE_FIND1)->ClearAll();
    CFindInFiles engine;
    engine.Start("return", {"*.*"}, root.string(), true, false, true, false);
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    const double stop = Seconds([&] { engine.Stop(); });
    std::printf("stopping a running search: %.3f s (goal <= 3 s)\n", stop);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path dir = bench::MakeBenchFolder("tessaly-fif-bench", TESSALY_KIT_DIR);
    if (dir.empty())
        return 1;
    const bool longLine = argc > 1 && std::string(argv[1]) == "--long-line";
    const fs::path root = dir / "tree";
    if (!longLine) {
        std::printf("generating %d files of %zu bytes...\n", kTopFolders * kSubFolders * kFilesPerFolder, kFileSize);
        std::fflush(stdout);
        std::printf("generated in %.1f s\n", Seconds([&] { MakeTree(root); }));
    }

    QApplication qt(argc, argv);
    CIdeApp app(TESSALY_PROGRAM_DIR);
    app.InitInstance({});
    {
        IdeMainWindow window(app);
        window.Create();
        CMainFrame& frame = window.Frame();
        frame.show();
        QCoreApplication::processEvents();
        if (longLine)
            LongLine(frame, dir);
        else
            TreeSearches(frame, root);
        frame.close();
    }
    app.ExitInstance();
    fs::remove_all(dir);
    return 0;
}
