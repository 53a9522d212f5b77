// The 8051 core of the stand-in simulator: its memories and one instruction at a time.
#pragma once

#include <array>
#include <cstdint>

// SFR addresses the core itself uses.
namespace sfr {
inline constexpr uint8_t P0 = 0x80, SP = 0x81, DPL = 0x82, DPH = 0x83, P1 = 0x90, P2 = 0xA0, P3 = 0xB0,
                         PSW = 0xD0, ACC = 0xE0, B = 0xF0;
}

// PSW bits.
inline constexpr uint8_t PSW_CY = 0x80, PSW_AC = 0x40, PSW_F0 = 0x20, PSW_RS = 0x18, PSW_OV = 0x04,
                         PSW_P = 0x01;

// One executed instruction.
struct Executed {
    uint16_t address; // where it began
    uint8_t opcode;
    bool legal;       // false for the one undefined opcode (0xA5); nothing was changed
};

class Cpu8051 {
public:
    Cpu8051() { Reset(); }

    // The state after a hardware reset; memories other than the SFRs keep their bytes.
    void Reset();
    Executed Step();

    std::array<uint8_t, 0x10000> code{};
    std::array<uint8_t, 0x100> iram{};  // internal RAM, 0x80-0xFF only indirectly
    std::array<uint8_t, 0x80> sfrs{};   // direct addresses 0x80-0xFF
    std::array<uint8_t, 0x10000> xram{};
    uint16_t pc = 0;

    // Direct addressing: 0x00-0x7F internal RAM, 0x80-0xFF the SFRs.
    uint8_t& Direct(uint8_t address) { return address < 0x80 ? iram[address] : sfrs[address - 0x80]; }
    uint8_t Sfr(uint8_t address) const { return sfrs[address - 0x80]; }
    void SetSfr(uint8_t address, uint8_t value) { sfrs[address - 0x80] = value; }
    // Register n of the bank PSW selects.
    uint8_t& R(int n) { return iram[(Sfr(sfr::PSW) & PSW_RS) + n]; }
    uint16_t Dptr() const { return static_cast<uint16_t>(Sfr(sfr::DPH) << 8 | Sfr(sfr::DPL)); }

private:
    uint8_t Fetch() { return code[pc++]; }
    uint8_t& Acc() { return sfrs[sfr::ACC - 0x80]; }
    bool Carry() const { return Sfr(sfr::PSW) & PSW_CY; }
    void SetFlag(uint8_t flag, bool on);
    bool ReadBit(uint8_t bit) const;
    void WriteBit(uint8_t bit, bool on);
    void Push(uint8_t value);
    uint8_t Pop();
    void Call(uint16_t target);
    void Jump(int8_t offset) { pc = static_cast<uint16_t>(pc + offset); }
    void SetDptr(uint16_t value);
public:
    // PSW's P bit follows the accumulator; called after every change of it.
    void UpdateParity();

private:

    void Add(uint8_t value, bool withCarry);
    void Subb(uint8_t value);
    void DecimalAdjust();
    // The byte the forms with low nibble 5-F name: dir, @R0, @R1, R0-R7 (fetching dir).
    uint8_t& Operand(uint8_t opcode);
    // The source of the ALU forms A,#data (low nibble 4) and A,<operand> (5-F).
    uint8_t AluSource(uint8_t opcode);
    void Execute(uint8_t opcode);
};
