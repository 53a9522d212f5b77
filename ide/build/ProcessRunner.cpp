#include "ide/build/ProcessRunner.h"

#include "ide/build/EnvironmentBlock.h"
#include "ide/build/IBuildOutputSink.h"
#include "platform/GrowingBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ide {

namespace {

// As much as the pipe holds (1 MB), read straight into the growing buffer; reads still
// return whatever has arrived.
constexpr size_t kPieceSize = 1 << 20;
// How long one wait for output lasts before pending messages are let through again.
constexpr int kPumpIntervalMs = 50;

class RunningGuard {
public:
    explicit RunningGuard(int& count) : count_(count) { ++count_; }
    ~RunningGuard() { --count_; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    int& count_;
};

} // namespace

ProcessRunner::Schedule ProcessRunner::DefaultWaitSchedule()
{
    using std::chrono::milliseconds;
    return {milliseconds(100), milliseconds(200), milliseconds(400), milliseconds(800), milliseconds(1600),
            milliseconds(3200)};
}

ProcessRunner::ProcessRunner() : schedule_(DefaultWaitSchedule()) {}

void ProcessRunner::Show(const std::string& text) const
{
    if (messageBox_)
        messageBox_(text);
}

bool ProcessRunner::StartRedirectedProcess(const std::string& commandLine, const std::string& folder,
                                           platform::Process& process, const std::vector<std::string>* environment)
{
    if (process.start(commandLine, folder, environment))
        return true;
    Show("Error executing command : " + commandLine + "\n" + process.error());
    return false;
}

bool ProcessRunner::ReadProcessOutput(platform::Process& process, std::string& output, int& exitCode, int /*timeLimit*/)
{
    RunningGuard guard(running_);
    platform::HeldMessages hold(held_);
    // The output collects apart from the caller's text, in memory that grows without copies,
    // and joins it once at the end: a tool writing 100 MB then costs little more than a pipe.
    platform::GrowingBuffer captured;
    bool readError = false;
    int readErrno = 0;
    while (true) {
        if (pump_)
            pump_();
        char* room = captured.room(kPieceSize);
        if (!room) {
            readError = true;
            readErrno = ENOMEM;
            break;
        }
        long got = process.readOutput(room, kPieceSize, kPumpIntervalMs);
        if (got == -2)
            continue;
        if (got < 0) {
            readError = true;
            readErrno = errno;
            break;
        }
        if (got == 0)
            break;
        captured.grow(static_cast<size_t>(got));
    }
    captured.moveTo(output);
    if (readError) {
        Show("Error in read:" + std::to_string(readErrno) + " (" + std::strerror(readErrno) + ")");
        Show(output);
    }
    process.closeOutput();

    if (auto code = process.exitCode()) {
        exitCode = *code;
        return true;
    }
    if (!readError) {
        // Each wait ends as soon as the program does.
        for (auto delay : schedule_) {
            if (auto code = WaitForExit(process, delay)) {
                exitCode = *code;
                return true;
            }
        }
        // Left running, as a program that keeps going after closing its output asks for.
        exitCode = kExitStillActive;
        return true;
    }
    process.kill();
    exitCode = kExitTerminated;
    return false;
}

std::optional<int> ProcessRunner::WaitForExit(platform::Process& process, std::chrono::milliseconds limit)
{
    // The windows keep painting however long the program takes: the wait goes in pieces no
    // longer than those of the reads, and pending messages go through between them.
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + limit;
    while (true) {
        if (pump_)
            pump_();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return process.exitCode();
        if (auto code = process.waitForExit(static_cast<int>(std::min<long long>(left.count(), kPumpIntervalMs))))
            return code;
    }
}

bool ProcessRunner::Run(const std::string& commandLine, const std::string& folder,
                        const std::vector<std::string>* environment, std::string& output, int& exitCode,
                        int timeLimit)
{
    platform::Process process;
    if (!StartRedirectedProcess(commandLine, folder, process, environment))
        return false;
    if (!ReadProcessOutput(process, output, exitCode, timeLimit))
        return false;
    return exitCode == kExitSuccess;
}

bool ProcessRunner::RunProcess(const std::string& commandLine, const std::string& folder, std::string& output,
                               int& exitCode, int timeLimit)
{
    return Run(commandLine, folder, nullptr, output, exitCode, timeLimit);
}

bool ProcessRunner::RunProcessWithEnvironment(const std::string& commandLine, const std::string& folder,
                                              const std::vector<std::string>& entries, std::string& output,
                                              int& exitCode, int timeLimit, bool /*shortPath*/)
{
    if (entries.empty())
        return RunProcess(commandLine, folder, output, exitCode, timeLimit);
    std::vector<std::string> block = BuildChildEnvironment(entries, platform::currentEnvironment());
    return Run(commandLine, folder, &block, output, exitCode, timeLimit);
}

int ProcessRunner::ExecuteCommand(const std::string& commandLine, const std::string& folder, IBuildOutputSink& pane)
{
    pane.AddText("Executing : " + commandLine, false);
    std::string output;
    int exitCode = 0;
    if (!RunProcess(commandLine, folder, output, exitCode, 0))
        return 0;
    pane.AddText(output, false);
    return 1;
}

} // namespace ide
