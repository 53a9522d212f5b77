/*
 * Moves the serial port's outgoing and incoming frames on by the time of one instruction. Tick
 * returns at once when nothing is being sent or received and nothing can start. Otherwise Clock
 * gives, for each direction, the clock units that passed and the units in one bit, and Advance
 * counts a frame down until it ends. At the end of a frame TI is raised and the byte goes to the
 * transmit callback, or RI is raised and the byte lands in SBUF.
 */
#include "outside/sim51/SerialPort8051.h"

namespace sim51 {

namespace {
// SCON, PCON and T2CON bits.
constexpr uint8_t REN = 0x10, RB8 = 0x04, TI = 0x02, RI = 0x01, SMOD = 0x80, RCLK = 0x20,
                  TCLK = 0x10;
} // namespace

void SerialPort8051::Reset()
{
    sending = {};
    receiving = {};
}

void SerialPort8051::Clock(const Cpu8051& cpu, unsigned cycles, unsigned overflows, bool timer2, unsigned& units,
                           unsigned& bit)
{
    const bool smod = cpu.Sfr(sfr::PCON) & SMOD;
    switch (cpu.Sfr(sfr::SCON) >> 6) {
    // In mode 0 one unit passes per machine cycle and each bit takes one unit.
    case 0: units = cycles; bit = 1; return;
    // Mode 2 counts oscillator periods, 12 per cycle: 4 cycles give 48 units, and a bit takes 64
    // of them without SMOD.
    case 2: units = cycles * 12; bit = smod ? 32 : 64; return;
    default:
        units = overflows;
        // Timer 2's overflows divide by 16 whatever SMOD says.
        bit = timer2 ? 16 : smod ? 16 : 32;
        return;
    }
}

bool SerialPort8051::Advance(Frame& frame, unsigned units)
{
    if (!frame.active)
        return false;
    // A frame ending exactly now counts as ended, e.g. 5 units left and 5 units passed; units
    // beyond the end are dropped.
    if (units < frame.left) {
        frame.left -= units;
        return false;
    }
    frame.active = false;
    return true;
}

void SerialPort8051::Tick(Cpu8051& cpu, unsigned cycles, Timers8051::Overflows overflows, bool hasTimer2,
                          SerialInputQueue& input, const Transmit& transmit)
{
    const uint8_t scon = cpu.Sfr(sfr::SCON);
    // Reception may start only with REN set, RI clear and a byte waiting.
    const bool mayReceive = (scon & REN) && !(scon & RI) && !input.Empty();
    if (!sending.active && !cpu.transmitted && !receiving.active && !mayReceive)
        return;
    const int mode = scon >> 6;
    const uint8_t t2con = hasTimer2 ? cpu.Sfr(sfr::T2CON) : 0;
    const bool txByTimer2 = t2con & TCLK, rxByTimer2 = t2con & RCLK;
    unsigned units = 0, bit = 1;

    Clock(cpu, cycles, txByTimer2 ? overflows.timer2 : overflows.timer1, txByTimer2, units, bit);
    if (cpu.transmitted) {
        // A write while a frame goes out starts the new one in its place.
        sending = {true, cpu.transmitByte, FrameBits(mode) * bit};
    } else if (Advance(sending, units)) {
        cpu.SetSfr(sfr::SCON, cpu.Sfr(sfr::SCON) | TI);
        if (transmit)
            transmit(sending.byte);
    }

    // The receive clock is chosen on its own, so RCLK can pick timer 2 while TCLK leaves
    // transmission on timer 1.
    Clock(cpu, cycles, rxByTimer2 ? overflows.timer2 : overflows.timer1, rxByTimer2, units, bit);
    if (!receiving.active) {
        // A byte taken from the queue starts the frame; it reaches SBUF only when the frame ends.
        if (mayReceive && input.Take(receiving.byte)) {
            receiving.active = true;
            receiving.left = FrameBits(mode) * bit;
        }
    } else if (Advance(receiving, units)) {
        // A byte of a plain 8-bit link: its stop bit, or its ninth bit in modes 2 and 3, is 1,
        // so SM2 lets every byte through.
        uint8_t now = cpu.Sfr(sfr::SCON);
        if (mode != 0)
            now |= RB8;
        cpu.SetSfr(sfr::SCON, now | RI);
        cpu.SetSfr(sfr::SBUF, receiving.byte);
    }
}

} // namespace sim51
