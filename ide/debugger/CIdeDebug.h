// One debug run of the current project on a simulator library. The session owns the debug
// map, the simulator and its library, and a worker thread of its own that alone runs the
// simulator's execute and step operations, so the window stays live while the program runs.
// The user-interface thread hands the worker one command at a time and touches the
// simulator only while the worker is idle, with one exception: Halt, which stops a run in
// progress. Each time the worker comes back it posts kDebugDoneMessage; the application
// hands it to OnCommandDone, which marks the execution line and refreshes the windows.
#pragma once

#include "contracts/IdeSimInterfaces.h"
#include "ide/debugger/CIdeDebugMap.h"
#include "ide/debugger/CIdeSimLibrary.h"
#include "ide/debugger/DebugCommandBlock.h"
#include "ide/debugger/IDebugSerialSession.h"
#include "ide/debugger/IDebugTerminalLink.h"
#include "ide/debugger/IdeSimDebugDataPort.h"
#include "platform/Event.h"
#include "platform/Messages.h"
#include "platform/Thread.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ide {

class CProject;
class IDebugPluginBridge;
class IDebugSessionHost;

// The thread message the worker posts after every wake-up: wParam the serial number of the
// last command it finished, lParam the session's serial number.
inline constexpr unsigned kDebugDoneMessage = 0x8002;

// Result codes of the session.
inline constexpr int kDebugNoSimulator = 1161;
inline constexpr int kDebugEndFailed = 1163;
inline constexpr int kDebugNoCode = 1164;
inline constexpr int kDebugMapFailed = 1171;
inline constexpr int kDebugMapWithoutSources = 1172;
inline constexpr int kDebugProgramNotLoaded = 1173;
inline constexpr int kDebugLibraryFailed = 1174;
// A variable's write refused: the program runs, or the value cannot be written.
inline constexpr int kDebugWriteBusy = 1175;
inline constexpr int kDebugWriteRefused = 1176;

class CIdeDebug : public IdeSimDataPortSession, public IDebugSerialSession {
public:
    // Breakpoint modes: what the session has set in the simulator.
    enum BreakpointMode { kNothingSet = 0, kUserBreakpoints = 1, kEveryLine = 2 };
    // Window bits of RefreshWindows.
    enum WindowBit : int { kMemory = 1, kRegisters = 2, kCallStack = 4, kVariables = 8, kSpecialFeatures = 0x100 };
    // Instructions the worker runs between looks at what the user-interface thread asked for
    // meanwhile (typed serial bytes, breakpoints toggled while running).
    static constexpr int32_t kRunSlice = 200000;

    // The session takes the map, the library and the simulator (deleted with Delete(1)).
    CIdeDebug(IDebugSessionHost& host, CProject& project, std::unique_ptr<CIdeDebugMap> map,
              std::unique_ptr<CIdeSimLibrary> library, IdeSimInterface* simulator);
    virtual ~CIdeDebug();
    CIdeDebug(const CIdeDebug&) = delete;
    CIdeDebug& operator=(const CIdeDebug&) = delete;

    // Starts the worker and waits (serving sent messages) until it first waits for a command.
    void StartWorker();

    int Start(bool run);
    int Go();
    int StepInto();
    int StepOver();
    int StepOut();
    // Stops a running command and shows where the program stands: 0 once it stopped.
    int Break();
    // Ends the run: 0, or 1163 when the simulator reported an error ending it.
    int Stop();
    // Ends the run without the clean-up the user sees (program exit).
    void EndSession();

    // The worker's done message (kDebugDoneMessage); one from another session or for an
    // earlier command is ignored.
    void OnCommandDone(intptr_t wParam, intptr_t lParam);
    void ShowCurrentLine(uint32_t address = CIdeDebugMap::kNoAddress);
    void RefreshWindows(int mask, bool clear, bool reloadSpaces);
    void RefreshMemory(bool clear, bool reloadSpaces);
    // The variables window: the memory-type names when reloading, and unless clearing, the
    // rows of the stop with their values.
    void RefreshVariables(bool clear, bool reloadNames);
    // Writes a value typed for a variable row in the byte order its value was read and
    // stores it in the row: 0, kDebugWriteBusy while the program runs, kDebugWriteRefused
    // for a row whose bytes cannot be written (no value read, past its memory space), or
    // the simulator's failure.
    int WriteVariable(IDE_WatchVariable& row, uint64_t value);
    WatchContext GetWatchContext() const;

    bool IsBusy() const;
    int IsSupported(int feature);
    // Refused (1) while the worker runs.
    int WriteMemory(uint32_t address, const uint8_t* bytes, uint32_t length, int space, int callerMask);
    // Bytes typed in the terminal for the simulated serial port; while the worker runs they
    // wait for it to hand them over.
    int SendSerialData(int port, const uint8_t* bytes, uint32_t length) override;
    void SetCommDebugger(IDebugTerminalLink* link) override;
    void WithTerminalLink(const std::function<void(IDebugTerminalLink*)>& use) override;
    std::string GetListingFileName() const;
    void AttachRegisterWindow();
    void AttachSpecialFeaturesWindow();
    bool IsInstructionLevel();

    // Breakpoints.
    int ToggleBreakpoint(const std::string& file, int line);
    int CheckBreakpointLine(const std::string& file, int& line);
    void VerifyBreakpoints(bool& invalid, bool& moved);
    void SetLineBreakpoints();
    int GetBreakpointMode() const { return breakpointMode; }

    // Appends a text to the Debug pane (any thread).
    void PostOutputText(const std::string& text);

    const CIdeDebugMap& GetMap() const { return *map; }
    IdeSimInterface* GetSimulator() const { return simulator; }
    bool HasWorker() const { return worker != nullptr; }
    uint64_t GetSessionSerial() const { return sessionSerial; }
    // The serial number of the last command handed to the worker.
    uint64_t GetCommandSerial() const;

private:
    struct PendingBreakpoint {
        uint32_t address;
        int id; // set by whoever applied it
    };

    // The command hand-over: waits (serving sent messages) for the worker to be idle, then
    // fills the block and wakes the worker.
    void HandOver(const DebugCommandBlock& command);
    // Waits until the worker is idle; while it runs, the simulator is asked to halt now and
    // then (a halt that came between two of its operations would be lost).
    void WaitForIdle(bool halting);
    // Stops a command in progress and waits for the worker to be idle.
    void HaltWorker();
    // Asks the worker to end and waits for it; the plug-ins end on its side.
    void EndWorker();

    void WorkerMain();
    // Runs one command on the worker; false when it failed.
    bool RunCommand(const DebugCommandBlock& command);
    bool RunSliced(int32_t limit);
    bool StepLines(const DebugCommandBlock& command);
    bool StepInstructions();
    // Between runs on the worker: typed bytes and breakpoints toggled while running.
    void ServePending();
    // Whether the simulator's last run or step ended with the program come to a breakpoint;
    // pc is where it stands.
    bool EndedAtBreakpoint(uint32_t pc) const;
    bool AtBreakpoint(uint32_t pc) const;

    // Simulator breakpoints, kept with their addresses (the user-interface thread while the
    // worker is idle, the worker while it runs).
    int SetSimulatorBreakpoint(uint32_t address, int& id);
    void ClearSimulatorBreakpoint(int id);
    void ClearSimulatorBreakpoints();
    // Sets the user's breakpoints again when the simulator holds others or toggles came in
    // while the worker ran; ids are stored in the project's list.
    void EnsureUserBreakpoints();
    void TakeAppliedBreakpointIds();
    void ClearExecutionMark();

    IDebugSessionHost& host;
    CProject& project;
    std::unique_ptr<CIdeDebugMap> map;
    std::unique_ptr<CIdeSimLibrary> library;
    IdeSimInterface* simulator;
    const bool tellsRunEnds; // whether a run's end on a breakpoint is the simulator's to say
    std::unique_ptr<IDebugPluginBridge> bridge; // the worker's
    int breakpointMode = kNothingSet;
    std::map<int, uint32_t> simulatorBreakpoints; // id -> address
    std::vector<std::string> markedDocuments; // where the execution line is shown
    // The command whose stop the windows were last refreshed for; none before the first.
    std::optional<uint64_t> refreshedStop;

    const platform::ThreadId uiThread;
    const uint64_t sessionSerial;
    std::unique_ptr<platform::Thread> worker;

    // Guards everything below, shared with the worker.
    mutable std::mutex section;
    platform::Event event{platform::Event::Reset::Manual};
    platform::Event idle{platform::Event::Reset::Manual};
    bool busy = true;
    bool endRequested = false;
    DebugCommandBlock block;
    uint64_t commandSerial = 0;   // of the last command handed over
    uint64_t finishedSerial = 0;  // of the last command the worker finished
    std::vector<uint8_t> pendingInput;
    bool breakpointsChanged = false;           // toggled while the worker ran
    std::vector<PendingBreakpoint> pendingBreakpoints; // what the worker is to set then
    bool appliedBreakpoints = false;           // the worker set pendingBreakpoints
    IDebugTerminalLink* terminal = nullptr;
    std::atomic<bool> haltRequested{false};
};

} // namespace ide
