#include "platform/Process.h"

#include "platform/ProgramFolder.h"
#include "platform/StringHelpers.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Splits the arguments after the program name (the rules of the Windows C runtime).
void splitArguments(const std::string& line, size_t pos, std::vector<std::string>& out)
{
    const size_t n = line.size();
    while (true) {
        while (pos < n && isBlank(line[pos]))
            ++pos;
        if (pos >= n)
            return;
        std::string arg;
        bool quoted = false;
        while (pos < n && (quoted || !isBlank(line[pos]))) {
            if (line[pos] == '\\') {
                size_t slashes = 0;
                while (pos < n && line[pos] == '\\') {
                    ++slashes;
                    ++pos;
                }
                if (pos < n && line[pos] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        ++pos;
                    }
                    // an even count leaves the quote to the code below
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (line[pos] == '"') {
                if (quoted && pos + 1 < n && line[pos + 1] == '"') {
                    arg += '"';
                    pos += 2;
                    continue;
                }
                quoted = !quoted;
                ++pos;
                continue;
            }
            arg += line[pos++];
        }
        out.push_back(std::move(arg));
    }
}

bool isExecutableFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program file for a name: a name with a "/" as it stands (a relative one is taken in
// the child's folder, after the change into it), else the program of that name in the
// running program's folder, as Windows looks there first (so an installed kit's programs
// find each other wherever it was installed), else the first executable on the block's PATH.
std::string findProgram(const std::string& name, const std::vector<std::string>& env)
{
    if (name.find('/') != std::string::npos)
        return name;
    if (const std::string own = programFolder(); !own.empty() && isExecutableFile(own + "/" + name))
        return own + "/" + name;
    std::string path = findEnvironmentValue(env, "PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        std::string dir = path.substr(start, end - start);
        if (dir.empty())
            dir = ".";
        std::string candidate = dir + "/" + name;
        if (isExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

// Spawn file actions released on every way out.
class FileActions {
public:
    FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions()
    {
        if (ok_)
            posix_spawn_file_actions_destroy(&actions_);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Waits for the child in the background whenever it ends, so it never stays a zombie.
void reapWhenDone(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Spawns the program with the arguments and the environment block: 0 or an errno value.
int spawnChild(const std::string& program, std::vector<std::string> args, std::vector<std::string> environment,
               FileActions& actions, pid_t& pid)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    return posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), envp.data());
}

int decodeStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return status;
}

} // namespace

std::vector<std::string> splitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> out;
    size_t pos = 0;
    const size_t n = commandLine.size();
    while (pos < n && isBlank(commandLine[pos]))
        ++pos;
    if (pos >= n)
        return out;
    // The program name takes no backslash escapes: it ends at its closing quote or a blank.
    std::string program;
    if (commandLine[pos] == '"') {
        size_t close = commandLine.find('"', pos + 1);
        if (close == std::string::npos)
            close = n;
        program = commandLine.substr(pos + 1, close - pos - 1);
        pos = close + 1;
    } else {
        size_t end = pos;
        while (end < n && !isBlank(commandLine[end]))
            ++end;
        program = commandLine.substr(pos, end - pos);
        pos = end;
    }
    out.push_back(std::move(program));
    if (pos < n)
        splitArguments(commandLine, pos, out);
    // "cmd /c" only hands the rest of its line on; here that rest is run directly.
    while (out.size() >= 2 && equalsNoCase(out[0], "cmd") && equalsNoCase(out[1], "/c"))
        out.erase(out.begin(), out.begin() + 2);
    if (out.size() == 1 && equalsNoCase(out[0], "cmd"))
        out.clear();
    return out;
}

std::string quoteCommandArgument(const std::string& argument)
{
    std::string quoted = "\"";
    size_t slashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++slashes;
        } else if (c == '"') {
            quoted.append(slashes + 1, '\\'); // the backslashes before it doubled, then \"
            slashes = 0;
        } else {
            slashes = 0;
        }
        quoted += c;
    }
    quoted.append(slashes, '\\'); // backslashes before the closing quote doubled
    return quoted + "\"";
}

std::optional<std::string> findEnvironmentValue(const std::vector<std::string>& block, const std::string& name)
{
    for (const std::string& entry : block) {
        if (entry.size() > name.size() && entry[name.size()] == '=' && entry.compare(0, name.size(), name) == 0)
            return entry.substr(name.size() + 1);
    }
    return std::nullopt;
}

void setEnvironmentValue(std::vector<std::string>& block, const std::string& name,
                         const std::optional<std::string>& value)
{
    for (auto it = block.begin(); it != block.end(); ++it) {
        if (it->size() > name.size() && (*it)[name.size()] == '=' && it->compare(0, name.size(), name) == 0) {
            if (value)
                *it = name + "=" + *value;
            else
                block.erase(it);
            return;
        }
    }
    if (value)
        block.push_back(name + "=" + *value);
}

std::vector<std::string> currentEnvironment()
{
    std::vector<std::string> block;
    for (char** e = environ; e && *e; ++e)
        block.emplace_back(*e);
    return block;
}

Process::~Process() { release(); }

Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        release();
        pid_ = other.pid_;
        outputFd_ = other.outputFd_;
        exited_ = other.exited_;
        exitCode_ = other.exitCode_;
        error_ = std::move(other.error_);
        other.pid_ = -1;
        other.outputFd_ = -1;
        other.exited_ = false;
    }
    return *this;
}

void Process::release()
{
    closeOutput();
    if (running())
        reapWhenDone(pid_); // the runner may leave a child running on purpose
    pid_ = -1;
    exited_ = false;
}

bool Process::start(const std::string& commandLine, const std::string& folder,
                    const std::vector<std::string>* environment)
{
    release();
    error_.clear();
    std::vector<std::string> args = splitCommandLine(commandLine);
    if (args.empty()) {
        error_ = "The command line is empty.";
        return false;
    }
    std::vector<std::string> ownEnv;
    if (!environment) {
        ownEnv = currentEnvironment();
        environment = &ownEnv;
    }
    std::string program = findProgram(args[0], *environment);
    if (program.empty()) {
        error_ = "The system cannot find the program '" + args[0] + "'.";
        return false;
    }

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = std::string("Cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    Fd readEnd(fds[0]), writeEnd(fds[1]);

    FileActions actions;
    if (!actions.ok()) {
        error_ = "Cannot prepare the child process.";
        return false;
    }
    posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 1);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 2);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
    // Descriptors opened elsewhere without close-on-exec would otherwise keep our pipes open.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);

    pid_t pid = -1;
    if (int rc = spawnChild(program, std::move(args), *environment, actions, pid); rc != 0) {
        error_ = std::strerror(rc);
        return false;
    }
    pid_ = pid;
    exited_ = false;
    outputFd_ = readEnd.release();
    // A larger pipe means fewer wake-ups for a tool that writes a lot; the default stays
    // when the system refuses.
    fcntl(outputFd_, F_SETPIPE_SZ, 1 << 20);
    return true;
}

long Process::readOutput(char* buffer, size_t size, int timeoutMs)
{
    if (outputFd_ < 0) {
        errno = EBADF;
        return -1;
    }
    pollfd pfd{outputFd_, POLLIN, 0};
    int ready = poll(&pfd, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? -2 : -1;
    if (ready == 0)
        return -2;
    while (true) {
        ssize_t got = ::read(outputFd_, buffer, size);
        if (got >= 0)
            return static_cast<long>(got);
        if (errno != EINTR)
            return -1;
    }
}

void Process::closeOutput()
{
    if (outputFd_ >= 0) {
        ::close(outputFd_);
        outputFd_ = -1;
    }
}

std::optional<int> Process::exitCode()
{
    if (exited_)
        return exitCode_;
    if (pid_ <= 0)
        return std::nullopt;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        exited_ = true;
        exitCode_ = decodeStatus(status);
        return exitCode_;
    }
    return std::nullopt;
}

std::optional<int> Process::waitForExit(int timeoutMs)
{
    if (auto code = exitCode())
        return code;
    if (pid_ <= 0)
        return std::nullopt;
    // A pidfd becomes readable when the child ends, so the wait ends at once then.
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd >= 0) {
        pollfd pfd{pidfd, POLLIN, 0};
        while (poll(&pfd, 1, timeoutMs) < 0 && errno == EINTR) {
        }
        ::close(pidfd);
        return exitCode();
    }
    const auto step = std::chrono::milliseconds(1);
    for (int waited = 0; waited < timeoutMs; ++waited) {
        std::this_thread::sleep_for(step);
        if (auto code = exitCode())
            return code;
    }
    return exitCode();
}

void Process::kill()
{
    if (!running())
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exited_ = true;
    exitCode_ = decodeStatus(status);
}

bool startDetached(const std::string& commandLine, const std::string& folder, std::string* error)
{
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    std::vector<std::string> args = splitCommandLine(commandLine);
    if (args.empty())
        return fail("The command line is empty.");
    std::vector<std::string> environment = currentEnvironment();
    const std::string program = findProgram(args[0], environment);
    if (program.empty())
        return fail("The system cannot find the program '" + args[0] + "'.");
    FileActions actions;
    if (!actions.ok())
        return fail("Cannot prepare the child process.");
    posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
    // A serial port or a lock of ours held by the child would outlive our own use of it.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);
    pid_t pid = -1;
    if (int rc = spawnChild(program, std::move(args), std::move(environment), actions, pid); rc != 0)
        return fail(std::strerror(rc));
    reapWhenDone(pid);
    return true;
}

} // namespace platform
