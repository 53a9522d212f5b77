/*
 * Keeps TCON's external interrupt flags in step with the INT0 and INT1 pins of port 3, and picks
 * the interrupt to enter between instructions. SamplePins compares the pins with those seen at its
 * previous call. Take reads the request flags in TCON, SCON and T2CON, marks the level it enters
 * and clears the flags the hardware clears. Return, run for a RETI, ends the higher level in
 * progress. inHigh and inLow link Take to Return.
 */
#include "outside/sim51/Interrupts8051.h"

#include <array>

namespace sim51 {

namespace {

// TCON bits.
constexpr uint8_t TF1 = 0x80, TF0 = 0x20, IE1 = 0x08, IT1 = 0x04, IE0 = 0x02, IT0 = 0x01;
// EA is IE's global enable; the pin masks are bits 2 and 3 of port 3.
constexpr uint8_t EA = 0x80, PIN_INT0 = 0x04, PIN_INT1 = 0x08;

// A source's bit sits at the same position in IE and in IP.
struct Source {
    uint8_t enable; // its bit in IE, and its priority bit in IP
    uint16_t vector;
};
// In polling order.
constexpr std::array<Source, 6> kSources{{{0x01, 0x03}, {0x02, 0x0B}, {0x04, 0x13}, {0x08, 0x1B}, {0x10, 0x23},
                                          {0x20, 0x2B}}};

} // namespace

void Interrupts8051::Reset()
{
    inHigh = inLow = false;
    // All pins read high, so the first low reading after reset counts as a falling edge.
    lastP3 = 0xFF;
}

void Interrupts8051::SamplePins(Cpu8051& cpu)
{
    const uint8_t p3 = cpu.PortPins(3);
    const uint8_t before = lastP3;
    lastP3 = p3;
    uint8_t tcon = cpu.Sfr(sfr::TCON);
    const uint8_t start = tcon;
    auto sample = [&](uint8_t pin, uint8_t edgeMode, uint8_t flag) {
        // Edge mode sets the flag only on a 1-to-0 change between two samples and never clears it
        // here.
        if (tcon & edgeMode) {
            if ((before & pin) && !(p3 & pin))
                tcon |= flag;
        } else {
            // Level mode makes the flag follow the inverted pin at every sample.
            tcon = (p3 & pin) ? (tcon & ~flag) : (tcon | flag);
        }
    };
    sample(PIN_INT0, IT0, IE0);
    sample(PIN_INT1, IT1, IE1);
    if (tcon != start)
        cpu.SetSfr(sfr::TCON, tcon);
}

int Interrupts8051::Take(Cpu8051& cpu, bool hasTimer2)
{
    const uint8_t ie = cpu.Sfr(sfr::IE);
    // With EA clear, or while a high-level handler runs, nothing is taken.
    if (!(ie & EA) || inHigh)
        return -1;
    const uint8_t tcon = cpu.Sfr(sfr::TCON), scon = cpu.Sfr(sfr::SCON), t2con = cpu.Sfr(sfr::T2CON);
    // The serial port requests on either RI or TI, and timer 2 on either of T2CON's top two bits.
    const bool requests[6] = {bool(tcon & IE0), bool(tcon & TF0), bool(tcon & IE1), bool(tcon & TF1),
                              bool(scon & 0x03), hasTimer2 && (t2con & 0xC0)};
    const uint8_t ip = cpu.Sfr(sfr::IP);
    int chosen = -1;
    // The high level is searched first; the low level is searched only when no high request was
    // found and no low handler runs, so a low handler can be interrupted only by a high one.
    for (int level = 1; level >= 0 && chosen < 0; --level) {
        if (level == 0 && inLow)
            break;
        for (int i = 0; i < static_cast<int>(kSources.size()); ++i) {
            const Source& s = kSources[i];
            if (requests[i] && (ie & s.enable) && bool(ip & s.enable) == (level == 1)) {
                chosen = i;
                break;
            }
        }
    }
    if (chosen < 0)
        return -1;
    (ip & kSources[chosen].enable ? inHigh : inLow) = true;
    uint8_t clear = 0;
    switch (chosen) {
    // Level-triggered flags stay set and follow the pin at the next sample; serial and timer 2
    // flags are left for the handler to clear.
    case 0: clear = (tcon & IT0) ? IE0 : 0; break;
    case 1: clear = TF0; break;
    case 2: clear = (tcon & IT1) ? IE1 : 0; break;
    case 3: clear = TF1; break;
    default: break;
    }
    if (clear)
        cpu.SetSfr(sfr::TCON, tcon & ~clear);
    return kSources[chosen].vector;
}

void Interrupts8051::Return()
{
    // A high handler nested in a low one returns to the low one, which is still in progress.
    if (inHigh)
        inHigh = false;
    else
        inLow = false;
}

} // namespace sim51
