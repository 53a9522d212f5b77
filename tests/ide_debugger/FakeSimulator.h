// A simulator of the test's own for the debugger windows' logic: memory spaces of chosen
// sizes, a program counter and frame, registers by name and a list of special features,
// every write recorded. Execute ends the runs the test scripted, one a call, then holds the
// worker until Halt, so a test can keep a session running; everything else returns at once.
#pragma once

#include "contracts/IdeSimInterfaces.h"
#include "ide/debugger/CIdeDebug.h"
#include "ide/settings/CProject.h"

#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ide::debugtest {

// Tests drive a session through this object and read its public fields back. Execute and Halt
// share the private mutex, condition variable and halted flag, so a worker thread blocked in
// Execute is released by a Halt from another thread.
class FakeSimulator final : public IdeSimInterface {
public:
    // The position of a Space in spaces is the space number that ReadMemory, WriteMemory and Poke
    // take, and its size is the length of bytes.
    struct Space {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // Each WriteMemory call is recorded as it was asked, before the bounds check, so refused
    // writes appear here too.
    struct Write {
        uint32_t address;
        std::vector<uint8_t> bytes;
        int space;
    };
    // Where a scripted run leaves the program counter, and what EndedAtBreakpoint says then.
    struct RunEnd {
        uint32_t pc;
        bool atBreakpoint;
    };

    FakeSimulator()
    {
        // The spaces are numbered 0 CODE, 1 SFR, 2 DATA and 3 XDATA, with 0x10000, 0x100, 0x100
        // and 0x10000 bytes, all zero to start.
        spaces = {{"CODE", std::vector<uint8_t>(0x10000)},
                  {"SFR", std::vector<uint8_t>(0x100)},
                  {"DATA", std::vector<uint8_t>(0x100)},
                  {"XDATA", std::vector<uint8_t>(0x10000)}};
    }

    void Delete(int) override { deleted = true; }
    void SetPluginsDelegate(IPluginsDelegate*) override {}
    int GetRegisterCount() override { return 0; }
    const char* GetRegisterName(int) override { return ""; }
    // operator[] adds a zero entry for a name not seen before, so reading any unset register gives
    // 0.
    uint32_t GetRegister(const char* name) override { return registers[name]; }
    int SetRegister(const char* name, uint32_t value) override
    {
        registers[name] = value;
        return 0;
    }
    void SimulateTimers(int) override {}
    void SimulateInterrupts(int) override {}
    void SimulateSerialPort(int) override {}
    void SetOptionFlag(int) override {}
    void SetOptionString(const char*) override {}
    int GetSpecialFeatureCount() override { return static_cast<int>(features.size()); }
    // An index outside features returns 1 and leaves *feature untouched; 0 means it was filled.
    int GetSpecialFeature(int index, spec_feature* feature) override
    {
        if (index < 0 || index >= static_cast<int>(features.size()))
            return 1;
        *feature = features[index];
        return 0;
    }
    int SetSpecialFeature(int index, const spec_feature* feature) override
    {
        // The write is logged before the range check, so a test also sees writes that were
        // refused.
        featureWrites.push_back({index, *feature});
        if (index < 0 || index >= static_cast<int>(features.size()))
            return 1;
        // A feature whose kind is 2 keeps its value, yet the call still returns 0.
        if (features[index].kind != 2)
            features[index].value = feature->value;
        return 0;
    }
    // Only kSimFeatureTellsRunEnds can be reported as supported, and only while tellsRunEnds is
    // set; every other feature answers 0.
    int IsSupported(int feature) override { return feature == kSimFeatureTellsRunEnds && tellsRunEnds ? 1 : 0; }
    void Configure(const SimulatorRunSettings*) override {}
    int LoadHexFile(const char*) override { return 0; }
    int SerialInput(int, const uint8_t*, int length) override { return length; }
    // Every breakpoint gets id 1, so ids cannot tell breakpoints apart.
    int SetBreakpoint(uint32_t, int* id) override
    {
        *id = 1;
        return 0;
    }
    void ClearBreakpoint(int) override {}
    void ClearAllBreakpoints() override {}
    int GetMemorySpaceCount() override { return static_cast<int>(spaces.size()); }
    // Success here is 1 and failure is 0, the reverse of ReadMemory and WriteMemory. Either
    // out-pointer may be null. The name points into the stored string, so it stays usable only
    // while spaces is unchanged.
    int GetMemorySpaceInfo(int index, const char** name, uint32_t* size) override
    {
        if (index < 0 || index >= static_cast<int>(spaces.size()))
            return 0;
        if (name)
            *name = spaces[index].name.c_str();
        if (size)
            *size = static_cast<uint32_t>(spaces[index].bytes.size());
        return 1;
    }
    // Reads as far as the space goes; a read that starts past it fails.
    int ReadMemory(uint32_t address, uint8_t* buffer, uint32_t length, uint32_t* read, int space) override
    {
        // Every call is counted, including ones that fail.
        ++reads;
        *read = 0;
        if (space < 0 || space >= static_cast<int>(spaces.size()) || address >= spaces[space].bytes.size())
            return 1;
        const std::vector<uint8_t>& bytes = spaces[space].bytes;
        *read = std::min<uint32_t>(length, static_cast<uint32_t>(bytes.size() - address));
        std::memcpy(buffer, bytes.data() + address, *read);
        return 0;
    }
    int WriteMemory(uint32_t address, const uint8_t* bytes, uint32_t length, uint32_t* written, int space) override
    {
        writes.push_back({address, std::vector<uint8_t>(bytes, bytes + length), space});
        *written = 0;
        // A write must fit whole: 4 bytes at 0xFE in SFR fails with *written = 0 and nothing
        // copied.
        if (space < 0 || space >= static_cast<int>(spaces.size()) || address + length > spaces[space].bytes.size())
            return 1;
        std::memcpy(spaces[space].bytes.data() + address, bytes, length);
        *written = length;
        return 0;
    }
    int GetPC(uint32_t* value) override
    {
        *value = pc;
        return 0;
    }
    int GetPCAndFrame(uint32_t* value, uint32_t* base) override
    {
        *value = pc;
        *base = frame;
        // With pcFails set, the call still fills both values but reports failure.
        return pcFails ? 1 : 0;
    }
    int GetCallStack(char* buffer, int capacity) override
    {
        // The call stack is always empty text; a zero capacity leaves the buffer untouched.
        if (capacity > 0)
            buffer[0] = '\0';
        return 0;
    }
    int EndedAtBreakpoint() override { return endedAtBreakpoint ? 1 : 0; }
    void Reset() override {}
    int EndSession() override { return 0; }
    // Halt sets halted under the lock before notifying. A Halt that comes before Execute starts
    // waiting is therefore not lost: that later Execute returns at once.
    int Halt() override
    {
        std::lock_guard lock(mutex);
        halted = true;
        wake.notify_all();
        return 0;
    }
    int StepInstruction() override { return 0; }
    int ExecuteToPC(uint32_t, int32_t, uint8_t, uint8_t, uint8_t) override { return 0; }
    // Scripted ends are used front first, one per call. Each sets pc and endedAtBreakpoint and
    // returns without blocking. Once runEnds is empty, the call blocks until Halt.
    int Execute(int32_t) override
    {
        std::unique_lock lock(mutex);
        ++executes;
        if (!runEnds.empty()) {
            pc = runEnds.front().pc;
            endedAtBreakpoint = runEnds.front().atBreakpoint;
            runEnds.erase(runEnds.begin());
            return 0;
        }
        // The predicate covers spurious wakeups and a halted flag that was already set.
        wake.wait(lock, [this] { return halted; });
        // Clearing the flag makes the next unscripted Execute wait for a fresh Halt.
        halted = false;
        return 0;
    }
    int StepOver(int) override { return 0; }
    int StepOut(int) override { return 0; }

    // Poke writes straight into a space without adding to writes, so a test can seed memory that a
    // session later reads. The bytes must fit inside the space.
    void Poke(int space, uint32_t address, std::initializer_list<uint8_t> bytes)
    {
        std::copy(bytes.begin(), bytes.end(), spaces[space].bytes.begin() + address);
    }

    // Tests may reshape spaces to choose memory sizes; every index-taking method checks against
    // its current size.
    std::vector<Space> spaces;
    std::map<std::string, uint32_t> registers;
    std::vector<spec_feature> features;
    std::vector<std::pair<int, spec_feature>> featureWrites;
    std::vector<Write> writes;
    // pc is what GetPC and GetPCAndFrame report until a scripted run end replaces it; frame is
    // only reported.
    uint32_t pc = 0, frame = 0;
    bool pcFails = false;
    bool tellsRunEnds = false; // set before the session is made
    // Each RunEnd is consumed by one Execute, in order.
    std::vector<RunEnd> runEnds;
    int executes = 0;
    // This is overwritten by each scripted run end and read by EndedAtBreakpoint.
    bool endedAtBreakpoint = false;
    int reads = 0;
    bool deleted = false;

private:
    // This mutex guards halted and the runEnds bookkeeping inside Execute.
    std::mutex mutex;
    std::condition_variable wake;
    bool halted = false;
};

// A session of an SDCC project on the simulator, its worker waiting for a command.
inline std::unique_ptr<CIdeDebug> StartFakeSession(IDebugSessionHost& host, CProject& project,
                                                   std::unique_ptr<CIdeDebugMap> map, FakeSimulator& simulator)
{
    // These names are written into the project before the session is constructed from it.
    project.settings.toolkitName = "SDCC 8051";
    project.settings.debugger = "Tessaly 8051 Simulator";
    // The simulator is passed by address, so the test keeps its own object and can inspect its
    // fields while the session runs.
    auto session = std::make_unique<CIdeDebug>(host, project, std::move(map), nullptr, &simulator);
    // The worker is started before returning, so the caller can issue commands right away.
    session->StartWorker();
    return session;
}

} // namespace ide::debugtest
