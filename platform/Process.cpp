#include "platform/Process.h"

#include "platform/ProgramFolder.h"
#include "platform/StringHelpers.h"
#include "platform/UniqueFd.h"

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

// What starting a child takes, prepared the same way for a child whose output we read and
// for one left to run on its own: the split line, the program found on the block's PATH,
// the environment block, and the spawn file actions (standard input from /dev/null first).
class ChildLaunch {
public:
    ChildLaunch() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~ChildLaunch()
    {
        if (ok_)
            posix_spawn_file_actions_destroy(&actions_);
    }
    ChildLaunch(const ChildLaunch&) = delete;
    ChildLaunch& operator=(const ChildLaunch&) = delete;

    // False with error set when the line is empty, the program cannot be found or the file
    // actions cannot be made.
    bool prepare(const std::string& commandLine, std::vector<std::string> environment, std::string& error)
    {
        args_ = splitCommandLine(commandLine);
        if (args_.empty()) {
            error = "The command line is empty.";
            return false;
        }
        environment_ = std::move(environment);
        program_ = findProgram(args_[0], environment_);
        if (program_.empty()) {
            error = "The system cannot find the program '" + args_[0] + "'.";
            return false;
        }
        if (!ok_) {
            error = "Cannot prepare the child process.";
            return false;
        }
        return check(posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0), error);
    }

    // Standard output and error of the child go into fd.
    bool sendOutputTo(int fd, std::string& error)
    {
        return check(posix_spawn_file_actions_adddup2(&actions_, fd, 1), error) &&
               check(posix_spawn_file_actions_adddup2(&actions_, fd, 2), error);
    }

    // Spawns the child in folder (the current one when empty) with no descriptor of ours
    // beyond the three standard ones: one opened elsewhere without close-on-exec (a pipe,
    // a serial port, a lock) would otherwise outlive our own use of it.
    bool spawn(const std::string& folder, pid_t& pid, std::string& error)
    {
        if (!folder.empty() && !check(posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()), error))
            return false;
        if (!check(posix_spawn_file_actions_addclosefrom_np(&actions_, 3), error))
            return false;
        std::vector<char*> argv;
        for (std::string& a : args_)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment_)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (int rc = posix_spawn(&pid, program_.c_str(), &actions_, nullptr, argv.data(), envp.data()); rc != 0) {
            error = std::strerror(rc);
            return false;
        }
        return true;
    }

private:
    // A file action that could not be added (no memory, a bad descriptor) fails the start.
    static bool check(int rc, std::string& error)
    {
        if (rc == 0)
            return true;
        error = std::string("Cannot prepare the child process: ") + std::strerror(rc);
        return false;
    }

    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
    std::vector<std::string> args_;
    std::vector<std::string> environment_;
    std::string program_;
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
        output_ = std::move(other.output_);
        exited_ = other.exited_;
        exitCode_ = other.exitCode_;
        error_ = std::move(other.error_);
        other.pid_ = -1;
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
    ChildLaunch launch;
    if (!launch.prepare(commandLine, environment ? *environment : currentEnvironment(), error_))
        return false;

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = std::string("Cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    UniqueFd readEnd(fds[0]), writeEnd(fds[1]);

    pid_t pid = -1;
    if (!launch.sendOutputTo(writeEnd.get(), error_) || !launch.spawn(folder, pid, error_))
        return false;
    pid_ = pid;
    exited_ = false;
    output_ = std::move(readEnd);
    // A larger pipe means fewer wake-ups for a tool that writes a lot; the default stays
    // when the system refuses.
    fcntl(output_.get(), F_SETPIPE_SZ, 1 << 20);
    return true;
}

long Process::readOutput(char* buffer, size_t size, int timeoutMs)
{
    if (!output_) {
        errno = EBADF;
        return -1;
    }
    pollfd pfd{output_.get(), POLLIN, 0};
    int ready = poll(&pfd, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? -2 : -1;
    if (ready == 0)
        return -2;
    while (true) {
        ssize_t got = ::read(output_.get(), buffer, size);
        if (got >= 0)
            return static_cast<long>(got);
        if (errno != EINTR)
            return -1;
    }
}

void Process::closeOutput() { output_.reset(); }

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
    std::string why;
    ChildLaunch launch;
    pid_t pid = -1;
    if (!launch.prepare(commandLine, currentEnvironment(), why) || !launch.spawn(folder, pid, why)) {
        if (error)
            *error = std::move(why);
        return false;
    }
    reapWhenDone(pid);
    return true;
}

} // namespace platform
