// Runs one outside program (a toolkit command, a loader program, the disassembler) to its
// end and collects everything it writes to standard output and error into one text, letting
// pending messages through between reads and while it waits for the exit, so the windows
// keep painting while it runs.
#pragma once

#include "platform/Messages.h"
#include "platform/Process.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ide {

class IBuildOutputSink;

// Exit codes with a meaning of their own.
constexpr int kExitSuccess = 0;
constexpr int kExitTerminated = 241;    // ended by the runner after a read error
constexpr int kExitSpawnFailed = 242;   // the 16-bit start program could not start the command
constexpr int kExitStillActive = 259;   // the program had not ended after the waits

class ProcessRunner {
public:
    using MessagePump = std::function<void()>;
    using MessageBox = std::function<void(const std::string&)>;
    using Schedule = std::vector<std::chrono::milliseconds>;

    // 100, 200, 400, 800, 1600 and 3200 ms: how long a program that closed its output is
    // given to end.
    static Schedule DefaultWaitSchedule();

    ProcessRunner();

    // Handles the messages already pending; called between reads and during the waits for
    // the exit.
    void SetMessagePump(MessagePump pump) { pump_ = std::move(pump); }
    // Picks the posted messages that stay queued while a program runs (they are handled once
    // the run is over), so that what they would ask the user neither comes up inside the run
    // nor keeps it waiting.
    void SetHeldMessages(platform::MessageFilter held) { held_ = std::move(held); }
    // Shows a failure to the user.
    void SetMessageBox(MessageBox box) { messageBox_ = std::move(box); }
    void SetWaitSchedule(Schedule schedule) { schedule_ = std::move(schedule); }

    // Starts the command with its output on a pipe; the environment block is the program's
    // own when null. False (and the message shown) when it could not be started.
    bool StartRedirectedProcess(const std::string& commandLine, const std::string& folder,
                                platform::Process& process, const std::vector<std::string>* environment = nullptr);
    // Reads until the program closes its output, then waits for its exit code. True when the
    // code is known (also 259 after the waits); false when the program was ended with 241
    // after a read error. The time limit is the callers' and does not bound the run.
    bool ReadProcessOutput(platform::Process& process, std::string& output, int& exitCode, int timeLimit);
    // Start and read; true only when both succeed and the exit code is 0.
    bool RunProcess(const std::string& commandLine, const std::string& folder, std::string& output,
                    int& exitCode, int timeLimit);
    // RunProcess with the entries NAME=VALUE set (or, with an empty value, removed) in the
    // child's environment block, %NAME% references expanded. Paths have no short form here,
    // so the short-path flag changes nothing.
    bool RunProcessWithEnvironment(const std::string& commandLine, const std::string& folder,
                                   const std::vector<std::string>& entries, std::string& output,
                                   int& exitCode, int timeLimit, bool shortPath);
    // Shows the command in the Build pane, runs it and shows its output unparsed: 1 on
    // success, 0 on failure (the output then is not shown).
    int ExecuteCommand(const std::string& commandLine, const std::string& folder, IBuildOutputSink& pane);

    // A tool is running: commands that would start another must wait.
    bool IsRunning() const { return running_ > 0; }

private:
    bool Run(const std::string& commandLine, const std::string& folder, const std::vector<std::string>* environment,
             std::string& output, int& exitCode, int timeLimit);
    void Show(const std::string& text) const;
    // Waits up to `limit` for the program's end, letting pending messages through meanwhile.
    std::optional<int> WaitForExit(platform::Process& process, std::chrono::milliseconds limit);

    MessagePump pump_;
    platform::MessageFilter held_;
    MessageBox messageBox_;
    Schedule schedule_;
    int running_ = 0;
};

} // namespace ide
