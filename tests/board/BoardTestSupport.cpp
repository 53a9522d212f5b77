// Pseudo-terminals, the fake board and the program runner of the board tests.
#include "tests/board/BoardTestSupport.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace boardtest {

namespace {

void setCloseOnExec(int fd)
{
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// True when a read would not block: data, end of file or an error is waiting.
bool readable(int fd, int milliseconds)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, milliseconds) > 0;
}

std::vector<std::string> launcherWords()
{
    std::vector<std::string> words;
    if (const char* launcher = std::getenv("TESSALY_BOARD_LAUNCHER")) {
        std::istringstream in(launcher);
        for (std::string word; in >> word;)
            words.push_back(word);
    }
    return words;
}

std::string programPath(const std::string& name)
{
    const char* folder = std::getenv("TESSALY_BOARD_BIN");
    return (std::filesystem::path(folder && *folder ? folder : TESSALY_BOARD_BIN_DEFAULT) / name).string();
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    setCloseOnExec(master_);
    setCloseOnExec(slave_);
    char name[256];
    if (ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("ptsname_r failed");
    path_ = name;
}

PseudoTerminal::~PseudoTerminal()
{
    close(slave_);
    close(master_);
}

termios PseudoTerminal::attributes() const
{
    termios t{};
    if (tcgetattr(slave_, &t) != 0)
        throw std::runtime_error("tcgetattr failed");
    return t;
}

void PseudoTerminal::sendFromBoard(const std::string& bytes) const
{
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write to the master failed");
    // The kernel hands bytes across the pair a moment later; wait until they are there.
    if (!readable(slave_, -1))
        throw std::runtime_error("the bytes did not arrive");
}

void PseudoTerminal::fillTowardsBoard() const
{
    // Stopping the line's output is what flow control does to a line whose board stopped
    // reading: from then on the kernel takes nothing more, whatever the attributes a program
    // sets later. Filling the line instead would need a guess at when the kernel has finished
    // moving bytes across the pair.
    if (tcflow(slave_, TCOOFF) != 0)
        throw std::runtime_error("cannot stop the line");
    // Ask the system that a write would now block, rather than trusting the stop.
    const int fd = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open the slave");
    const char byte = 'x';
    const bool takesNothing = write(fd, &byte, 1) < 0 && errno == EAGAIN;
    close(fd);
    if (!takesNothing)
        throw std::runtime_error("the stopped line still takes bytes");
}

std::string PseudoTerminal::drain() const
{
    // Bytes cross the pair a moment after they were written: read until the line is quiet.
    std::string bytes;
    char buffer[4096];
    while (readable(master_, 100)) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

FakeBoard::FakeBoard(const PseudoTerminal& line, std::optional<char> pingAnswer)
    : line_(line), pingAnswer_(pingAnswer), thread_([this] { listen(); })
{
}

FakeBoard::~FakeBoard()
{
    received();
}

void FakeBoard::listen()
{
    while (!stop_) {
        if (!readable(line_.master(), 20))
            continue;
        char buffer[256];
        const ssize_t n = read(line_.master(), buffer, sizeof buffer);
        if (n <= 0)
            continue;
        for (ssize_t i = 0; i < n; ++i) {
            bytes_ += buffer[i];
            if (buffer[i] == '\x27' && pingAnswer_ && write(line_.master(), &*pingAnswer_, 1) != 1)
                return; // the test sees the missing answer in the program's output
        }
    }
}

std::string FakeBoard::received()
{
    if (thread_.joinable()) {
        stop_ = true;
        thread_.join();
        bytes_ += line_.drain();
    }
    return bytes_;
}

ProgramResult runBoardProgram(const std::string& name, const std::vector<std::string>& args)
{
    std::vector<std::string> words = launcherWords();
    words.push_back(programPath(name));
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + words.front());
    }

    // Its output until it ends, however long that takes (a program that hangs is ended by the
    // test's own time-out).
    ProgramResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.out.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);

    int status = 0;
    waitpid(pid, &status, 0);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return result;
}

int openDescriptorCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace boardtest
