#include "outside/sim51/Device8051.h"

namespace sim51 {

void Device8051::SetVariant(Variant chosen)
{
    variant = chosen;
    cpu.SetInternalRamSize(chosen == Variant::k8052 ? 0x100 : 0x80);
}

void Device8051::Reset()
{
    cpu.Reset();
    timers.Reset();
    serial.Reset();
    interrupts.Reset();
    input.Clear();
    cycles = 0;
}

void Device8051::Pass(unsigned n)
{
    cycles += n;
    const Timers8051::Overflows overflows = timersOn ? timers.Tick(cpu, n, HasTimer2()) : Timers8051::Overflows{};
    if (serialOn)
        serial.Tick(cpu, n, overflows, HasTimer2(), input, transmit);
}

Device8051::Stepped Device8051::Step()
{
    Stepped stepped;
    if (PoweredDown()) {
        // The oscillator stands: no cycle passes and no interrupt wakes the device.
        stepped.ran = false;
        return stepped;
    }
    if (Idle()) {
        stepped.ran = false;
        Pass(1);
    } else {
        stepped.executed = cpu.Step(!stopOnUndefined);
        if (!stepped.executed.legal)
            return stepped;
        if (stepped.executed.opcode == 0x32)
            interrupts.Return();
        Pass(stepped.executed.cycles);
    }
    if (!interruptsOn)
        return stepped;
    interrupts.SamplePins(cpu);
    // The instruction after a write to IE or IP, or after a RETI, runs before an interrupt.
    if (stepped.ran && cpu.holdInterrupts)
        return stepped;
    const int vector = interrupts.Take(cpu, HasTimer2());
    if (vector < 0)
        return stepped;
    // An interrupt ends idle; its RETI returns to the instruction after the one that set IDL.
    cpu.SetSfr(sfr::PCON, cpu.Sfr(sfr::PCON) & ~kIdle);
    stepped.interrupted = true;
    stepped.interruptedAt = cpu.pc;
    cpu.Call(static_cast<uint16_t>(vector));
    cpu.transmitted = false;
    Pass(2); // the hardware's call takes two cycles
    return stepped;
}

} // namespace sim51
