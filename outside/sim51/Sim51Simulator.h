// One simulated generic 8051 behind the simulator interface: program loading, memory
// spaces, registers, breakpoints, and the execute and step operations with a call stack
// kept from the calls and returns it executes. Timers, interrupts and the serial port are
// not modelled: their switches change nothing.
#pragma once

#include "contracts/IdeSimInterfaces.h"
#include "outside/sim51/Cpu8051.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Sim51Simulator final : public IdeSimInterface {
public:
    // Memory spaces, by index.
    enum Space { kCode = 0, kSfr = 1, kData = 2, kXdata = 3, kSpaceCount = 4 };

    Sim51Simulator(IdeSimInterfaceMessageCallback* messages, IdeSimInterfaceSymbolLookupCallback* symbols,
                   IdeSimInterfaceDataPortCallback* dataPort);
    virtual ~Sim51Simulator(); // releases the callbacks
    Sim51Simulator(const Sim51Simulator&) = delete;
    Sim51Simulator& operator=(const Sim51Simulator&) = delete;

    void Delete(int flags) override;
    void SetPluginsDelegate(IPluginsDelegate* delegate) override { plugins = delegate; }
    int GetRegisterCount() override;
    const char* GetRegisterName(int index) override;
    uint32_t GetRegister(const char* name) override; // 0 for an unknown name
    void SetRegister(const char* name, uint32_t value) override;
    void SimulateTimers(int) override {}
    void SimulateInterrupts(int) override {}
    void SimulateSerialPort(int) override {}
    void SetOptionFlag(int) override {}
    void SetOptionString(const char*) override {}
    int GetSpecialFeatureCount() override { return 0; }
    int GetSpecialFeature(int, spec_feature*) override { return 1; }
    int SetSpecialFeature(int, const spec_feature*) override { return 1; }
    int IsSupported(int feature) override;
    void Configure(const SimulatorRunSettings*) override {}
    int LoadHexFile(const char* path) override;
    void SerialInput(int, const uint8_t*, int) override {} // no serial port to receive them
    int SetBreakpoint(uint32_t address, int* id) override;
    void ClearBreakpoint(int id) override { breakpoints.erase(id); }
    void ClearAllBreakpoints() override { breakpoints.clear(); }
    int GetMemorySpaceCount() override { return kSpaceCount; }
    int GetMemorySpaceInfo(int index, const char** name, uint32_t* size) override;
    int ReadMemory(uint32_t address, uint8_t* buffer, uint32_t length, uint32_t* read, int space) override;
    int WriteMemory(uint32_t address, const uint8_t* bytes, uint32_t length, uint32_t* written, int space) override;
    int GetPC(uint32_t* pc) override;
    // The frame base is the stack pointer.
    int GetPCAndFrame(uint32_t* pc, uint32_t* frame) override;
    int GetCallStack(char* buffer, int capacity) override;
    void Reset() override;
    int EndSession() override;
    int Halt() override;
    int StepInstruction() override;
    int ExecuteToPC(uint32_t target, int32_t limit, uint8_t, uint8_t, uint8_t) override;
    int Execute(int32_t limit) override;
    // Both step at instruction level: a call is one step for StepOver.
    int StepOver(int instructionLevel) override;
    int StepOut(int instructionLevel) override;

private:
    struct Frame {
        uint16_t returnAddress;
        uint8_t sp; // the stack pointer with the return address pushed
    };

    // One instruction, keeping the call stack; false for an illegal one (reported).
    bool StepOne(Executed& executed);
    // Runs until finished says so after an instruction, a breakpoint (not before the first
    // instruction), a halt or the limit; 1 when an illegal instruction stopped it.
    int Run(int32_t limit, const std::function<bool(const Executed&)>& finished);
    bool HasBreakpointAt(uint16_t address) const;
    void ReportRegisters();
    void Report(const std::string& text);
    std::string FunctionName(uint32_t address);
    // The byte at an address of a space, null outside it.
    uint8_t* At(int space, uint32_t address);

    Cpu8051 cpu;
    IdeSimInterfaceMessageCallback* messages;
    IdeSimInterfaceSymbolLookupCallback* symbols;
    IdeSimInterfaceDataPortCallback* dataPort;
    IPluginsDelegate* plugins = nullptr;
    std::map<int, uint16_t> breakpoints; // id -> address
    int nextBreakpointId = 1;
    std::vector<Frame> calls;
    // Set by Halt from any thread; the next run, or the one in progress, stops and clears it.
    std::atomic<bool> haltRequested{false};
};
