// Running one of the kit's programs (or a tool of the SDCC toolkit) as the tests of the
// outside components do: started without a shell in a folder, its output collected, its
// exit code waited for.
#pragma once

#include "platform/Process.h"

#include <optional>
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
    // The whole output and the exit, however long the program takes (-2: nothing came yet).
    char buffer[4096];
    for (long count; (count = process.readOutput(buffer, sizeof buffer, 60000)) != 0 && count != -1;)
        if (count > 0)
            result.output.append(buffer, static_cast<size_t>(count));
    std::optional<int> code;
    while (!(code = process.waitForExit(60000))) {
    }
    result.exitCode = *code;
    return result;
}

inline std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

} // namespace outsidetest
