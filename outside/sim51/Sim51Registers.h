// The registers the stand-in simulator shows, by name: A, B, PSW with its bits as a
// sub-register, SP, DPTR, PC, R0-R7 of the selected bank, and the port pins P0-P3.
#pragma once

#include "outside/sim51/Cpu8051.h"

#include <cstdint>

namespace sim51 {

int Sim51RegisterCount();
// Null outside 0 .. count - 1.
const char* Sim51RegisterName(int index);
// False when no register has that name.
bool ReadSim51Register(const Cpu8051& cpu, const char* name, uint32_t& value);
bool WriteSim51Register(Cpu8051& cpu, const char* name, uint32_t value);

} // namespace sim51
