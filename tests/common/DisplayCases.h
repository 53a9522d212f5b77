// What every program with windows must do when started from a shell without a window: answer
// --help and --version on standard output, and, with no display to open, say so in one line
// and end with status 1 (never Qt's abort). The cases of one program, run by its own suite.
#pragma once

#include "tests/common/ProgramRun.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct StartCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment; // "NAME=value" entries besides no display
    int status;
    // Standard output holds each of these; standard error is exactly `err`.
    std::vector<std::string> inOut;
    std::string err;
};

inline void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

// A display name on this machine that no X server answers.
inline std::string absentDisplay()
{
    for (int n = 150;; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return ":" + std::to_string(n);
}

inline void expectStart(const std::string& program, const StartCase& c)
{
    const ProgramRun run = runProgram(program, c.arguments, displayVariables(), c.environment);
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& text : c.inOut)
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n--- stdout:\n" << run.out;
    if (c.inOut.empty()) {
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.err, c.err);
}

} // namespace testsupport
