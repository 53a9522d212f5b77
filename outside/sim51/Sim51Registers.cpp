#include "outside/sim51/Sim51Registers.h"

#include <cstring>
#include <iterator>

namespace sim51 {

namespace {

// One letter per PSW bit, bit 7 first: CY, AC, F0, RS1, RS0, OV, F1, P.
// P0-P3 are the port pins: read, the latch where the outside world lets it through; written,
// what the outside world drives.
constexpr const char* kNames[] = {"A",  "B",  "PSW", "PSW->CAFRSVUP", "SP", "DPTR", "PC", "R0", "R1", "R2",
                                  "R3", "R4", "R5",  "R6",            "R7", "P0",   "P1", "P2", "P3"};
constexpr int kFirstR = 7, kFirstPort = 15;

int indexOf(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (std::strcmp(kNames[i], name) == 0)
            return i;
    return -1;
}

uint8_t bankRegister(const Cpu8051& cpu, int n)
{
    return cpu.iram[(cpu.Sfr(sfr::PSW) & PSW_RS) + n];
}

} // namespace

int Sim51RegisterCount()
{
    return static_cast<int>(std::size(kNames));
}

const char* Sim51RegisterName(int index)
{
    return index >= 0 && index < Sim51RegisterCount() ? kNames[index] : nullptr;
}

bool ReadSim51Register(const Cpu8051& cpu, const char* name, uint32_t& value)
{
    switch (const int i = indexOf(name)) {
    case -1: return false;
    case 0: value = cpu.Sfr(sfr::ACC); return true;
    case 1: value = cpu.Sfr(sfr::B); return true;
    case 2: case 3: value = cpu.Sfr(sfr::PSW); return true;
    case 4: value = cpu.Sfr(sfr::SP); return true;
    case 5: value = cpu.Dptr(); return true;
    case 6: value = cpu.pc; return true;
    default:
        value = i >= kFirstPort ? cpu.PortPins(i - kFirstPort) : bankRegister(cpu, i - kFirstR);
        return true;
    }
}

bool WriteSim51Register(Cpu8051& cpu, const char* name, uint32_t value)
{
    const auto byte = static_cast<uint8_t>(value);
    switch (const int i = indexOf(name)) {
    case -1: return false;
    case 0: cpu.SetSfr(sfr::ACC, byte); break;
    case 1: cpu.SetSfr(sfr::B, byte); break;
    case 2: case 3: cpu.SetSfr(sfr::PSW, byte); break;
    case 4: cpu.SetSfr(sfr::SP, byte); break;
    case 5:
        cpu.SetSfr(sfr::DPL, byte);
        cpu.SetSfr(sfr::DPH, static_cast<uint8_t>(value >> 8));
        break;
    case 6: cpu.pc = static_cast<uint16_t>(value); break;
    default:
        if (i >= kFirstPort)
            cpu.portInput[i - kFirstPort] = byte;
        else
            cpu.R(i - kFirstR) = byte;
        break;
    }
    cpu.UpdateParity(); // P follows A whatever was written
    return true;
}

} // namespace sim51
