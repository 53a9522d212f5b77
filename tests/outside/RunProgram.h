// Running one of the kit's programs (or a tool of the SDCC toolkit) as the tests of the
// outside components do: started without a shell in a folder, its output collected, its
// exit code waited for.
#pragma once

#include "platform/Process.h"

#include <string>

namespace outsidetest {

struct RunResult {
    bool started = false;
    int exitCode = -1;
    std::string output;
};

inline RunResult RunProgram(const std::string& commandLine, const std::string& folder)
{
    RunResult result;
    platform::Process process;
    if (!process.start(commandLine, folder)) {
        result.output = process.error();
        return result;
    }
    result.started = true;
    char buffer[4096];
    for (;;) {
        const long count = process.readOutput(buffer, sizeof buffer, 60000);
        if (count <= 0)
            break;
        result.output.append(buffer, static_cast<size_t>(count));
    }
    result.exitCode = process.waitForExit(60000).value_or(-1);
    return result;
}

inline std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

} // namespace outsidetest
