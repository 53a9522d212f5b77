#include "outside/sim51/Timers8051.h"

namespace sim51 {

namespace {

// TCON and T2CON bits.
constexpr uint8_t TF1 = 0x80, TR1 = 0x40, TF0 = 0x20, TR0 = 0x10;
constexpr uint8_t TF2 = 0x80, EXF2 = 0x40, RCLK = 0x20, TCLK = 0x10, EXEN2 = 0x08, TR2 = 0x04, CT2 = 0x02,
                  CPRL2 = 0x01;
// Pins: T0 P3.4, T1 P3.5, INT0 P3.2, INT1 P3.3; T2 P1.0, T2EX P1.1.
constexpr uint8_t PIN_T0 = 0x10, PIN_T1 = 0x20, PIN_INT0 = 0x04, PIN_INT1 = 0x08, PIN_T2 = 0x01, PIN_T2EX = 0x02;

bool fell(uint8_t before, uint8_t now, uint8_t pin)
{
    return (before & pin) && !(now & pin);
}

// A counter that reloads from reload on overflow (8 bits: timers 0 and 1 in mode 2; 16 bits:
// timer 2's auto-reload and baud-rate modes); the overflows it made.
template <class Count>
unsigned countReloading(Count& count, Count reload, unsigned n)
{
    constexpr unsigned range = 1u << (8 * sizeof(Count));
    const unsigned toOverflow = range - count;
    if (n < toOverflow) {
        count = static_cast<Count>(count + n);
        return 0;
    }
    n -= toOverflow;
    const unsigned period = range - reload;
    count = static_cast<Count>(reload + n % period);
    return 1 + n / period;
}

// A counter that wraps without a reload (timer 0's halves in mode 3, timer 2 in capture
// mode): true when it overflowed.
template <class Count>
bool countWrapping(Count& count, unsigned n)
{
    const unsigned v = count + n;
    count = static_cast<Count>(v);
    return v >> (8 * sizeof(Count)) != 0;
}

bool countWrappingSfr(Cpu8051& cpu, uint8_t address, unsigned n)
{
    uint8_t count = cpu.Sfr(address);
    const bool overflowed = countWrapping(count, n);
    cpu.SetSfr(address, count);
    return overflowed;
}

// Timer 0 or 1 in modes 0-2 (n counts); the overflows. Mode 0 counts 13 bits: TL's low five
// and TH; TL's upper three bits are left as they are.
unsigned countTimer(Cpu8051& cpu, uint8_t tlAddress, uint8_t thAddress, int mode, unsigned n)
{
    uint8_t tl = cpu.Sfr(tlAddress), th = cpu.Sfr(thAddress);
    unsigned overflows = 0;
    switch (mode) {
    case 0: {
        unsigned v = (th << 5 | (tl & 0x1F)) + n;
        overflows = v >> 13;
        v &= 0x1FFF;
        tl = static_cast<uint8_t>((tl & 0xE0) | (v & 0x1F));
        th = static_cast<uint8_t>(v >> 5);
        break;
    }
    case 1: {
        const unsigned v = (th << 8 | tl) + n;
        overflows = v >> 16;
        tl = static_cast<uint8_t>(v);
        th = static_cast<uint8_t>(v >> 8);
        break;
    }
    default: overflows = countReloading(tl, th, n); break;
    }
    cpu.SetSfr(tlAddress, tl);
    cpu.SetSfr(thAddress, th);
    return overflows;
}

void raise(Cpu8051& cpu, uint8_t address, uint8_t flag)
{
    cpu.SetSfr(address, cpu.Sfr(address) | flag);
}

} // namespace

bool Timers8051::Reads(uint8_t address)
{
    switch (address) {
    case sfr::TCON:
    case sfr::TMOD:
    case sfr::TL0:
    case sfr::TH0:
    case sfr::TL1:
    case sfr::TH1:
    case sfr::T2CON:
    case sfr::RCAP2L:
    case sfr::RCAP2H:
    case sfr::TL2:
    case sfr::TH2:
    case sfr::P1:
    case sfr::P3: return true;
    default: return false;
    }
}

bool Timers8051::RaisesFlagsIn(uint8_t address)
{
    return address == sfr::TCON || address == sfr::T2CON;
}

void Timers8051::Reset()
{
    lastP1 = lastP3 = 0xFF;
}

Timers8051::Overflows Timers8051::Tick(Cpu8051& cpu, unsigned cycles, bool hasTimer2)
{
    Overflows overflows;
    const uint8_t p1 = cpu.PortPins(1), p3 = cpu.PortPins(3);
    const uint8_t before1 = lastP1, before3 = lastP3;
    lastP1 = p1;
    lastP3 = p3;
    const uint8_t tcon = cpu.Sfr(sfr::TCON), tmod = cpu.Sfr(sfr::TMOD);
    const int mode0 = tmod & 3, mode1 = tmod >> 4 & 3;
    const bool t2Running = hasTimer2 && (cpu.Sfr(sfr::T2CON) & (TR2 | EXEN2));
    if (!(tcon & (TR0 | TR1)) && mode0 != 3 && !t2Running)
        return overflows;

    // Timer 0: runs while TR0 is set and, when gated, INT0 is high.
    const bool run0 = (tcon & TR0) && (!(tmod & 0x08) || (p3 & PIN_INT0));
    const unsigned n0 = (tmod & 0x04) ? (fell(before3, p3, PIN_T0) ? 1 : 0) : cycles;
    uint8_t flags = 0;
    if (mode0 == 3) {
        // Split: TL0 is an 8-bit timer of its own; TH0 counts cycles under TR1 and raises TF1.
        if (run0 && n0 && countWrappingSfr(cpu, sfr::TL0, n0))
            flags |= TF0;
        if ((tcon & TR1) && countWrappingSfr(cpu, sfr::TH0, cycles))
            flags |= TF1;
    } else if (run0 && n0 && countTimer(cpu, sfr::TL0, sfr::TH0, mode0, n0)) {
        flags |= TF0;
    }

    // Timer 1: mode 3 holds it. While timer 0 is split, TR1 belongs to TH0: timer 1 then runs
    // whenever it is out of mode 3, and its overflows only clock the serial port.
    if (mode1 != 3) {
        const bool enabled = mode0 == 3 || (tcon & TR1);
        const bool run1 = enabled && (!(tmod & 0x80) || (p3 & PIN_INT1));
        const unsigned n1 = (tmod & 0x40) ? (fell(before3, p3, PIN_T1) ? 1 : 0) : cycles;
        if (run1 && n1) {
            overflows.timer1 = countTimer(cpu, sfr::TL1, sfr::TH1, mode1, n1);
            if (overflows.timer1 && mode0 != 3)
                flags |= TF1;
        }
    }
    if (flags)
        raise(cpu, sfr::TCON, flags);
    if (hasTimer2)
        TickTimer2(cpu, cycles, fell(before1, p1, PIN_T2), fell(before1, p1, PIN_T2EX), overflows);
    return overflows;
}

void Timers8051::TickTimer2(Cpu8051& cpu, unsigned cycles, bool pinEdge, bool exEdge, Overflows& overflows)
{
    const uint8_t t2con = cpu.Sfr(sfr::T2CON);
    const bool baud = t2con & (RCLK | TCLK);
    uint16_t count = static_cast<uint16_t>(cpu.Sfr(sfr::TH2) << 8 | cpu.Sfr(sfr::TL2));
    const uint16_t capture = static_cast<uint16_t>(cpu.Sfr(sfr::RCAP2H) << 8 | cpu.Sfr(sfr::RCAP2L));
    uint8_t flags = 0;
    if ((t2con & EXEN2) && exEdge) {
        // T2EX: a capture or a reload, except as a baud-rate generator; EXF2 in every mode.
        flags |= EXF2;
        if (!baud && (t2con & CPRL2)) {
            cpu.SetSfr(sfr::RCAP2H, static_cast<uint8_t>(count >> 8));
            cpu.SetSfr(sfr::RCAP2L, static_cast<uint8_t>(count));
        } else if (!baud) {
            count = capture;
        }
    }
    if (t2con & TR2) {
        // As a baud-rate generator the timer counts every state: six times a machine cycle.
        const unsigned n = (t2con & CT2) ? (pinEdge ? 1 : 0) : baud ? cycles * 6 : cycles;
        if (baud)
            overflows.timer2 = countReloading(count, capture, n);
        else if ((t2con & CPRL2) ? countWrapping(count, n) : countReloading(count, capture, n) != 0)
            flags |= TF2;
    }
    cpu.SetSfr(sfr::TH2, static_cast<uint8_t>(count >> 8));
    cpu.SetSfr(sfr::TL2, static_cast<uint8_t>(count));
    if (flags)
        raise(cpu, sfr::T2CON, flags);
}

} // namespace sim51
