// The device's timers between two instructions: timers 0 and 1 in their four modes (gated,
// as timers or as counters of their pins), and an 8052's timer 2 (auto-reload, capture,
// baud-rate generator). They count into the core's SFRs and raise its flags.
#pragma once

#include "outside/sim51/Cpu8051.h"

namespace sim51 {

class Timers8051 {
public:
    // Overflows since the last tick that clock the serial port.
    struct Overflows {
        unsigned timer1 = 0;
        unsigned timer2 = 0; // only as a baud-rate generator
    };

    void Reset();
    // Counts the machine cycles of one instruction (or of idle, or of an interrupt's call)
    // and the pin edges that came since the last tick.
    Overflows Tick(Cpu8051& cpu, unsigned cycles, bool hasTimer2);
    // Whether the timers read a register: the ones they count in, reload from and are steered
    // by, and the ports whose pins they count or are gated by (P1, P3).
    static bool Reads(uint8_t address);
    // Whether they raise flags in it (TCON, T2CON).
    static bool RaisesFlagsIn(uint8_t address);

private:
    void TickTimer2(Cpu8051& cpu, unsigned cycles, bool pinEdge, bool exEdge, Overflows& overflows);

    // The pins as they stood after the previous instruction: counters count falling edges.
    uint8_t lastP1 = 0xFF, lastP3 = 0xFF;
};

} // namespace sim51
