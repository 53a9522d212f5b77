// A program of the build run as a user starts it from a shell: its arguments, the test's
// environment less some variables and with others added, standard input from /dev/null;
// what it wrote on standard output and standard error, and how it ended.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int status = 0; // the exit status, or -signal when a signal ended it
    std::string out, err;
};

// Runs the build tree's bin/<program> and waits for its end. `unset` names variables taken
// out of the environment; `set` holds "NAME=value" entries put in.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& unset = {}, const std::vector<std::string>& set = {});
// The same for the program at a path (a test program itself, run again).
ProgramRun runProgramAt(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& unset = {}, const std::vector<std::string>& set = {});

// The variables through which a program finds a window system to open.
const std::vector<std::string>& displayVariables();

} // namespace testsupport
