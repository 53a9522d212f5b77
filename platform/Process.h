// A child program started from one command line without a shell: the line is split into
// arguments the way Windows programs split theirs, the program runs in a folder of its own
// choosing with its own environment block, reads /dev/null as standard input and writes
// standard output and error into one pipe that the caller reads.
#pragma once

#include "platform/UniqueFd.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Splits a command line into program and arguments by the Windows rules: blanks and tabs
// separate, double quotes group (and "" inside quotes is one quote), 2n backslashes before a
// quote give n backslashes, 2n+1 give n and a literal quote, other backslashes are literal.
// The program name itself ends at the next blank, or at its closing quote when quoted.
// "cmd /c rest" (any case) is the command "rest", split the same way.
std::vector<std::string> splitCommandLine(const std::string& commandLine);
// The argument in double quotes, escaped so that splitCommandLine gives it back whole
// (blanks, quotes and backslashes included).
std::string quoteCommandArgument(const std::string& argument);

// The value of NAME in an environment block of NAME=VALUE entries.
std::optional<std::string> findEnvironmentValue(const std::vector<std::string>& block, const std::string& name);
// Sets NAME in the block (replacing the entry that has it), or removes it when value is nullopt.
void setEnvironmentValue(std::vector<std::string>& block, const std::string& name,
                         const std::optional<std::string>& value);
// The environment of the running process as a block.
std::vector<std::string> currentEnvironment();

// Starts the command line's program (split as above, found on the PATH) in folder (the
// current one when empty) and does not wait for it: standard input is /dev/null, standard
// output and error are this program's, no other descriptor is inherited, and the child is
// reaped when it ends. False, with *error set when given, when it could not be started.
bool startDetached(const std::string& commandLine, const std::string& folder, std::string* error = nullptr);

class Process {
public:
    Process() = default;
    // Closes the output pipe; a child still running is left running and is reaped in the
    // background when it ends, so it never stays a zombie.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;

    // Starts the command in folder (the current folder when empty) with the given environment
    // block (the process's own when null). False with error() set when the line is empty,
    // the program cannot be found or the spawn fails.
    bool start(const std::string& commandLine, const std::string& folder,
               const std::vector<std::string>* environment = nullptr);

    // Reads up to size bytes of the child's output, waiting at most timeoutMs for some to
    // arrive: the count read, 0 at the end of the output, -1 on a read error (errno set),
    // -2 when nothing arrived within the wait.
    long readOutput(char* buffer, size_t size, int timeoutMs);

    void closeOutput();

    // The exit code once the child has ended (without waiting): its exit status, or 128 plus
    // the signal that ended it.
    std::optional<int> exitCode();
    // The exit code once the child has ended, waiting at most timeoutMs for it.
    std::optional<int> waitForExit(int timeoutMs);
    // Kills the child and reaps it.
    void kill();

    bool running() const { return pid_ > 0 && !exited_; }
    pid_t pid() const { return pid_; }
    const std::string& error() const { return error_; }

private:
    void release();

    pid_t pid_ = -1;
    UniqueFd output_;
    bool exited_ = false;
    int exitCode_ = 0;
    std::string error_;
};

} // namespace platform
