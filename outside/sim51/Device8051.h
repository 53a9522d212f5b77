// One whole 8051-family device: the core, its timers, serial port and interrupts, the
// variant's memory sizes, the machine cycles counted since reset, the switches that leave
// parts out of the simulation, and the two power-saving modes of PCON: idle (the CPU stops,
// the timers, the serial port and the interrupts run on; an enabled interrupt clears IDL
// and wakes it) and power-down (everything stops until a reset).
#pragma once

#include "outside/sim51/Cpu8051.h"
#include "outside/sim51/Interrupts8051.h"
#include "outside/sim51/SerialInputQueue.h"
#include "outside/sim51/SerialPort8051.h"
#include "outside/sim51/Timers8051.h"

#include <cstdint>

namespace sim51 {

class Device8051 {
public:
    // The 8051: 128 bytes of internal RAM, timers 0 and 1. The 8052: 256 bytes and timer 2.
    enum class Variant { k8051, k8052 };

    // What one step did: its instruction (or, while the CPU is stopped, one machine cycle
    // of idle or nothing at all in power-down), and the interrupt taken after it, if any.
    struct Stepped {
        Executed executed{}; // what ran, when ran
        bool ran = true;     // false while the CPU is stopped
        bool interrupted = false;
        uint16_t interruptedAt = 0; // the address the handler returns to
    };

    explicit Device8051(Variant variant = Variant::k8051) { SetVariant(variant); }

    void SetVariant(Variant variant);
    Variant GetVariant() const { return variant; }
    bool HasTimer2() const { return variant == Variant::k8052; }
    // A hardware reset: the core's SFRs and program counter, the peripherals' state, the
    // cycle count and any input still waiting.
    void Reset();
    // One instruction with the time it takes passing in the peripherals, then the interrupt
    // it made due. An undefined opcode that stops the run changes nothing. In idle one
    // machine cycle passes instead; in power-down nothing happens.
    Stepped Step();
    bool Idle() const { return cpu.Sfr(sfr::PCON) & kIdle; }
    bool PoweredDown() const { return cpu.Sfr(sfr::PCON) & kPowerDown; }

    Cpu8051 cpu;
    SerialInputQueue input;
    SerialPort8051::Transmit transmit; // every byte the serial port sends
    uint64_t cycles = 0;
    bool timersOn = true, interruptsOn = true, serialOn = true;
    bool stopOnUndefined = true;

private:
    static constexpr uint8_t kIdle = 0x01, kPowerDown = 0x02; // PCON's IDL and PD

    void Pass(unsigned cycles);
    // The cycles of the instruction that just ran, with what it wrote into a register of
    // the timers taking effect at its end.
    void PassInstruction(unsigned cycles);

    Variant variant = Variant::k8051;
    Timers8051 timers;
    SerialPort8051 serial;
    Interrupts8051 interrupts;
};

} // namespace sim51
