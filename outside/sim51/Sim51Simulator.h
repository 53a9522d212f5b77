// One simulated 8051-family device behind the simulator interface: program loading, memory
// spaces, registers, special features, breakpoints, the serial port's two directions, and
// the execute and step operations with a call stack kept from the calls, interrupts and
// returns it executes.
#pragma once

#include "contracts/IdeSimInterfaces.h"
#include "outside/sim51/BreakpointTable.h"
#include "outside/sim51/Device8051.h"
#include "outside/sim51/Sim51Features.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace sim51 {

class Sim51Simulator final : public IdeSimInterface {
public:
    // Memory spaces, by index. BIT is the bit-addressable space, one byte per bit address
    // (0x00-0x7F the bits of internal RAM 0x20-0x2F, 0x80-0xFF those of the SFRs at
    // addresses that are multiples of 8): it reads 0 or 1, and a write sets the bit when the
    // byte is not 0, leaving the other bits of its byte as they were.
    enum Space { kCode = 0, kSfr = 1, kData = 2, kXdata = 3, kBit = 4, kSpaceCount = 5 };

    Sim51Simulator(Device8051::Variant variant, IdeSimInterfaceMessageCallback* messages,
                   IdeSimInterfaceSymbolLookupCallback* symbols, IdeSimInterfaceDataPortCallback* dataPort);
    virtual ~Sim51Simulator(); // releases the callbacks
    Sim51Simulator(const Sim51Simulator&) = delete;
    Sim51Simulator& operator=(const Sim51Simulator&) = delete;

    void Delete(int flags) override;
    void SetPluginsDelegate(IPluginsDelegate* delegate) override { plugins = delegate; }
    int GetRegisterCount() override;
    const char* GetRegisterName(int index) override;
    uint32_t GetRegister(const char* name) override; // 0 for an unknown name
    int SetRegister(const char* name, uint32_t value) override;
    void SimulateTimers(int on) override { device.timersOn = on != 0; }
    void SimulateInterrupts(int on) override { device.interruptsOn = on != 0; }
    void SimulateSerialPort(int on) override { device.serialOn = on != 0; }
    void SetOptionFlag(int) override {}
    void SetOptionString(const char*) override {}
    int GetSpecialFeatureCount() override { return Sim51Features::kCount; }
    int GetSpecialFeature(int index, spec_feature* feature) override { return features.Get(index, feature); }
    int SetSpecialFeature(int index, const spec_feature* feature) override { return features.Set(index, feature); }
    int IsSupported(int feature) override;
    void Configure(const SimulatorRunSettings*) override {}
    int LoadHexFile(const char* path) override;
    int SerialInput(int port, const uint8_t* bytes, int length) override;
    int SetBreakpoint(uint32_t address, int* id) override;
    void ClearBreakpoint(int id) override { breakpoints.Clear(id); }
    void ClearAllBreakpoints() override { breakpoints.ClearAll(); }
    int GetMemorySpaceCount() override { return kSpaceCount; }
    int GetMemorySpaceInfo(int index, const char** name, uint32_t* size) override;
    int ReadMemory(uint32_t address, uint8_t* buffer, uint32_t length, uint32_t* read, int space) override;
    int WriteMemory(uint32_t address, const uint8_t* bytes, uint32_t length, uint32_t* written, int space) override;
    int GetPC(uint32_t* pc) override;
    // The frame base is the stack pointer.
    int GetPCAndFrame(uint32_t* pc, uint32_t* frame) override;
    int GetCallStack(char* buffer, int capacity) override;
    int EndedAtBreakpoint() override { return endedAtBreakpoint ? 1 : 0; }
    void Reset() override;
    int EndSession() override;
    int Halt() override;
    int StepInstruction() override;
    int ExecuteToPC(uint32_t target, int32_t limit, uint8_t, uint8_t, uint8_t) override;
    int Execute(int32_t limit) override;
    // Both work at instruction level whatever the flag: the caller repeats them for a line.
    // Like a run they stop at a breakpoint the program comes to after their first
    // instruction, in the call or interrupt handler they run through as anywhere else. In
    // idle a step waits for the interrupt that ends it (or a halt); in power-down the steps
    // are refused.
    int StepOver(int instructionLevel) override;
    int StepOut(int instructionLevel) override;

private:
    struct Frame {
        uint16_t returnAddress;
        uint8_t sp; // the stack pointer with the return address pushed
    };

    // One step of the device, keeping the call stack; false for an undefined opcode that
    // stopped it (reported).
    bool StepOne(Device8051::Stepped& stepped);
    // Runs until finished says so after a step, a breakpoint when they count (not before
    // the first instruction, nor while the CPU is stopped), a halt or the limit (steps of
    // the device, cycles of idle among them); 1 when an undefined opcode stopped it.
    template <typename Finished>
    int Run(int32_t limit, bool atBreakpoints, Finished finished);
    // The program has come to a breakpoint: after a step of this run, with the CPU running.
    bool ComeToBreakpoint(int64_t steps) const;
    // True, with a message, when the device is powered down: no step can run then.
    bool RefusedPoweredDown();
    // Halt reaches only what runs between these two.
    void BeginRun();
    void EndRun();
    void ReportRegisters();
    void Report(const std::string& text);
    std::string FunctionName(uint32_t address);
    // The byte at an address of a space, null outside it (and for the bit space).
    uint8_t* At(int space, uint32_t address);
    // The byte that holds a bit address and the bit's mask in it; null outside the space.
    uint8_t* BitAt(uint32_t address, uint8_t& mask);

    Device8051 device;
    Sim51Features features{device};
    IdeSimInterfaceMessageCallback* messages;
    IdeSimInterfaceSymbolLookupCallback* symbols;
    IdeSimInterfaceDataPortCallback* dataPort;
    IPluginsDelegate* plugins = nullptr;
    BreakpointTable breakpoints;
    std::vector<Frame> calls;
    std::mutex haltLock; // orders Halt against the start and end of a run
    bool running = false;
    std::atomic<bool> haltRequested{false};
    bool endedAtBreakpoint = false; // the last run's, when it counted breakpoints
};

} // namespace sim51
