// The device's serial port between two instructions: a byte written to SBUF goes out over
// the frame time of its mode and raises TI; a waiting input byte comes in over a frame time
// once the receiver is enabled and RI is clear, and raises RI. Modes 1 and 3 are clocked by
// timer 1's overflows (divided by 32, or 16 with SMOD) or, on an 8052, by timer 2's
// (divided by 16) when RCLK or TCLK chooses it; mode 0 by the machine cycle; mode 2 by the
// oscillator (divided by 64, or 32 with SMOD).
#pragma once

#include "outside/sim51/Cpu8051.h"
#include "outside/sim51/SerialInputQueue.h"
#include "outside/sim51/Timers8051.h"

#include <functional>

namespace sim51 {

class SerialPort8051 {
public:
    using Transmit = std::function<void(uint8_t byte)>;

    void Reset();
    // Without a timer 2 (the 8051) T2CON's place steers nothing.
    void Tick(Cpu8051& cpu, unsigned cycles, Timers8051::Overflows overflows, bool hasTimer2,
              SerialInputQueue& input, const Transmit& transmit);

private:
    // How far a frame has come, in the units of its clock.
    struct Frame {
        bool active = false;
        uint8_t byte = 0;
        unsigned left = 0; // clock units until the frame ends
    };
    // The clock units the instruction gave a direction and the units of one bit.
    static void Clock(const Cpu8051& cpu, unsigned cycles, unsigned overflows, bool timer2, unsigned& units,
                      unsigned& bit);
    static unsigned FrameBits(int mode) { return mode == 0 ? 8 : mode == 1 ? 10 : 11; }
    // Moves a frame on; true when it ended now.
    static bool Advance(Frame& frame, unsigned units);

    Frame sending, receiving;
};

} // namespace sim51
