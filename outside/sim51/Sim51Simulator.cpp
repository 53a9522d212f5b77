/*
 * Implements the simulator interface over one Device8051. LoadHexFile fills its code memory, and
 * the five memory spaces are mapped onto the core's arrays. Every execute and step operation goes
 * through the one Run loop and differs only in its stop test. StepOne executes each device step
 * and keeps calls as a shadow call stack: it pushes a frame on each call or interrupt entry and
 * pops the frames the stack pointer has dropped below. GetCallStack reads that vector. Halt only
 * sets a flag between BeginRun and EndRun, which Run polls before each step.
 */
#include "outside/sim51/Sim51Simulator.h"

#include "outside/intelhex/IntelHexReader.h"
#include "outside/sim51/Sim51Registers.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace sim51 {

namespace {

constexpr const char* kSpaceNames[Sim51Simulator::kSpaceCount] = {"CODE", "SFR", "DATA", "XDATA", "BIT"};
constexpr const char* kPoweredDown = "the device is in power-down mode until a reset.";

// LCALL is 0x12 and three bytes long; the mask matches all eight ACALL encodings (0x11, 0x31 …
// 0xF1), which are two bytes long, e.g. 0x51 & 0x1F = 0x11.
bool isCall(uint8_t opcode, int& length)
{
    if (opcode == 0x12) {
        length = 3;
        return true;
    }
    if ((opcode & 0x1F) == 0x11) {
        length = 2;
        return true;
    }
    return false;
}

// RET or RETI.
bool isReturn(uint8_t opcode)
{
    return opcode == 0x22 || opcode == 0x32;
}

// A step of the program: an instruction, or the interrupt that ended idle; not a cycle of
// idle.
bool ranOrWoke(const Device8051::Stepped& stepped)
{
    return stepped.ran || stepped.interrupted;
}

// At least four hex digits: 0x1A gives "0x001A".
std::string hexAddress(uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return text;
}

} // namespace

// Each byte the device's serial port sends goes to data port 0, one byte per call.
Sim51Simulator::Sim51Simulator(Device8051::Variant variant, IdeSimInterfaceMessageCallback* messages,
                               IdeSimInterfaceSymbolLookupCallback* symbols, IdeSimInterfaceDataPortCallback* dataPort)
    : device(variant), messages(messages), symbols(symbols), dataPort(dataPort)
{
    device.transmit = [this](uint8_t byte) {
        if (this->dataPort)
            this->dataPort->WriteData(0, &byte, 1);
    };
}

Sim51Simulator::~Sim51Simulator()
{
    if (messages)
        messages->Release();
    if (symbols)
        symbols->Release();
    if (dataPort)
        dataPort->Release();
}

// Deletes only when bit 0 of flags is set; the object must not be touched afterwards.
void Sim51Simulator::Delete(int flags)
{
    if (flags & 1)
        delete this;
}

int Sim51Simulator::GetRegisterCount()
{
    return Sim51RegisterCount();
}

const char* Sim51Simulator::GetRegisterName(int index)
{
    return Sim51RegisterName(index);
}

uint32_t Sim51Simulator::GetRegister(const char* name)
{
    uint32_t value = 0;
    // An unknown name also gives 0, so it cannot be told from a register holding 0.
    return ReadSim51Register(device.cpu, name, value) ? value : 0;
}

int Sim51Simulator::SetRegister(const char* name, uint32_t value)
{
    return WriteSim51Register(device.cpu, name, value) ? 0 : 1;
}

int Sim51Simulator::IsSupported(int feature)
{
    return feature == kSimFeatureStepOut || feature == kSimFeatureVisualPlugins || feature == kSimFeatureTellsRunEnds ? 1 : 0;
}

void Sim51Simulator::Report(const std::string& text)
{
    if (messages)
        messages->Message(0, text.c_str());
}

int Sim51Simulator::LoadHexFile(const char* path)
{
    const std::string file = path ? path : "";
    const intelhex::HexReadResult read =
        intelhex::ReadIntelHexFile(file, {uint32_t(device.cpu.code.size() - 1), "the 64 KB code memory"});
    // An unopenable file is reported without the parser's message.
    if (read.status == intelhex::HexReadStatus::CannotOpen) {
        Report("Cannot open the program file '" + file + "'.");
        return 1;
    }
    if (!read.ok()) {
        Report("Cannot load the program file '" + file + "'" + (read.line > 0 ? ", " : ": ") + read.message() + ".");
        return 1;
    }
    // Read whole before anything is placed, so a broken file leaves the loaded program alone.
    device.cpu.code.fill(0);
    for (const intelhex::HexData& data : read.data)
        std::copy(data.bytes.begin(), data.bytes.end(), device.cpu.code.begin() + data.address);
    // Starts the program from reset with an empty call stack.
    Reset();
    return 0;
}

int Sim51Simulator::SerialInput(int port, const uint8_t* bytes, int length)
{
    // Returns -1 for a port other than 0, a negative length, or a null buffer with bytes to give.
    // When the serial port is not simulated it returns 0 and the bytes are dropped.
    if (port != 0 || (!bytes && length > 0) || length < 0)
        return -1;
    if (!device.serialOn)
        return 0;
    return device.input.Add(bytes, length);
}

int Sim51Simulator::SetBreakpoint(uint32_t address, int* id)
{
    if (address > 0xFFFF || !id)
        return 1;
    *id = breakpoints.Set(static_cast<uint16_t>(address));
    return 0;
}

int Sim51Simulator::GetMemorySpaceInfo(int index, const char** name, uint32_t* size)
{
    // Here 0 means failure and 1 success, the reverse of the other methods.
    if (index < 0 || index >= kSpaceCount)
        return 0;
    if (name)
        *name = kSpaceNames[index];
    // DATA takes the variant's internal RAM size; SFR and BIT have 256 addresses each, CODE and
    // XDATA 64 KB.
    if (size)
        *size = index == kData ? device.cpu.InternalRamSize() : index == kSfr || index == kBit ? 0x100 : 0x10000;
    return 1;
}

uint8_t* Sim51Simulator::At(int space, uint32_t address)
{
    uint32_t size = 0;
    if (space == kBit || !GetMemorySpaceInfo(space, nullptr, &size) || address >= size)
        return nullptr;
    Cpu8051& cpu = device.cpu;
    switch (space) {
    case kCode: return &cpu.code[address];
    // SFR addresses below 0x80 show internal RAM; 0xE0, for example, is sfrs[0x60].
    case kSfr: return address < 0x80 ? &cpu.iram[address] : &cpu.sfrs[address - 0x80];
    case kData: return &cpu.iram[address];
    default: return &cpu.xram[address];
    }
}

uint8_t* Sim51Simulator::BitAt(uint32_t address, uint8_t& mask)
{
    if (address > 0xFF)
        return nullptr;
    // The low three bits pick the bit, e.g. bit address 0x0B gives mask 0x08. The byte goes
    // through the SFR space because the bit bytes of RAM lie below 0x80, where that space shows
    // internal RAM.
    mask = static_cast<uint8_t>(1u << (address & 7));
    return At(kSfr, Cpu8051::BitByte(static_cast<uint8_t>(address)));
}

int Sim51Simulator::ReadMemory(uint32_t address, uint8_t* buffer, uint32_t length, uint32_t* read, int space)
{
    uint32_t count = 0;
    if (buffer)
        for (; count < length; ++count) {
            uint8_t mask = 0xFF;
            const uint8_t* byte = space == kBit ? BitAt(address + count, mask) : At(space, address + count);
            // Stops if address + count wraps past 0xFFFFFFFF.
            if (!byte || address + count < address)
                break;
            buffer[count] = space == kBit ? (*byte & mask) != 0 : *byte;
        }
    if (read)
        *read = count;
    return buffer && (count > 0 || length == 0) ? 0 : 1;
}

int Sim51Simulator::WriteMemory(uint32_t address, const uint8_t* bytes, uint32_t length, uint32_t* written,
                                int space)
{
    if (written)
        *written = 0;
    // All or nothing: a write that does not fit changes no byte.
    uint32_t size = 0;
    // Checking length against size - address avoids overflowing address + length.
    if (!bytes || length == 0 || !GetMemorySpaceInfo(space, nullptr, &size) || address >= size ||
        length > size - address)
        return 1;
    for (uint32_t i = 0; i < length; ++i) {
        if (space != kBit) {
            *At(space, address + i) = bytes[i];
            continue;
        }
        uint8_t mask = 0;
        uint8_t& byte = *BitAt(address + i, mask);
        byte = bytes[i] ? (byte | mask) : (byte & ~mask);
    }
    // Keeps P in step with A when a write reached ACC through the SFR or DATA space.
    device.cpu.UpdateParity();
    if (written)
        *written = length;
    return 0;
}

int Sim51Simulator::GetPC(uint32_t* pc)
{
    if (!pc)
        return 1;
    *pc = device.cpu.pc;
    return 0;
}

int Sim51Simulator::GetPCAndFrame(uint32_t* pc, uint32_t* frame)
{
    if (!pc || !frame)
        return 1;
    *pc = device.cpu.pc;
    *frame = device.cpu.Sfr(sfr::SP);
    return 0;
}

std::string Sim51Simulator::FunctionName(uint32_t address)
{
    if (!symbols)
        return hexAddress(address);
    int inside = 0;
    uint32_t start = 0, end = 0;
    const char* name = symbols->GetSymbolName(address, address, &inside, &start, &end);
    return name ? std::string(name) : hexAddress(address); // copied: the next look-up reuses it
}

int Sim51Simulator::GetCallStack(char* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 1;
    // Innermost first: where the program stands, then where each call returns to.
    std::string text = FunctionName(device.cpu.pc) + " " + hexAddress(device.cpu.pc) + "\n";
    // Frames are stored outermost first, so they are walked backwards.
    for (auto frame = calls.rbegin(); frame != calls.rend(); ++frame)
        text += FunctionName(frame->returnAddress) + " " + hexAddress(frame->returnAddress) + "\n";
    // Truncated to capacity - 1 bytes plus the terminator; a capacity of 1 gives an empty string.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    text.copy(buffer, n);
    buffer[n] = '\0';
    return 0;
}

void Sim51Simulator::Reset()
{
    device.Reset();
    // The frames describe the stack before the reset, so they are dropped with it.
    calls.clear();
}

int Sim51Simulator::EndSession()
{
    return 0;
}

int Sim51Simulator::Halt()
{
    std::lock_guard guard(haltLock);
    // A halt with no run going is dropped, so it cannot stop the next run; BeginRun also clears
    // any flag left over.
    if (running)
        haltRequested.store(true, std::memory_order_relaxed);
    return 0;
}

void Sim51Simulator::BeginRun()
{
    std::lock_guard guard(haltLock);
    running = true;
    haltRequested.store(false, std::memory_order_relaxed);
}

void Sim51Simulator::EndRun()
{
    std::lock_guard guard(haltLock);
    running = false;
    haltRequested.store(false, std::memory_order_relaxed);
}

bool Sim51Simulator::StepOne(Device8051::Stepped& stepped)
{
    stepped = device.Step();
    const Executed& executed = stepped.executed;
    if (stepped.ran && !executed.legal) {
        // substr(4) keeps the last two digits: opcode 0xA5 gives "0x00A5" and then "A5".
        Report("Illegal instruction 0x" + hexAddress(executed.opcode).substr(4) + " at " +
               hexAddress(executed.address) + ".");
        return false;
    }
    if (stepped.ran && device.PoweredDown())
        Report("PCON.PD set at " + hexAddress(executed.address) + ": " + kPoweredDown);
    // The stack pointer as the instruction left it, before an interrupt's push.
    const uint8_t spNow = device.cpu.Sfr(sfr::SP);
    // An interrupt's entry pushed two bytes of return address on top of what the instruction left.
    const auto sp = static_cast<uint8_t>(stepped.interrupted ? spNow - 2 : spNow);
    int length = 0;
    if (stepped.ran && isCall(executed.opcode, length))
        calls.push_back({static_cast<uint16_t>(executed.address + length), sp});
    while (!calls.empty() && sp < calls.back().sp)
        calls.pop_back();
    // Pushed after the popping, so a call and an interrupt taken in the same step both stay.
    if (stepped.interrupted)
        calls.push_back({stepped.interruptedAt, spNow});
    return true;
}

bool Sim51Simulator::ComeToBreakpoint(int64_t steps) const
{
    // A stopped CPU has not come to the instruction at its program counter yet.
    const bool stopped = device.Idle() || device.PoweredDown();
    // steps > 0 lets a run that starts on a breakpoint leave it.
    return steps > 0 && !stopped && breakpoints.Has(device.cpu.pc);
}

template <typename Finished>
int Sim51Simulator::Run(int32_t limit, bool atBreakpoints, Finished finished)
{
    BeginRun();
    int result = 0;
    int64_t steps = 0;
    // A negative limit means no limit.
    while (limit < 0 || steps < limit) {
        if (haltRequested.load(std::memory_order_relaxed))
            break;
        if (atBreakpoints && ComeToBreakpoint(steps))
            break;
        Device8051::Stepped stepped;
        if (!StepOne(stepped)) {
            result = 1;
            break;
        }
        ++steps;
        if (finished(stepped))
            break;
    }
    // Also when the limit ran out just as the program came to one.
    endedAtBreakpoint = atBreakpoints && ComeToBreakpoint(steps);
    EndRun();
    ReportRegisters();
    return result;
}

void Sim51Simulator::ReportRegisters()
{
    // Does nothing unless a delegate with plugins is set.
    if (!plugins || !plugins->HasPlugins())
        return;
    std::vector<const char*> names;
    std::vector<int32_t> values;
    for (int i = 0; i < Sim51RegisterCount(); ++i) {
        names.push_back(Sim51RegisterName(i));
        values.push_back(static_cast<int32_t>(GetRegister(names.back())));
    }
    plugins->SetRegisters(names.data(), values.data(), static_cast<int>(names.size()));
}

bool Sim51Simulator::RefusedPoweredDown()
{
    if (!device.PoweredDown())
        return false;
    Report(std::string("Cannot step: ") + kPoweredDown);
    return true;
}

int Sim51Simulator::StepInstruction()
{
    if (RefusedPoweredDown())
        return 1;
    // Idle cycles keep the loop going until an instruction runs or an interrupt wakes the CPU;
    // breakpoints do not count.
    return Run(-1, false, ranOrWoke);
}

int Sim51Simulator::ExecuteToPC(uint32_t target, int32_t limit, uint8_t, uint8_t, uint8_t)
{
    // Already there: returns 0 without running. The last three arguments are unused, and a
    // breakpoint can still stop the run first.
    if (device.cpu.pc == target)
        return 0;
    return Run(limit, true, [&](const Device8051::Stepped&) { return device.cpu.pc == target; });
}

int Sim51Simulator::Execute(int32_t limit)
{
    // Only a halt, a breakpoint, the limit or an undefined opcode ends it.
    return Run(limit, true, [](const Device8051::Stepped&) { return false; });
}

int Sim51Simulator::StepOver(int)
{
    if (RefusedPoweredDown())
        return 1;
    const Cpu8051& cpu = device.cpu;
    // One instruction (in idle, the wait for the interrupt that ends it); a call it makes,
    // or an interrupt it lets in, runs until it is back where it went from.
    std::optional<Frame> back;
    int length = 0;
    // The SP saved is the one before the call. Requiring both the return address and that SP keeps
    // a recursive call from stopping the step at the same address one level deeper.
    if (!device.Idle() && isCall(cpu.code[cpu.pc], length))
        back = Frame{static_cast<uint16_t>(cpu.pc + length), cpu.Sfr(sfr::SP)};
    return Run(-1, true, [&](const Device8051::Stepped& stepped) {
        if (!back) {
            if (!stepped.interrupted)
                return ranOrWoke(stepped);
            // The SP minus the two pushed bytes is what it will be again after RETI has come back
            // to interruptedAt.
            back = Frame{stepped.interruptedAt, static_cast<uint8_t>(cpu.Sfr(sfr::SP) - 2)};
        }
        return cpu.pc == back->returnAddress && cpu.Sfr(sfr::SP) == back->sp;
    });
}

int Sim51Simulator::StepOut(int)
{
    if (RefusedPoweredDown())
        return 1;
    const uint8_t sp = device.cpu.Sfr(sfr::SP);
    return Run(-1, true, [&](const Device8051::Stepped& stepped) {
        // Example: starting at SP 0x09, a RET that leaves 0x07 stops the step. A return from a
        // call made inside the step only brings SP back to 0x09 or higher, so the run goes on.
        return stepped.ran && isReturn(stepped.executed.opcode) && device.cpu.Sfr(sfr::SP) < sp;
    });
}

} // namespace sim51
