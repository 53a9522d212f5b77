/*
 * Runs a debug session on a loaded simulator. UI-thread commands (Start, Go, the steps, Break,
 * Stop) hand a DebugCommandBlock to a below-normal worker thread, which drives the simulator and
 * posts kDebugDoneMessage back to the UI thread. The block, the serials, the busy flag, queued
 * serial input, the pending breakpoint table and the terminal link are shared under `section`;
 * `event` wakes the worker and `idle` tells the UI it has finished. While the worker is busy, the
 * UI thread neither reads nor writes the simulator: refreshes and memory edits are skipped, serial
 * input and breakpoint changes are queued for the worker, and OnCommandDone later copies the
 * applied ids back into the project's list. breakpointMode records whether the simulator holds the
 * user's breakpoints or one breakpoint on every line start.
 */
#include "ide/debugger/CIdeDebug.h"

#include "ide/debugger/IDebugDocuments.h"
#include "ide/debugger/IDebugPluginBridge.h"
#include "ide/debugger/IDebugSessionHost.h"
#include "ide/debugger/IDebugTerminalLink.h"
#include "ide/debugger/IDebugWindows.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/PathHelpers.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <set>

namespace ide {

namespace {

constexpr uint32_t kNoAddress = CIdeDebugMap::kNoAddress;
// One message text is used for every run or step that fails, not only for Step Over.
constexpr const char* kExecuteFailed = "CIdeDebug::StepOver: Cannot do ExecuteToPC()";
// How long a wait for the worker lasts before the simulator is asked to halt again.
constexpr std::chrono::milliseconds kHaltRepeat{100};

// Each session takes its own serial from this process-wide counter. OnCommandDone uses it to drop
// done-messages posted by an earlier session's worker.
std::atomic<uint64_t> g_nextSessionSerial{1};

std::string format(const char* pattern, ...)
{
    // vsnprintf truncates anything past 1023 characters.
    char buffer[1024];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

bool isReadable(const std::string& path)
{
    std::ifstream file(path);
    return file.good();
}

// The user's commands never run to an address: target -1, both limits -1, flags 0, 0, 1.
DebugCommandBlock userCommand(int mode, bool instructionLevel)
{
    DebugCommandBlock command;
    command.flag3 = 1;
    command.mode = mode;
    command.instructionLevel = instructionLevel ? 1 : 0;
    return command;
}

} // namespace

// The constructing thread becomes uiThread, the thread the worker posts its done-messages to.
// tellsRunEnds asks the simulator once whether it reports where a run ended.
CIdeDebug::CIdeDebug(IDebugSessionHost& host, CProject& project, std::unique_ptr<CIdeDebugMap> map,
                     std::unique_ptr<CIdeSimLibrary> library, IdeSimInterface* simulator)
    : host(host),
      project(project),
      map(std::move(map)),
      library(std::move(library)),
      simulator(simulator),
      tellsRunEnds(simulator && simulator->IsSupported(kSimFeatureTellsRunEnds) != 0),
      uiThread(platform::currentThreadId()),
      sessionSerial(g_nextSessionSerial++)
{
}

CIdeDebug::~CIdeDebug()
{
    // The link is read under the lock but detached outside it.
    IDebugTerminalLink* link = nullptr;
    {
        std::lock_guard lock(section);
        link = terminal;
    }
    if (link)
        link->Detach();
    // The worker is halted and joined before the simulator is deleted, so it never calls into a
    // deleted simulator.
    if (worker) {
        HaltWorker();
        EndWorker();
    }
    // The simulator goes first: its symbol look-up holds the map, and its code lives in the
    // library.
    if (simulator)
        simulator->Delete(1);
    simulator = nullptr;
    map.reset();
    library.reset();
}

// --- the worker and the hand-over ----------------------------------------------------------

void CIdeDebug::StartWorker()
{
    // Returns only once the worker has made its plug-in bridge and signalled idle for the first
    // time, or has exited.
    worker = std::make_unique<platform::Thread>([this] { WorkerMain(); }, platform::ThreadPriority::BelowNormal);
    WaitForIdle(false);
}

bool CIdeDebug::IsBusy() const
{
    std::lock_guard lock(section);
    return busy;
}

uint64_t CIdeDebug::GetCommandSerial() const
{
    std::lock_guard lock(section);
    return commandSerial;
}

void CIdeDebug::WaitForIdle(bool halting)
{
    if (!worker)
        return;
    // The loop also ends when the worker thread has stopped running, so a worker that quit cannot
    // hang the UI. While halting, the halt is repeated every kHaltRepeat, because one halt can
    // arrive while the simulator is between two runs.
    while (!idle.isSet() && worker->running()) {
        if (halting)
            simulator->Halt();
        platform::waitWithPump(idle, kHaltRepeat);
    }
}

void CIdeDebug::HaltWorker()
{
    // A halt with nothing running would stop the next command before it starts.
    if (!IsBusy())
        return;
    haltRequested = true;
    simulator->Halt();
    WaitForIdle(true);
}

void CIdeDebug::HandOver(const DebugCommandBlock& command)
{
    // The previous command must finish first, because the worker copies the block under the lock.
    // busy is set here on the UI side, so IsBusy is true at once, before the worker wakes.
    WaitForIdle(false);
    std::lock_guard lock(section);
    block = command;
    ++commandSerial;
    haltRequested = false;
    busy = true;
    idle.reset();
    event.set();
}

void CIdeDebug::EndWorker()
{
    if (!worker)
        return;
    {
        std::lock_guard lock(section);
        // endRequested is read only after a signalled wake, so the event must be set with it.
        endRequested = true;
        event.set();
    }
    // Messages keep being handled while the worker finishes its command and ends its plug-ins.
    platform::waitWithPump(worker->finished());
    worker.reset();
}

void CIdeDebug::WorkerMain()
{
    // The plug-ins are created on this thread and end on it. The simulator is given their
    // delegate, or null when there is no bridge.
    bridge = host.CreatePluginBridge(*simulator);
    if (bridge) {
        bridge->CreatePlugins(project.settings.visualPlugins);
        bridge->Delegate().StartDebugging();
    }
    simulator->SetPluginsDelegate(bridge ? &bridge->Delegate() : nullptr);

    for (;;) {
        {
            std::lock_guard lock(section);
            // A command handed over while messages were being served is still to come.
            if (!event.isSet()) {
                busy = false;
                idle.set();
            }
        }
        // With AnyMessage, messages posted to the worker, such as a plug-in window's, also wake
        // it. They are served in the else branch without touching the command state.
        const platform::WaitResult woken =
            platform::waitWithPump(event, platform::kWaitForever, platform::PumpMode::AnyMessage);
        if (woken == platform::WaitResult::Signaled) {
            DebugCommandBlock command;
            uint64_t serial = 0;
            {
                std::lock_guard lock(section);
                if (endRequested)
                    break;
                command = block;
                serial = commandSerial;
                busy = true;
                idle.reset();
                // The event is reset under the same lock in which the block is taken. A HandOver
                // during the run sets it again, and the check at the top of the loop then keeps
                // the worker busy.
                event.reset();
            }
            if (!RunCommand(command))
                project.SetDebugLoadTime(0); // the next start loads the program again
            std::lock_guard lock(section);
            // The done-message carries the serial of the last finished command, and OnCommandDone
            // compares it with the current one.
            finishedSerial = serial;
        } else {
            platform::MessageQueue::current().processPending();
        }
        uint64_t done = 0;
        {
            std::lock_guard lock(section);
            done = finishedSerial;
        }
        // A message is posted after every wake, including one that only served messages;
        // OnCommandDone filters out those that no longer matter. It is posted before idle is set
        // on the next pass.
        platform::postThreadMessage(uiThread, kDebugDoneMessage, static_cast<intptr_t>(done),
                                    static_cast<intptr_t>(sessionSerial));
    }

    // The plug-ins end here, on the thread that made them, and the simulator forgets the
    // delegate before it goes.
    if (bridge)
        bridge->Delegate().EndDebugging();
    simulator->SetPluginsDelegate(nullptr);
    bridge.reset();
    std::lock_guard lock(section);
    // Clearing busy and setting idle lets WaitForIdle in Stop or the destructor return once the
    // loop has ended.
    busy = false;
    idle.set();
}

bool CIdeDebug::RunCommand(const DebugCommandBlock& command)
{
    // Step Out and Step Over go line by line. A target address is the run to main set up by Start.
    // An instruction-level Step Into steps to the next listing line. Go and a source-level Step
    // Into run in slices, which the line breakpoints stop.
    if (command.mode == DebugCommandBlock::kStepOut || command.mode == DebugCommandBlock::kStepOver)
        return StepLines(command);
    if (command.targetAddress != -1) {
        if (simulator->ExecuteToPC(static_cast<uint32_t>(command.targetAddress), command.targetLimit, command.flag1,
                                   command.flag2, command.flag3) != 0) {
            PostOutputText(kExecuteFailed);
            return false;
        }
        return true;
    }
    if (command.instructionLevel)
        return StepInstructions();
    if (!RunSliced(command.runLimit)) {
        PostOutputText(kExecuteFailed);
        return false;
    }
    return true;
}

// A negative limit means no limit. Example: with kRunSlice + 5, one full slice runs, then a slice
// of 5, and the next pass finds a slice of 0 and returns. A limit of 0 returns after serving
// pending work only.
bool CIdeDebug::RunSliced(int32_t limit)
{
    int64_t remaining = limit;
    for (;;) {
        // Serial input and breakpoint changes queued by the UI reach the simulator between slices.
        ServePending();
        // Halt is checked before and after each slice, so a Break stops the run at the next slice
        // boundary at the latest.
        if (haltRequested)
            return true;
        int32_t slice = kRunSlice;
        if (remaining >= 0 && remaining < slice)
            slice = static_cast<int32_t>(remaining);
        if (slice == 0)
            return true;
        if (simulator->Execute(slice) != 0)
            return false;
        if (haltRequested)
            return true;
        if (remaining >= 0)
            remaining -= slice;
        // A slice that ended on a breakpoint stopped there, whichever came first: the next
        // slice would run on from it.
        uint32_t pc = kNoAddress;
        if (simulator->GetPC(&pc) != 0)
            return false;
        if (EndedAtBreakpoint(pc))
            return true;
    }
}

bool CIdeDebug::StepLines(const DebugCommandBlock& command)
{
    uint32_t pc = kNoAddress;
    // An unreadable program counter counts as a finished step, not a failure.
    if (simulator->GetPC(&pc) != 0 || pc == kNoAddress)
        return true;
    int startFile = 0, startLine = 0;
    const bool located = map->FindSourceLocation(pc, startFile, startLine);
    // Without a source line, or at instruction level, the simulator's own step does the whole
    // command in one call.
    if (!located || command.instructionLevel) {
        const int result = command.mode == DebugCommandBlock::kStepOut ? simulator->StepOut(command.instructionLevel)
                                                                       : simulator->StepOver(command.instructionLevel);
        return result == 0;
    }
    // Step Out leaves the function once and then finishes the caller's line: stepping out
    // again would leave the caller too.
    bool first = true;
    for (;;) {
        if (haltRequested)
            return true;
        ServePending();
        const int result = command.mode == DebugCommandBlock::kStepOut && first ? simulator->StepOut(0)
                                                                                : simulator->StepOver(0);
        first = false;
        // A failed step makes the command fail, and WorkerMain then resets the debug load time.
        if (result != 0 || simulator->GetPC(&pc) != 0 || pc == kNoAddress)
            return false;
        int file = 0, line = 0;
        if (map->FindSourceLocation(pc, file, line) && (file != startFile || line != startLine))
            return true;
        // A breakpoint the step met on the way (in a call it ran through as well), or one
        // the line comes round to.
        if (EndedAtBreakpoint(pc))
            return true;
    }
}

bool CIdeDebug::StepInstructions()
{
    bool first = true;
    for (;;) {
        if (haltRequested)
            return true;
        // The first step's result is not checked; a failure counts only from the second step on.
        const int result = simulator->StepInstruction();
        if (!first && result != 0) {
            PostOutputText(kExecuteFailed);
            return false;
        }
        first = false;
        uint32_t pc = kNoAddress;
        if (simulator->GetPC(&pc) != 0) {
            PostOutputText(kExecuteFailed);
            return false;
        }
        int file = 0, line = 0;
        // Steps continue until the program counter lands on an address that has a listing line.
        if (map->FindListingLine(pc, file, line))
            return true;
    }
}

void CIdeDebug::ServePending()
{
    std::vector<uint8_t> input;
    std::vector<PendingBreakpoint> breakpoints;
    bool apply = false;
    {
        std::lock_guard lock(section);
        // The input and the table are taken under the lock, and the simulator calls run after it
        // is released, so the UI never waits on a simulator call.
        input.swap(pendingInput);
        if (breakpointsChanged) {
            apply = true;
            breakpointsChanged = false;
            breakpoints = pendingBreakpoints;
        }
    }
    if (!input.empty())
        simulator->SerialInput(0, input.data(), static_cast<int>(input.size()));
    // What was posted to the worker meanwhile (a visual plug-in's register writes from its
    // window) is served between two slices of a run, not only once the device stops.
    platform::MessageQueue::current().processPending();
    if (!apply)
        return;
    // The whole table is replaced: all breakpoints are cleared, then each is set again. An address
    // the simulator refuses keeps id -1.
    ClearSimulatorBreakpoints();
    for (PendingBreakpoint& b : breakpoints)
        if (SetSimulatorBreakpoint(b.address, b.id) != 0)
            b.id = -1;
    std::lock_guard lock(section);
    // The applied ids are handed back and flagged; TakeAppliedBreakpointIds on the UI thread
    // copies them into the project's list.
    pendingBreakpoints = std::move(breakpoints);
    appliedBreakpoints = true;
}

bool CIdeDebug::EndedAtBreakpoint(uint32_t pc) const
{
    // A simulator that tells where its run ended knows that a CPU waiting (idle) at a
    // breakpoint's address has not come to it yet; of another, the program counter is all
    // there is to go by.
    return tellsRunEnds ? simulator->EndedAtBreakpoint() != 0 : AtBreakpoint(pc);
}

bool CIdeDebug::AtBreakpoint(uint32_t pc) const
{
    // A linear scan of the id-to-address table kept by the breakpoint helpers.
    for (const auto& [id, address] : simulatorBreakpoints)
        if (address == pc)
            return true;
    return false;
}

// --- commands ------------------------------------------------------------------------------

int CIdeDebug::Start(bool run)
{
    if (!simulator)
        return kDebugNoSimulator;
    const CProjectSettings& settings = project.settings;
    // The simulator is reset, then given the project's simulation settings. The option flag and
    // loader name go only to a simulator that supports options.
    simulator->Reset();
    simulator->SimulateTimers(settings.simulateTimers);
    simulator->SimulateInterrupts(settings.simulateInterrupts);
    simulator->SimulateSerialPort(settings.simulateComports);
    if (simulator->IsSupported(kSimFeatureOptions)) {
        simulator->SetOptionFlag(settings.simulatePortsHw);
        simulator->SetOptionString(project.GetLoaderName().c_str());
    }
    // The windows are cleared and their memory spaces reloaded, so the new session starts from
    // empty views.
    RefreshWindows(kMemory | kRegisters | kCallStack | kVariables | kSpecialFeatures, true, true);
    // The rows still shown are those of the session before, perhaps of another program; a
    // cleared window otherwise keeps its rows (they stay shown after a session ends).
    if (IDebugVariablesWindow* variables = host.GetWindows().Variables())
        variables->SetVariables({});

    bool invalid = false, moved = false;
    VerifyBreakpoints(invalid, moved);
    // An invalid breakpoint cancels a run that was asked for, and the program stays at its first
    // instruction.
    if (invalid)
        platform::messageBox("Found invalid breakpoints.\nStopping the program at the first instruction", "",
                             platform::MB_OK | platform::MB_ICONWARNING);
    if (run && !invalid)
        return Go();

    const bool bascom = project.GetToolkitKind() == ToolkitKind::Bascom8051;
    // The listing is file 0 of the map and is never opened for a BASCOM toolkit.
    if (settings.openListing && !bascom && !map->GetFile(0).empty())
        host.GetDocuments().OpenDocument(map->GetFile(0), true);
    const uint32_t main = map->FindFunction("main");
    // Running to main needs a "main" symbol and the startFromMain option set to exactly 1;
    // otherwise the start position is shown at once.
    if (main == kNoAddress || host.GetOptions().startFromMain != 1) {
        ShowCurrentLine();
        RefreshWindows(-1, false, false);
        return 0;
    }
    DebugCommandBlock toMain;
    // Only targetAddress is set, so RunCommand sends this block to ExecuteToPC.
    toMain.targetAddress = static_cast<int32_t>(main);
    HandOver(toMain);
    return 0;
}

int CIdeDebug::Go()
{
    if (!simulator)
        return kDebugNoSimulator;
    ScopedWaitCursor cursor(host);
    // VerifyBreakpoints calls the simulator directly, so the worker must be idle before it runs.
    WaitForIdle(false);
    bool invalid = false, moved = false;
    VerifyBreakpoints(invalid, moved);
    HandOver(userCommand(DebugCommandBlock::kRunOrStep, false));
    return 0;
}

int CIdeDebug::StepInto()
{
    if (!simulator)
        return kDebugNoSimulator;
    WaitForIdle(false);
    const bool instructionLevel = IsInstructionLevel();
    // A source-level Step Into runs until any line start's breakpoint stops it. The table is
    // rebuilt only when it does not already hold every line.
    if (!instructionLevel && breakpointMode != kEveryLine)
        SetLineBreakpoints();
    HandOver(userCommand(DebugCommandBlock::kRunOrStep, instructionLevel));
    return 0;
}

// Step Over and Step Out run with the user's breakpoints only: the simulator stops a step at
// every breakpoint it meets, and with one on every line start it would stop at the first
// line of the function stepped over.
int CIdeDebug::StepOver()
{
    if (!simulator)
        return kDebugNoSimulator;
    WaitForIdle(false);
    const bool instructionLevel = IsInstructionLevel();
    EnsureUserBreakpoints();
    HandOver(userCommand(DebugCommandBlock::kStepOver, instructionLevel));
    return 0;
}

int CIdeDebug::StepOut()
{
    if (!simulator)
        return kDebugNoSimulator;
    WaitForIdle(false);
    const bool instructionLevel = IsInstructionLevel();
    EnsureUserBreakpoints();
    HandOver(userCommand(DebugCommandBlock::kStepOut, instructionLevel));
    return 0;
}

int CIdeDebug::Break()
{
    if (!simulator)
        return kDebugNoSimulator;
    // A halt with nothing running would stop the next command before it starts.
    if (!IsBusy())
        return 0;
    ScopedWaitCursor cursor(host);
    // The flag is set before the halt, so the worker's loops see it as soon as the simulator
    // returns.
    haltRequested = true;
    simulator->Halt();
    WaitForIdle(true);
    // Refreshing skips while the worker is busy, so it comes after WaitForIdle.
    RefreshWindows(-1, false, false);
    ShowCurrentLine();
    // The simulator may have been between two runs of the worker (its halt then answers that
    // nothing ran); the worker stopped all the same.
    return 0;
}

int CIdeDebug::Stop()
{
    if (!simulator)
        return kDebugNoSimulator;
    ScopedWaitCursor cursor(host);
    HaltWorker();
    // The simulator's session ends while the worker still exists but is halted; the worker is
    // joined afterwards.
    const int ended = simulator->EndSession();
    EndWorker();
    // Resetting the mode and the table makes the next Start or step rebuild the simulator's
    // breakpoints.
    breakpointMode = kNothingSet;
    simulatorBreakpoints.clear();
    RefreshWindows(kMemory | kRegisters | kCallStack | kVariables | kSpecialFeatures, true, false);
    IDebugDocuments& documents = host.GetDocuments();
    // The execution mark is cleared in every mapped file that is open, not only in those recorded
    // in markedDocuments.
    for (std::size_t i = 0; i < map->GetFileCount(); ++i) {
        const std::string path = map->GetFile(i);
        if (!path.empty() && documents.IsOpen(path))
            documents.ClearExecutionLine(path);
    }
    markedDocuments.clear();
    IDebugTerminalLink* link = nullptr;
    {
        std::lock_guard lock(section);
        link = terminal;
    }
    if (link)
        link->Detach();
    SetCommDebugger(nullptr);
    // kDebugEndFailed reports only a nonzero result from the simulator's EndSession; the rest of
    // the cleanup is done either way.
    return ended != 0 ? kDebugEndFailed : 0;
}

void CIdeDebug::EndSession()
{
    // Like Stop, but leaves the windows, execution marks and terminal link untouched.
    if (!simulator)
        return;
    HaltWorker();
    simulator->EndSession();
    EndWorker();
    breakpointMode = kNothingSet;
    simulatorBreakpoints.clear();
}

void CIdeDebug::OnCommandDone(intptr_t wParam, intptr_t lParam)
{
    // Example: after two quick steps, serial 5's message arrives once serial 6 has been handed
    // over. It fails the check and is dropped, and 6 reports itself. A message whose lParam is
    // another session's serial is dropped as well.
    if (static_cast<uint64_t>(lParam) != sessionSerial)
        return;
    auto isLastCommand = [&] {
        std::lock_guard lock(section);
        return static_cast<uint64_t>(wParam) == commandSerial;
    };
    if (!isLastCommand())
        return;
    // The worker posts this as it finishes, just before it goes idle; the device is read
    // here only once it is. A newer command handed over meanwhile reports itself.
    WaitForIdle(false);
    if (!isLastCommand())
        return;
    // The applied ids go into the list first, then the line is shown and the windows are
    // refreshed; the last two do nothing while the worker is busy.
    TakeAppliedBreakpointIds();
    ShowCurrentLine();
    RefreshWindows(-1, false, false);
}

// --- where the program stands --------------------------------------------------------------

void CIdeDebug::ShowCurrentLine(uint32_t address)
{
    // kNoAddress, the default, means the current program counter is used.
    if (!simulator || IsBusy())
        return;
    if (address == kNoAddress) {
        uint32_t pc = kNoAddress;
        if (simulator->GetPC(&pc) != 0 || pc == kNoAddress)
            return;
        address = pc;
    }
    IDebugDocuments& documents = host.GetDocuments();
    // Where the address runs in the source (a stop between two line starts shows the line
    // whose code holds it) and in the listing.
    int fileIndex = 0, sourceLine = 0, listingLine = 0;
    std::string sourcePath, listingPath;
    if (map->FindSourceLineAt(address, fileIndex, sourceLine))
        sourcePath = map->GetFile(static_cast<std::size_t>(fileIndex));
    if (project.GetToolkitKind() != ToolkitKind::Bascom8051 && map->FindListingLine(address, fileIndex, listingLine))
        listingPath = map->GetFile(0);
    // The listing is shown at instruction level or when the address has no source line. A BASCOM
    // toolkit never has a listing path.
    const bool listing = IsInstructionLevel() || sourcePath.empty();
    const std::string& path = listing ? listingPath : sourcePath;
    const int line = listing ? listingLine : sourceLine;
    if (path.empty()) {
        // No line to show: the old mark would name a line that does not run next.
        ClearExecutionMark();
        return;
    }
    if (!documents.IsOpen(path)) {
        if (!isReadable(path)) {
            PostOutputText("Cannot open file: " + path);
            return;
        }
    } else if (listing && !documents.ReloadIfChanged(path)) {
        PostOutputText("Cannot reload file: " + path);
    }
    if (!documents.OpenDocument(path, listing)) {
        PostOutputText("Cannot open file: " + path);
        return;
    }
    // The other view of the place is marked too where it is open, so that the user who
    // switches between source and listing finds the line that runs next in both.
    std::map<std::string, int> marks{{path, line}};
    const std::string& other = listing ? sourcePath : listingPath;
    if (!other.empty() && documents.IsOpen(other))
        marks.emplace(other, listing ? sourceLine : listingLine);
    // Old marks are cleared except on documents about to be marked again, so the same line is not
    // cleared and reset.
    for (const std::string& old : markedDocuments)
        if (!marks.count(old) && documents.IsOpen(old))
            documents.ClearExecutionLine(old);
    markedDocuments.clear();
    for (const auto& [marked, at] : marks) {
        documents.SetExecutionLine(marked, at);
        markedDocuments.push_back(marked);
    }
}

void CIdeDebug::ClearExecutionMark()
{
    IDebugDocuments& documents = host.GetDocuments();
    for (const std::string& marked : markedDocuments)
        if (documents.IsOpen(marked))
            documents.ClearExecutionLine(marked);
    markedDocuments.clear();
}

void CIdeDebug::RefreshWindows(int mask, bool clear, bool reloadSpaces)
{
    // The mask picks windows (-1 selects all of them), clear empties them instead of reading the
    // simulator, and reloadSpaces reloads the memory-space list.
    if (!simulator || IsBusy())
        return;
    IDebugWindows& windows = host.GetWindows();
    // The first refresh of a stop: the windows keep what they show as what changes are
    // marked against, however often they are refreshed until the next stop.
    if (const uint64_t stop = GetCommandSerial(); !clear && refreshedStop != stop) {
        refreshedStop = stop;
        if (IDebugMemoryWindow* memory = windows.Memory())
            memory->BeginStop();
        if (IDebugRegisterWindow* registers = windows.Registers())
            registers->BeginStop();
        if (IDebugVariablesWindow* variables = windows.Variables())
            variables->BeginStop();
    }
    if (mask & kMemory)
        RefreshMemory(clear, reloadSpaces);
    if (IDebugRegisterWindow* registers = windows.Registers(); registers && (mask & kRegisters)) {
        // Only a GNUARM toolkit name reloads the register set from the simulator on each refresh;
        // for other toolkits the values of the registers already loaded are refreshed.
        if (project.GetToolkitName().find("GNUARM") != std::string::npos)
            registers->LoadRegisters(*simulator);
        registers->RefreshValues();
        if (clear)
            registers->Repaint();
    }
    if (IDebugCallStackWindow* callStack = windows.CallStack(); callStack && (mask & kCallStack)) {
        if (clear) {
            callStack->SetText("");
        } else {
            // The call stack text holds at most 4095 characters; when the simulator fails, the
            // window keeps its previous text.
            char text[4096] = {};
            if (simulator->GetCallStack(text, sizeof text) == 0)
                callStack->SetText(text);
        }
    }
    if (mask & kVariables)
        RefreshVariables(clear, reloadSpaces);
    if (IDebugSpecialFeaturesWindow* features = windows.SpecialFeatures(); features && (mask & kSpecialFeatures))
        features->RefreshValues();
    // The variable tooltip is updated whatever the mask.
    windows.UpdateVariableTooltip();
}

void CIdeDebug::RefreshMemory(bool clear, bool reloadSpaces)
{
    IDebugMemoryWindow* memory = host.GetWindows().Memory();
    if (!memory || !simulator || IsBusy())
        return;
    const int spaces = simulator->GetMemorySpaceCount();
    if (reloadSpaces) {
        memory->ResetMemorySpaces();
        for (int i = 0; i < spaces; ++i) {
            const char* name = nullptr;
            uint32_t size = 0;
            if (simulator->GetMemorySpaceInfo(i, &name, &size) == 1)
                memory->SetMemorySpace(i, name ? name : "", size);
        }
    }
    if (clear) {
        memory->ClearAll();
        return;
    }
    // Each space is read from address 0 into a 64 KiB buffer; read may come back smaller, and a
    // larger space shows only its first 65536 bytes.
    std::vector<uint8_t> bytes(65536);
    for (int i = 0; i < spaces; ++i) {
        uint32_t read = 0;
        if (simulator->ReadMemory(0, bytes.data(), static_cast<uint32_t>(bytes.size()), &read, i) == 0)
            memory->SetSpaceData(i, bytes.data(), read);
    }
}

// --- the rest of the simulator ---------------------------------------------------------------

int CIdeDebug::IsSupported(int feature)
{
    return simulator ? simulator->IsSupported(feature) : 0;
}

int CIdeDebug::WriteMemory(uint32_t address, const uint8_t* bytes, uint32_t length, int space, int callerMask)
{
    int result = 1;
    uint32_t written = static_cast<uint32_t>(space);
    // While the worker runs the simulator is its own: the edit is refused, not raced.
    if (simulator && !IsBusy())
        result = simulator->WriteMemory(address, bytes, length, &written, space);
    // With no simulator or a busy worker, result stays 1, so a refused edit also reports the
    // error.
    if (result != 0 || written < length)
        PostOutputText("ERROR: Cannot update the memory through simulator interface");
    if (simulator && !IsBusy())
        RefreshWindows((kMemory | kRegisters | kCallStack | kVariables | kSpecialFeatures) & ~callerMask, false, false);
    return result;
}

int CIdeDebug::SendSerialData(int port, const uint8_t* bytes, uint32_t length)
{
    // An ended session (no worker) takes nothing more.
    if (!simulator || !worker)
        return kDebugNoSimulator;
    if (!bytes || length == 0)
        return 0;
    {
        std::lock_guard lock(section);
        // While busy, bytes are queued under the lock for ServePending; otherwise they go straight
        // to the simulator on this thread.
        if (busy) {
            pendingInput.insert(pendingInput.end(), bytes, bytes + length);
            return 0;
        }
    }
    simulator->SerialInput(port, bytes, static_cast<int>(length));
    return 0;
}

void CIdeDebug::SetCommDebugger(IDebugTerminalLink* link)
{
    std::lock_guard lock(section);
    terminal = link;
}

void CIdeDebug::WithTerminalLink(const std::function<void(IDebugTerminalLink*)>& use)
{
    std::lock_guard lock(section);
    // The callback runs under the lock, so SetCommDebugger cannot change the link until the
    // callback returns.
    use(terminal);
}

std::string CIdeDebug::GetListingFileName() const
{
    return map ? map->GetFileName(0) : std::string();
}

void CIdeDebug::AttachRegisterWindow()
{
    if (IDebugRegisterWindow* registers = host.GetWindows().Registers(); registers && simulator)
        registers->LoadRegisters(*simulator);
}

void CIdeDebug::AttachSpecialFeaturesWindow()
{
    if (IDebugSpecialFeaturesWindow* features = host.GetWindows().SpecialFeatures(); features && simulator)
        features->LoadFeatures(*simulator);
}

bool CIdeDebug::IsInstructionLevel()
{
    const std::string active = host.GetDocuments().GetActiveSourcePath();
    // No active source, or an active file whose name matches the listing's name (ignoring case and
    // folder), means instruction level. For example, an active file whose name is the listing's
    // name opened from another folder still counts.
    return active.empty() || platform::equalsNoCase(GetFileNameWithExt(active), map->GetFileName(0));
}

void CIdeDebug::PostOutputText(const std::string& text)
{
    host.AppendDebugText(text);
}

// --- breakpoints ---------------------------------------------------------------------------

int CIdeDebug::SetSimulatorBreakpoint(uint32_t address, int& id)
{
    id = -1;
    const int result = simulator->SetBreakpoint(address, &id);
    // Only a successful set enters the id-to-address table that AtBreakpoint scans.
    if (result == 0)
        simulatorBreakpoints[id] = address;
    return result;
}

void CIdeDebug::ClearSimulatorBreakpoint(int id)
{
    simulator->ClearBreakpoint(id);
    simulatorBreakpoints.erase(id);
}

void CIdeDebug::ClearSimulatorBreakpoints()
{
    simulator->ClearAllBreakpoints();
    simulatorBreakpoints.clear();
}

void CIdeDebug::TakeAppliedBreakpointIds()
{
    std::vector<PendingBreakpoint> applied;
    {
        std::lock_guard lock(section);
        // This applies only after the worker has applied a table. Each entry is reset to -1, then
        // given the id of the applied breakpoint at its address, so an entry whose address failed
        // or is missing ends at -1.
        if (!appliedBreakpoints)
            return;
        appliedBreakpoints = false;
        applied = pendingBreakpoints;
    }
    CBreakPointList& list = project.breakpoints;
    for (int i = 0; i < list.GetCount(); ++i) {
        list.SetSimulatorId(i, -1);
        for (const PendingBreakpoint& b : applied)
            if (b.address == list.At(i).address)
                list.SetSimulatorId(i, b.id);
    }
}

void CIdeDebug::EnsureUserBreakpoints()
{
    TakeAppliedBreakpointIds();
    bool changed = false;
    {
        std::lock_guard lock(section);
        changed = breakpointsChanged;
        // The queued change is dropped, because the table is rebuilt here from the list while the
        // worker is idle.
        breakpointsChanged = false;
    }
    // Nothing is done if the user's breakpoints are already in place and unchanged; otherwise
    // every entry with an address is set again.
    if (breakpointMode == kUserBreakpoints && !changed)
        return;
    CBreakPointList& list = project.breakpoints;
    ClearSimulatorBreakpoints();
    list.ResetSimulatorIds();
    for (int i = 0; i < list.GetCount(); ++i) {
        int id = -1;
        if (list.At(i).address != kNoAddress && SetSimulatorBreakpoint(list.At(i).address, id) == 0)
            list.SetSimulatorId(i, id);
    }
    breakpointMode = kUserBreakpoints;
}

int CIdeDebug::CheckBreakpointLine(const std::string& file, int& line)
{
    if (!simulator)
        return 0;
    uint32_t address = kNoAddress;
    // FindCodeLine may move line to the line that has code; the address it finds is not used here.
    return map->FindCodeLine(file, line, address) ? 0 : kDebugNoCode;
}

int CIdeDebug::ToggleBreakpoint(const std::string& file, int line)
{
    CBreakPointList& list = project.breakpoints;
    uint32_t address = kNoAddress;
    if (simulator) {
        int codeLine = line;
        // With a simulator, only a line that itself has code is accepted; a line whose code starts
        // further on is refused, since CheckBreakpointLine moves it first.
        if (!map->FindCodeLine(file, codeLine, address) || codeLine != line)
            return kDebugNoCode;
    }
    const bool running = IsBusy();
    // Ids are taken only while idle, because the worker may still be applying a table.
    if (!running)
        TakeAppliedBreakpointIds();
    // In every-line mode only the list changes, and EnsureUserBreakpoints or VerifyBreakpoints
    // puts it into the simulator later.
    const bool inSimulator = simulator && breakpointMode == kUserBreakpoints;

    if (list.Find(file, line) >= 0) {
        int id = -1;
        if (!list.Remove(file, line, id))
            return kDebugNoCode;
        if (inSimulator && !running && id >= 0)
            ClearSimulatorBreakpoint(id);
    } else {
        if (!list.Add(file, line, address))
            return kDebugNoCode;
        if (inSimulator && !running) {
            int id = -1;
            if (SetSimulatorBreakpoint(address, id) != 0) {
                // A breakpoint the simulator refuses is also taken out of the list, so the list
                // and the simulator agree.
                list.Remove(file, line, id);
                return kDebugNoCode;
            }
            list.SetSimulatorId(list.GetCount() - 1, id);
        }
    }
    // While running, the whole table is rebuilt from the list and queued; the ids come back
    // through TakeAppliedBreakpointIds after the worker applies it.
    if (inSimulator && running) {
        // The worker sets the new table between two runs of the simulator.
        std::lock_guard lock(section);
        pendingBreakpoints.clear();
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.At(i).address != kNoAddress)
                pendingBreakpoints.push_back({list.At(i).address, -1});
        breakpointsChanged = true;
        appliedBreakpoints = false;
    }
    return 0;
}

void CIdeDebug::VerifyBreakpoints(bool& invalid, bool& moved)
{
    invalid = false;
    moved = false;
    IDebugDocuments& documents = host.GetDocuments();
    CBreakPointList& list = project.breakpoints;
    // The list is rebuilt from the documents' marks first; without a simulator that is all this
    // does.
    list.RebuildFromDocuments(documents.GetBreakpointDocuments());
    if (!simulator)
        return;
    {
        std::lock_guard lock(section);
        breakpointsChanged = false;
        appliedBreakpoints = false;
    }
    list.ResetSimulatorIds();
    ClearSimulatorBreakpoints();
    for (int i = 0; i < list.GetCount();) {
        std::string file;
        int line = 0;
        list.GetBreakPoint(i, file, line);
        int codeLine = line;
        uint32_t address = kNoAddress;
        if (!map->FindCodeLine(file, codeLine, address)) {
            PostOutputText(format("Error in verifying the breakpoint. Disabling it. %s:%d\n", file.c_str(), line));
            documents.SetBreakpointLine(file, line, false);
            list.RemoveAt(i);
            invalid = true;
            continue;
        }
        if (codeLine != line) {
            PostOutputText(format("Breakpoint is moved from %s:%d to line %d\n", file.c_str(), line, codeLine));
            documents.SetBreakpointLine(file, line, false);
            moved = true;
            if (list.Find(file, codeLine) >= 0) {
                // That line has a breakpoint already: the two are one.
                list.RemoveAt(i);
                continue;
            }
            documents.SetBreakpointLine(file, codeLine, true);
            list.SetLine(i, codeLine);
        }
        // A kept entry gets its code address even when the simulator refuses to set it; its id
        // then stays -1.
        list.SetAddress(i, address);
        int id = -1;
        if (SetSimulatorBreakpoint(address, id) == 0)
            list.SetSimulatorId(i, id);
        ++i;
    }
    breakpointMode = kUserBreakpoints;
}

void CIdeDebug::SetLineBreakpoints()
{
    {
        std::lock_guard lock(section);
        breakpointsChanged = false;
        appliedBreakpoints = false;
    }
    ClearSimulatorBreakpoints();
    project.breakpoints.ResetSimulatorIds();
    std::set<uint32_t> done;
    bool first = true;
    int lastFile = 0, lastLine = 0;
    for (std::size_t i = 0; i < map->GetMappingCount(); ++i) {
        const IDE_ADDRESS_MAPPING mapping = map->GetMapping(i);
        // File index 0 is the listing, which gets no line breakpoints.
        if (mapping.fileIndex == 0)
            continue;
        // Example: mappings (1, 10, 0x100), (1, 10, 0x104) and (1, 11, 0x108) give breakpoints at
        // 0x100 and 0x108. The set `done` keeps an address shared by two lines from being set
        // twice.
        if (first || mapping.fileIndex != lastFile || mapping.line != lastLine) {
            int id = -1;
            if (done.insert(mapping.address).second)
                SetSimulatorBreakpoint(mapping.address, id);
            lastFile = mapping.fileIndex;
            lastLine = mapping.line;
            first = false;
        }
    }
    breakpointMode = kEveryLine;
}

} // namespace ide
