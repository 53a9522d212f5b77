// Measures the main window of `ide` offscreen and prints the ratios: start-up to the first
// shown frame with the example project against a bare Qt program's empty QMainWindow (the
// goal is at most 3x), and 100,000 rows appended to a shown Build pane (the goal is at most
// one second in all, each row shown as it arrives).
#include "bench/BenchFolder.h"
#include "bench/BenchTiming.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/IdeMainWindow.h"

#include <QApplication>
#include <QMainWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace ide;

namespace fs = std::filesystem;

using bench::Median;
using bench::Seconds;

namespace {

void ShowAndSettle(QWidget& window)
{
    window.show();
    QCoreApplication::processEvents();
}

// Runs this program again with one argument and waits for it: a whole start-up.
double TimeChild(const char* self, const char* mode, const std::string& project)
{
    return Seconds([&] {
        const pid_t pid = fork();
        if (pid == 0) {
            execl(self, self, mode, project.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    });
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path dir = bench::MakeBenchFolder("tessaly-bench", TESSALY_KIT_DIR);
    if (dir.empty())
        return 1;
    fs::copy(TESSALY_KIT_DIR "/examples/blinky", dir / "blinky", fs::copy_options::recursive);
    const std::string project = (dir / "blinky/blinky.prj").string();

    // The two programs compared: each shows its first frame and ends.
    if (argc == 3) {
        QApplication qt(argc, argv);
        if (std::string(argv[1]) == "--bare") {
            QMainWindow window;
            ShowAndSettle(window);
            return 0;
        }
        CIdeApp app(TESSALY_PROGRAM_DIR);
        app.InitInstance({argv[2]});
        IdeMainWindow window(app);
        window.Create();
        QCoreApplication::processEvents();
        return 0;
    }

    std::vector<double> bare, ide;
    for (int run = 0; run < 7; ++run) {
        bare.push_back(TimeChild(argv[0], "--bare", project));
        fs::remove(dir / "user.reg");
        ide.push_back(TimeChild(argv[0], "--ide", project));
    }
    QApplication qt(argc, argv);
    std::printf("start-up to the first frame: ide %.1f ms, bare QMainWindow %.1f ms, ratio %.2f (goal <= 3)\n",
                Median(ide) * 1e3, Median(bare) * 1e3, Median(ide) / Median(bare));

    CBuildOutput pane;
    pane.resize(1000, 300);
    ShowAndSettle(pane);
    const double rows = Seconds([&] {
        for (int i = 0; i < 100000; ++i)
            pane.AddText("main.c:" + std::to_string(i) + ": warning 85: in function main unreferenced local variable\n", true);
    });
    std::printf("100,000 Build pane rows: %.0f ms (goal <= 1000 ms)\n", rows * 1e3);
    fs::remove_all(dir);
    return 0;
}
