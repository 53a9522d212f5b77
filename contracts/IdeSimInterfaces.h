// The boundary between the program and a simulator library: the factory the library hands
// out, the simulator instances it makes, the callback objects the program gives each
// simulator, and the records that cross with them. Both sides build from this one header.
// Operations keep their declared order; slots the program never calls are kept as
// Reserved<n> so every operation stays at its position.
#pragma once

#include <cstdint>

// What IdeSimInterface::IsSupported is asked about.
enum SimFeature : int32_t {
    kSimFeatureStepOut = 1,
    kSimFeatureOptions = 3,        // SetOptionFlag and SetOptionString
    kSimFeatureVisualPlugins = 4,
    kSimFeatureTellsRunEnds = 5,   // EndedAtBreakpoint
};

// Handed to IdeSimInterface::Configure: the loader's serial settings and how the program
// got to the simulator.
struct SimulatorRunSettings {
    int32_t commPort;
    int32_t commBaud;
    int32_t commDataBits;
    int32_t commParity;
    int32_t commStopBits;
    int32_t commEcho;
    int32_t commFlow;
    int32_t unused7;
    int32_t unused8;
    int32_t programChanged; // 0 only when a hardware debugger already holds this program
    int32_t targetKind;     // 2 for the Vantor/Tarrow loader's target, else 1
    int32_t unused11;
    int32_t unused12;
    int32_t unused13;
};

// The items of a choice feature; owned by the library.
struct SpecFeatureChoices {
    int32_t count;
    int32_t current;
    const char* const* items;
};

// One special feature of the simulated device. The value is pointer-sized: a choice feature
// read from the library carries the address of its SpecFeatureChoices there.
struct spec_feature {
    int32_t kind; // 1 switch, 2 choice, 3 number
    char name[33];
    char action[35];
    intptr_t value; // switch: 1/0; number; choice: SpecFeatureChoices* read, chosen index written
};

// The visual plug-ins' side, as the simulator sees it.
class IPluginsDelegate {
public:
    virtual ~IPluginsDelegate() = default;
    virtual void StartDebugging() = 0;
    virtual void EndDebugging() = 0;
    virtual void SetRegisters(const char* const* names, const int32_t* values, int count) = 0;
    virtual bool HasPlugins() = 0;
};

// The program's callbacks. The simulator owns them once created and ends them with Release.
class IdeSimInterfaceMessageCallback {
public:
    virtual void Message(int kind, const char* text) = 0;
    virtual void Release() = 0;

protected:
    ~IdeSimInterfaceMessageCallback() = default;
};

class IdeSimInterfaceSymbolLookupCallback {
public:
    // The name of the function holding address (or the address as "0x%04X"), in a buffer
    // that the next look-up overwrites; inside tells whether second lies in that function.
    virtual const char* GetSymbolName(uint32_t address, uint32_t second, int* inside, uint32_t* start,
                                      uint32_t* end) = 0;
    virtual bool IsFunctionStart(uint32_t address) = 0;
    virtual void Release() = 0;

protected:
    ~IdeSimInterfaceSymbolLookupCallback() = default;
};

class IdeSimInterfaceDataPortCallback {
public:
    // Bytes the simulated serial port sends out.
    virtual void WriteData(int port, const uint8_t* bytes, int length) = 0;
    virtual void Release() = 0;

protected:
    ~IdeSimInterfaceDataPortCallback() = default;
};

// One simulator instance. Integer results: 0 is success unless said otherwise.
// Threads: Halt, SetBreakpoint, ClearBreakpoint, ClearAllBreakpoints and SerialInput may be
// called from another thread while an execute or step operation runs; nothing else may.
// Breakpoints: Execute, ExecuteToPC, StepOver and StepOut stop at them (never before their
// first instruction), also inside the call or the interrupt handler a step runs through. A
// caller that sets breakpoints of its own for stepping (one on every line start) leaves only
// those the user is to stop at before it steps over or out. StepInstruction runs its one instruction whatever.
// Halt, and an undefined instruction, stop them all. A caller who runs in slices of a limit
// asks EndedAtBreakpoint whether a slice's end is a breakpoint's stop, since the next slice
// would run on from it; a caller who repeats steps asks it the same of a step's end.
class IdeSimInterface {
public:
    virtual void Delete(int flags) = 0; // 1: the instance frees itself
    virtual void SetPluginsDelegate(IPluginsDelegate* delegate) = 0;
    virtual int GetRegisterCount() = 0;
    // A name holding "->" is a sub-register: its register, then one letter per bit, bit 7 first.
    virtual const char* GetRegisterName(int index) = 0;
    virtual uint32_t GetRegister(const char* name) = 0;
    // 0 when set; non-zero for a name the simulator does not have.
    virtual int SetRegister(const char* name, uint32_t value) = 0;
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void SimulateTimers(int on) = 0;
    virtual void SimulateInterrupts(int on) = 0;
    virtual void SimulateSerialPort(int on) = 0;
    virtual void SetOptionFlag(int on) = 0;
    virtual void SetOptionString(const char* text) = 0;
    virtual int GetSpecialFeatureCount() = 0;
    virtual int GetSpecialFeature(int index, spec_feature* feature) = 0;
    virtual int SetSpecialFeature(int index, const spec_feature* feature) = 0;
    // Non-zero when the feature (a SimFeature) is supported.
    virtual int IsSupported(int feature) = 0;
    virtual void Configure(const SimulatorRunSettings* settings) = 0;
    virtual void Reserved20() {}
    virtual int LoadHexFile(const char* path) = 0;
    // Bytes for the simulated serial port to receive: the number it took (fewer when its
    // input queue is full, 0 when the port is not simulated), -1 for an unknown port.
    virtual int SerialInput(int port, const uint8_t* bytes, int length) = 0;
    virtual void Reserved23() {}
    virtual int SetBreakpoint(uint32_t address, int* id) = 0;
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    virtual void ClearBreakpoint(int id) = 0;
    virtual void Reserved28() {}
    virtual void ClearAllBreakpoints() = 0;
    virtual void Reserved30() {}
    virtual int GetMemorySpaceCount() = 0;
    // 1 when the space exists.
    virtual int GetMemorySpaceInfo(int index, const char** name, uint32_t* size) = 0;
    virtual int ReadMemory(uint32_t address, uint8_t* buffer, uint32_t length, uint32_t* read, int space) = 0;
    virtual int WriteMemory(uint32_t address, const uint8_t* bytes, uint32_t length, uint32_t* written,
                            int space) = 0;
    virtual void Reserved35() {}
    virtual int GetPC(uint32_t* pc) = 0;
    virtual void Reserved37() {}
    virtual int GetPCAndFrame(uint32_t* pc, uint32_t* frame) = 0;
    virtual void Reserved39() {}
    virtual int GetCallStack(char* buffer, int capacity) = 0;
    virtual void Reserved41() {}
    virtual void Reserved42() {}
    // Asked only when IsSupported(kSimFeatureTellsRunEnds): 1 when the last Execute, ExecuteToPC, StepOver or
    // StepOut ended with the program come to one of the breakpoints, whether it stopped there,
    // its limit ran out or its step ended just as it got there; else 0, also while the CPU
    // waits (idle) at a breakpoint's address for an interrupt: it has not come to that
    // instruction yet. A simulator written before this slot was given a use keeps building,
    // and answers 0 like a reserved slot.
    virtual int EndedAtBreakpoint() { return 0; }
    virtual void Reset() = 0;
    virtual int EndSession() = 0;
    // 0. An execute or step operation that runs returns; with none running nothing happens
    // (the halt is not kept for a later one).
    virtual int Halt() = 0;
    virtual int StepInstruction() = 0;
    // limit: instructions at most, -1 none.
    virtual int ExecuteToPC(uint32_t target, int32_t limit, uint8_t flag1, uint8_t flag2, uint8_t flag3) = 0;
    virtual int Execute(int32_t limit) = 0;
    // One instruction; a call, or an interrupt taken after the instruction, runs until it
    // returns, or until a breakpoint on the way.
    virtual int StepOver(int instructionLevel) = 0;
    // Runs until the current function returns (an interrupt handler by its RETI), or until a
    // breakpoint on the way.
    virtual int StepOut(int instructionLevel) = 0;

protected:
    ~IdeSimInterface() = default; // ended through Delete
};

// What the library's "_GetSimFactoryInterface@0" returns; it belongs to the library.
class IdeSimFactory {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    // Comma-separated names; texts belong to the library.
    virtual const char* GetFamilies() = 0;
    virtual const char* GetDevices(const char* family) = 0;
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    // Null when the simulator cannot be made; the callbacks are then released by the library.
    virtual IdeSimInterface* CreateSimulator(IdeSimInterfaceMessageCallback* messages,
                                             IdeSimInterfaceSymbolLookupCallback* symbols,
                                             IdeSimInterfaceDataPortCallback* dataPort, const char* device,
                                             const char* memory) = 0;

protected:
    ~IdeSimFactory() = default;
};

using GetSimFactoryInterfaceFunction = IdeSimFactory*();
