// One whole 8051-family device: the core, its timers, serial port and interrupts, the
// variant's memory sizes, the machine cycles counted since reset, and the switches that
// leave parts out of the simulation.
#pragma once

#include "outside/sim51/Cpu8051.h"
#include "outside/sim51/Interrupts8051.h"
#include "outside/sim51/SerialInputQueue.h"
#include "outside/sim51/SerialPort8051.h"
#include "outside/sim51/Timers8051.h"

#include <cstdint>

class Device8051 {
public:
    // The 8051: 128 bytes of internal RAM, timers 0 and 1. The 8052: 256 bytes and timer 2.
    enum class Variant { k8051, k8052 };

    // What one step did: its instruction, and the interrupt taken after it, if any.
    struct Stepped {
        Executed executed;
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
    // it made due. An undefined opcode that stops the run changes nothing.
    Stepped Step();

    Cpu8051 cpu;
    SerialInputQueue input;
    SerialPort8051::Transmit transmit; // every byte the serial port sends
    uint64_t cycles = 0;
    bool timersOn = true, interruptsOn = true, serialOn = true;
    bool stopOnUndefined = true;

private:
    void Pass(unsigned cycles);

    Variant variant = Variant::k8051;
    Timers8051 timers;
    SerialPort8051 serial;
    Interrupts8051 interrupts;
};
