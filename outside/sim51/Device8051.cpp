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

// On the device an instruction's write lands at its end, after the timers counted its
// cycles: the cycle in which TRx is set does not count and the one in which it is cleared
// does, a count or reload value written replaces what was counted meanwhile and an overflow
// meanwhile reloads from the old one, and a pin it drives opens or closes a gate, or makes
// an edge they count or capture on, from the next cycle on. Of TCON and T2CON only the bits
// the instruction changed land, so a flag the timers raise meanwhile stays raised.
void Device8051::PassInstruction(unsigned n)
{
    const Cpu8051::SfrWrite write = cpu.sfrWrite;
    if (!Timers8051::Reads(write.address)) {
        Pass(n);
        return;
    }
    const uint8_t written = cpu.Sfr(write.address);
    cpu.SetSfr(write.address, write.before);
    Pass(n);
    const auto lands =
        static_cast<uint8_t>(write.bits & (Timers8051::RaisesFlagsIn(write.address) ? written ^ write.before : 0xFF));
    cpu.SetSfr(write.address, static_cast<uint8_t>((cpu.Sfr(write.address) & ~lands) | (written & lands)));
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
        PassInstruction(stepped.executed.cycles);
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
