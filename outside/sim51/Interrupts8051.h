// The device's interrupt system between two instructions: the external interrupt flags from
// the INT0 and INT1 pins (level or falling edge), and the choice of the interrupt to take by
// IE, the two priority levels of IP and the fixed polling order (INT0, timer 0, INT1,
// timer 1, serial port, an 8052's timer 2). A RETI ends the level in progress.
#pragma once

#include "outside/sim51/Cpu8051.h"

namespace sim51 {

class Interrupts8051 {
public:
    void Reset();
    // IE0 and IE1 from the pins as the last instruction left them.
    void SamplePins(Cpu8051& cpu);
    // The vector of the interrupt to take now, or -1; taking it clears the flags the hardware
    // clears (TF0, TF1, and IE0/IE1 when edge-triggered) and enters its level.
    int Take(Cpu8051& cpu, bool hasTimer2);
    void Return();

private:
    bool inHigh = false, inLow = false; // handlers in progress at each level
    uint8_t lastP3 = 0xFF;
};

} // namespace sim51
