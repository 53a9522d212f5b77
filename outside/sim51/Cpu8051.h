// The 8051 core of the stand-in simulator: its memories, one instruction at a time with the
// machine cycles it takes, and the port pins the outside world drives. The peripherals
// (timers, serial port, interrupts) work on its SFRs between instructions.
#pragma once

#include <array>
#include <cstdint>

namespace sim51 {

// SFR addresses of the 8051 and the 8052.
namespace sfr {
inline constexpr uint8_t P0 = 0x80, SP = 0x81, DPL = 0x82, DPH = 0x83, PCON = 0x87, TCON = 0x88, TMOD = 0x89,
                         TL0 = 0x8A, TL1 = 0x8B, TH0 = 0x8C, TH1 = 0x8D, P1 = 0x90, SCON = 0x98, SBUF = 0x99,
                         P2 = 0xA0, IE = 0xA8, P3 = 0xB0, IP = 0xB8, T2CON = 0xC8, RCAP2L = 0xCA, RCAP2H = 0xCB,
                         TL2 = 0xCC, TH2 = 0xCD, PSW = 0xD0, ACC = 0xE0, B = 0xF0;
}

// PSW bits.
inline constexpr uint8_t PSW_CY = 0x80, PSW_AC = 0x40, PSW_F0 = 0x20, PSW_RS = 0x18, PSW_OV = 0x04,
                         PSW_P = 0x01;

// One executed instruction.
struct Executed {
    uint16_t address; // where it began
    uint8_t opcode;
    bool legal;     // false for the undefined opcode (0xA5) when it was not run
    uint8_t cycles; // machine cycles (12 oscillator periods each)
};

class Cpu8051 {
public:
    Cpu8051() { Reset(); }

    // The state after a hardware reset; memories other than the SFRs keep their bytes.
    void Reset();
    // One instruction. The undefined opcode changes nothing and is not run unless
    // runUndefined, when it takes one cycle as a NOP.
    Executed Step(bool runUndefined = false);

    // 128 bytes of internal RAM (the 8051) or 256 (the 8052).
    void SetInternalRamSize(uint32_t size) { iramSize = size; }
    uint32_t InternalRamSize() const { return iramSize; }

    std::array<uint8_t, 0x10000> code{};
    std::array<uint8_t, 0x100> iram{};  // internal RAM, above 0x7F only indirectly (and only an 8052's)
    std::array<uint8_t, 0x80> sfrs{};   // direct addresses 0x80-0xFF; the SBUF byte is the receive buffer
    std::array<uint8_t, 0x10000> xram{};
    // What the outside world drives onto each port's pins (1 lets the latch through).
    std::array<uint8_t, 4> portInput{0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t pc = 0;

    // What the last instruction did that the peripherals must see: a byte written to SBUF
    // (the transmission it starts), and a write to IE or IP or a RETI (after which one more
    // instruction runs before an interrupt is taken).
    bool transmitted = false;
    uint8_t transmitByte = 0;
    bool holdInterrupts = false;
    // The SFR byte the last instruction wrote through its operands (an instruction writes
    // at most one that way): its address (0 for none), the bits written, the byte before.
    struct SfrWrite {
        uint8_t address = 0;
        uint8_t bits = 0;
        uint8_t before = 0;
    };
    SfrWrite sfrWrite;

    // The direct address of the byte that holds a bit: 0x00-0x7F are the bits of internal RAM
    // 0x20-0x2F, 0x80-0xFF those of the SFRs whose address is a multiple of 8.
    static uint8_t BitByte(uint8_t bit) { return static_cast<uint8_t>(bit < 0x80 ? 0x20 + (bit >> 3) : bit & 0xF8); }
    // Direct addressing: 0x00-0x7F internal RAM, 0x80-0xFF the SFRs; a port reads its pins.
    uint8_t ReadDirect(uint8_t address) const { return address < 0x80 ? iram[address] : ReadSfr(address); }
    void WriteDirect(uint8_t address, uint8_t value);
    uint8_t Sfr(uint8_t address) const { return sfrs[address - 0x80]; }
    void SetSfr(uint8_t address, uint8_t value) { sfrs[address - 0x80] = value; }
    // A port's pins: its latch where the outside world lets it through.
    uint8_t PortPins(int port) const { return sfrs[port * 0x10] & portInput[port]; }
    // Indirect addressing reaches only the RAM the device has; a missing byte reads 0xFF.
    uint8_t ReadIndirect(uint8_t address) const { return address < iramSize ? iram[address] : 0xFF; }
    void WriteIndirect(uint8_t address, uint8_t value)
    {
        if (address < iramSize)
            iram[address] = value;
    }
    // Register n of the bank PSW selects.
    uint8_t& R(int n) { return iram[(Sfr(sfr::PSW) & PSW_RS) + n]; }
    uint16_t Dptr() const { return static_cast<uint16_t>(Sfr(sfr::DPH) << 8 | Sfr(sfr::DPL)); }
    // A hardware call to an interrupt vector: the return address pushed as LCALL does.
    void Call(uint16_t target);
    // PSW's P bit follows the accumulator; called after every change of it.
    void UpdateParity();

private:
    // A byte operand: a direct address (RAM, register or SFR) or an indirect one.
    struct Operand {
        bool indirect;
        uint8_t address;
    };

    uint8_t ReadSfr(uint8_t address) const;
    uint8_t Fetch() { return code[pc++]; }
    uint8_t& Acc() { return sfrs[sfr::ACC - 0x80]; }
    bool Carry() const { return Sfr(sfr::PSW) & PSW_CY; }
    void SetFlag(uint8_t flag, bool on);
    // Bit reads for tests see the pins of a port; read-modify-write sees its latch.
    bool ReadBit(uint8_t bit) const;
    bool ReadBitLatch(uint8_t bit) const;
    void WriteBit(uint8_t bit, bool on);
    void Push(uint8_t value);
    uint8_t Pop();
    void Jump(int8_t offset) { pc = static_cast<uint16_t>(pc + offset); }
    void SetDptr(uint16_t value);
    void Add(uint8_t value, bool withCarry);
    void Subb(uint8_t value);
    void DecimalAdjust();
    // The byte the forms with low nibble 5-F name: dir, @R0, @R1, R0-R7 (fetching dir).
    Operand OperandOf(uint8_t opcode);
    uint8_t Read(Operand operand) const
    {
        return operand.indirect ? ReadIndirect(operand.address) : ReadDirect(operand.address);
    }
    // The latch of a port, for the read-modify-write forms.
    uint8_t ReadLatch(Operand operand) const
    {
        return operand.indirect ? ReadIndirect(operand.address)
                                : operand.address < 0x80 ? iram[operand.address] : Sfr(operand.address);
    }
    void Write(Operand operand, uint8_t value)
    {
        if (operand.indirect)
            WriteIndirect(operand.address, value);
        else
            WriteDirect(operand.address, value);
    }
    // The source of the ALU forms A,#data (low nibble 4) and A,<operand> (5-F).
    uint8_t AluSource(uint8_t opcode);
    void Execute(uint8_t opcode);

    uint32_t iramSize = 0x100;
};

} // namespace sim51
