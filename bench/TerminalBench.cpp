// Measures the serial terminal on the real main window (offscreen) over a pseudo-terminal
// and prints it beside `cat` of the same device into a file, in one run:
//  - sustained 115200 baud (11,520 bytes/s) for a bounded time (10 s, or the seconds given as
//    the argument): bytes lost (the terminal's log against what was sent) and the share of
//    the time the user-interface thread was busy (its CPU time over the wall time; the goal
//    is below 10%);
//  - a 1 MB burst: the time until all of it is received and shown (the goal is 1 s).
#include "bench/BenchTiming.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/terminal/CTermEdit.h"
#include "ide/shell/terminal/CTerminalBar.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/Registry.h"
#include "platform/comms/PortMapping.h"
#include "platform/ui/CommandIds.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace ide;

// Passed to posix_spawnp below so that cat runs with this process's environment.
extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// At 115200 baud, ten bits go on the line for each byte (start, eight data, stop), so 115200 / 10
// = 11,520 bytes a second.
constexpr int kBytesPerSecond = 11520;
// Each tick is one 10 ms slice of sendPaced. The slice is 11520 / 100 = 115 bytes after integer
// division, so the line actually carries 11,500 bytes a second.
constexpr int kTicksPerSecond = 100;
// 1,048,576 bytes.
constexpr std::size_t kBurst = 1024 * 1024;

// Builds numbered CRLF lines until the text reaches at least size, then cuts it to exactly size,
// so the last line may end mid-line. The tag keeps the paced text and the burst text apart.
std::string lines(std::size_t size, const char* tag)
{
    std::string out;
    for (int i = 0; out.size() < size; ++i)
        out += std::string(tag) + " line " + std::to_string(i) + " 0123456789abcdefghij\r\n";
    out.resize(size);
    return out;
}

// Repeats partial writes until every byte is out. A write of 0 or -1 (for example, a full
// pseudo-terminal buffer) waits up to 1 s for POLLOUT and then tries again.
void writeAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 1000);
    }
}

// Sends data at the line's rate in 10 ms slices.
void sendPaced(int fd, const std::string& data)
{
    const std::size_t slice = kBytesPerSecond / kTicksPerSecond;
    // Deadlines are absolute and advance 10 ms per slice, so a slow write does not add drift. For
    // example, 115,200 bytes go out in 1,002 slices of at most 115 bytes.
    auto next = Clock::now();
    for (std::size_t at = 0; at < data.size(); at += slice) {
        writeAll(fd, data.data() + at, std::min(slice, data.size() - at));
        next += std::chrono::milliseconds(1000 / kTicksPerSecond);
        std::this_thread::sleep_until(next);
    }
}

// RUSAGE_THREAD counts only the calling thread. Called from main, it measures the user-interface
// thread and leaves out the writer threads. It is user plus system time.
double threadCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Returns 0 while the file does not exist yet, such as before the terminal first writes its log.
std::uintmax_t sizeOf(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// Runs the event loop until done() holds (checked every 20 ms, so that the check costs the
// user-interface thread next to nothing).
void runUntil(const std::function<bool()>& done)
{
    // A nested loop keeps Qt delivering the terminal's input while the benchmark waits.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    check.start(20);
    loop.exec();
}

// seconds is the wall time of the sustained phase. received is the size of the log or output file,
// counted against what was sent.
struct Result {
    double seconds = 0;
    double busy = 0; // CPU seconds
    std::uintmax_t received = 0;
    double burstSeconds = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Values below 1, and text that atoi reads as 0, become 1 second.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // The process id keeps concurrent runs in separate folders.
    const fs::path dir = fs::temp_directory_path() / ("tessaly-terminal-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The hives point into the temporary folder, and reloadRegistry at 516 picks them up.
    setenv("TESSALY_USER_HIVE", (dir / "user.reg").c_str(), 1);
    setenv("TESSALY_CLASSES_HIVE", (dir / "classes.reg").c_str(), 1);
    // The final 0 leaves any platform that is already set in place.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    int master = -1, slave = -1;
    char name[128];
    // The benchmark writes to master. The slave's device name is what the terminal opens.
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    platform::reloadRegistry();
    platform::RegKey::create(platform::Hive::CurrentUser, platform::kSerialPortsKey)->writeString("COM5", name);

    // For example, 10 s gives 115,200 bytes.
    const std::string sustained = lines(static_cast<std::size_t>(kBytesPerSecond) * seconds, "paced");
    const std::string burst = lines(kBurst, "burst");
    const std::string logPath = (dir / "terminal.log").string();
    const std::string catPath = (dir / "cat.out").string();
    Result terminal, cat;

    // The inner scope destroys the window and the application before the cat phase uses the
    // device.
    QApplication qt(argc, argv);
    {
        CIdeApp app(TESSALY_PROGRAM_DIR);
        app.InitInstance({});
        TerminalSettings& t = app.GetOptions()->terminal;
        t.comm.port = 4;
        t.comm.baud = 115200;
        // The log's size is how the bytes the terminal received are counted.
        t.LogToFile = 1;
        t.LogFile = logPath;
        IdeMainWindow window(app);
        window.Create();
        window.Frame().Router().execute(cmd::BAR_TERMINAL);
        window.Frame().Router().execute(cmd::TERMINAL_CONNECT);
        CTerminalBar* bar = window.Frame().Terminal();
        if (!bar || !bar->IsConnected()) {
            std::fprintf(stderr, "the terminal did not connect\n");
            return 1;
        }

        // The writer paces on its own thread while main runs the event loop, so busy only covers
        // the user-interface thread.
        std::thread writer([&] { sendPaced(master, sustained); });
        const auto start = Clock::now();
        const double cpu0 = threadCpuSeconds();
        // Ends once the log holds every paced byte, or after the given seconds plus 10.
        runUntil([&] { return sizeOf(logPath) >= sustained.size() || Clock::now() - start > std::chrono::seconds(seconds + 10); });
        terminal.busy = threadCpuSeconds() - cpu0;
        terminal.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        writer.join();
        terminal.received = sizeOf(logPath);

        const auto burstStart = Clock::now();
        std::thread burstWriter([&] { writeAll(master, burst.data(), burst.size()); });
        // The log already holds the sustained text, so the target is the sum of both sizes.
        runUntil([&] { return sizeOf(logPath) >= sustained.size() + burst.size() || Clock::now() - burstStart > std::chrono::seconds(30); });
        terminal.burstSeconds = std::chrono::duration<double>(Clock::now() - burstStart).count();
        burstWriter.join();
        terminal.received = sizeOf(logPath);
        // Compares the burst's last 20 bytes with CRLF turned into LF, as the plain text shows
        // line breaks.
        const bool shownTail = bar->Edit()->toPlainText().endsWith(QString::fromStdString(burst.substr(burst.size() - 20)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        window.Frame().Router().execute(cmd::TERMINAL_DISCONNECT);
        if (!shownTail)
            std::printf("note: the window does not end with the burst's last line\n");
        app.ExitInstance();
    }

    // cat of the same device into a file, the slave in raw mode as the terminal sets it.
    termios raw{};
    tcgetattr(slave, &raw);
    // Raw mode passes bytes through untranslated and without echo, so cat's file size can be
    // compared with the terminal's log.
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // cat's standard output goes to catPath, truncated first.
    posix_spawn_file_actions_addopen(&actions, 1, catPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char catName[] = "cat";
    char* catArgv[] = {catName, name, nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, catArgv, environ) != 0) {
        std::perror("cat");
        return 1;
    }
    // Gives cat time to open the device before sending starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        std::thread writer([&] { sendPaced(master, sustained); });
        const auto start = Clock::now();
        // A plain 1 ms poll is used here, since there is no event loop in this phase.
        while (sizeOf(catPath) < sustained.size() && Clock::now() - start < std::chrono::seconds(seconds + 10))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cat.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        writer.join();
        const auto burstStart = Clock::now();
        writeAll(master, burst.data(), burst.size());
        while (sizeOf(catPath) < sustained.size() + burst.size() && Clock::now() - burstStart < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cat.burstSeconds = std::chrono::duration<double>(Clock::now() - burstStart).count();
        cat.received = sizeOf(catPath);
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    // wait4 reaps cat and returns its CPU time for both phases.
    wait4(pid, &status, 0, &usage);
    cat.busy = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;

    const std::uintmax_t total = sustained.size() + burst.size();
    std::printf("sustained %d s at %d bytes/s, then a %zu-byte burst\n", seconds, kBytesPerSecond, kBurst);
    std::printf("%-10s %14s %12s %14s %12s\n", "", "bytes lost", "busy share", "burst shown", "cpu s");
    // Lost bytes are the total sent minus the bytes received. A file longer than the total sent
    // prints as a negative count.
    std::printf("%-10s %14jd %11.2f%% %13.3fs %12.3f\n", "terminal", static_cast<intmax_t>(total - terminal.received),
                100.0 * terminal.busy / terminal.seconds, terminal.burstSeconds, terminal.busy);
    std::printf("%-10s %14jd %11.2f%% %13.3fs %12.3f\n", "cat", static_cast<intmax_t>(total - cat.received),
                100.0 * cat.busy / (cat.seconds + cat.burstSeconds), cat.burstSeconds, cat.busy);
    // The 1e-6 floor keeps the ratio finite when cat's burst time rounds to zero.
    std::printf("terminal/cat burst time ratio: %.2f\n", terminal.burstSeconds / std::max(cat.burstSeconds, 1e-6));
    ::close(master);
    ::close(slave);
    fs::remove_all(dir);
    return 0;
}
