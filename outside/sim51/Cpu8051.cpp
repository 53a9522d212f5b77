#include "outside/sim51/Cpu8051.h"

#include <bit>

void Cpu8051::Reset()
{
    sfrs.fill(0);
    SetSfr(sfr::SP, 0x07);
    SetSfr(sfr::P0, 0xFF);
    SetSfr(sfr::P1, 0xFF);
    SetSfr(sfr::P2, 0xFF);
    SetSfr(sfr::P3, 0xFF);
    pc = 0;
}

void Cpu8051::SetFlag(uint8_t flag, bool on)
{
    uint8_t& psw = sfrs[sfr::PSW - 0x80];
    psw = on ? (psw | flag) : (psw & ~flag);
}

void Cpu8051::UpdateParity()
{
    SetFlag(PSW_P, std::popcount(Acc()) & 1);
}

// Bits 0x00-0x7F lie in the bytes 0x20-0x2F; bits 0x80-0xFF in the SFRs whose address ends in 0 or 8.
bool Cpu8051::ReadBit(uint8_t bit) const
{
    const uint8_t byte = bit < 0x80 ? iram[0x20 + (bit >> 3)] : sfrs[(bit & 0xF8) - 0x80];
    return byte >> (bit & 7) & 1;
}

void Cpu8051::WriteBit(uint8_t bit, bool on)
{
    uint8_t& byte = bit < 0x80 ? iram[0x20 + (bit >> 3)] : sfrs[(bit & 0xF8) - 0x80];
    const uint8_t mask = static_cast<uint8_t>(1u << (bit & 7));
    byte = on ? (byte | mask) : (byte & ~mask);
}

void Cpu8051::Push(uint8_t value)
{
    const uint8_t sp = static_cast<uint8_t>(Sfr(sfr::SP) + 1);
    SetSfr(sfr::SP, sp);
    iram[sp] = value;
}

uint8_t Cpu8051::Pop()
{
    const uint8_t sp = Sfr(sfr::SP);
    SetSfr(sfr::SP, static_cast<uint8_t>(sp - 1));
    return iram[sp];
}

void Cpu8051::Call(uint16_t target)
{
    Push(static_cast<uint8_t>(pc));
    Push(static_cast<uint8_t>(pc >> 8));
    pc = target;
}

void Cpu8051::SetDptr(uint16_t value)
{
    SetSfr(sfr::DPL, static_cast<uint8_t>(value));
    SetSfr(sfr::DPH, static_cast<uint8_t>(value >> 8));
}

void Cpu8051::Add(uint8_t value, bool withCarry)
{
    const unsigned a = Acc();
    const unsigned c = withCarry && Carry() ? 1 : 0;
    const unsigned result = a + value + c;
    SetFlag(PSW_CY, result > 0xFF);
    SetFlag(PSW_AC, (a & 0x0F) + (value & 0x0F) + c > 0x0F);
    SetFlag(PSW_OV, (a ^ result) & (value ^ result) & 0x80);
    Acc() = static_cast<uint8_t>(result);
}

void Cpu8051::Subb(uint8_t value)
{
    const int a = Acc();
    const int c = Carry() ? 1 : 0;
    const int result = a - value - c;
    SetFlag(PSW_CY, result < 0);
    SetFlag(PSW_AC, (a & 0x0F) - (value & 0x0F) - c < 0);
    SetFlag(PSW_OV, (a ^ value) & (a ^ result) & 0x80);
    Acc() = static_cast<uint8_t>(result);
}

// Carry is set when the adjusted value passes 0x99 and never cleared.
void Cpu8051::DecimalAdjust()
{
    unsigned a = Acc();
    if ((a & 0x0F) > 9 || (Sfr(sfr::PSW) & PSW_AC)) {
        a += 0x06;
        if (a > 0xFF)
            SetFlag(PSW_CY, true);
        a &= 0xFF;
    }
    if ((a >> 4) > 9 || Carry()) {
        a += 0x60;
        if (a > 0xFF)
            SetFlag(PSW_CY, true);
        a &= 0xFF;
    }
    Acc() = static_cast<uint8_t>(a);
}

uint8_t& Cpu8051::Operand(uint8_t opcode)
{
    const uint8_t low = opcode & 0x0F;
    if (low == 5)
        return Direct(Fetch());
    if (low < 8)
        return iram[R(low & 1)];
    return R(low & 7);
}

uint8_t Cpu8051::AluSource(uint8_t opcode)
{
    return (opcode & 0x0F) == 4 ? Fetch() : Operand(opcode);
}

Executed Cpu8051::Step()
{
    const uint16_t start = pc;
    const uint8_t opcode = code[pc];
    if (opcode == 0xA5)
        return {start, opcode, false};
    ++pc;
    Execute(opcode);
    UpdateParity();
    return {start, opcode, true};
}

void Cpu8051::Execute(uint8_t op)
{
    const uint8_t low = op & 0x0F;
    // AJMP and ACALL: 11-bit targets inside the current 2 KB page.
    if ((op & 0x1F) == 0x01 || (op & 0x1F) == 0x11) {
        const uint8_t addrLow = Fetch();
        const uint16_t target = static_cast<uint16_t>((pc & 0xF800) | (op >> 5) << 8 | addrLow);
        if (op & 0x10)
            Call(target);
        else
            pc = target;
        return;
    }
    // The regular columns: the same operation on A/#data, dir, @Ri, Rn.
    if (low >= 4) {
        switch (op >> 4) {
        case 0x0: // INC
            if (low == 4) ++Acc();
            else ++Operand(op);
            return;
        case 0x1: // DEC
            if (low == 4) --Acc();
            else --Operand(op);
            return;
        case 0x2: Add(AluSource(op), false); return;
        case 0x3: Add(AluSource(op), true); return;
        case 0x4: Acc() |= AluSource(op); return;
        case 0x5: Acc() &= AluSource(op); return;
        case 0x6: Acc() ^= AluSource(op); return;
        case 0x7: // MOV <operand>,#data
            if (low == 4) Acc() = Fetch();
            else { uint8_t& target = Operand(op); target = Fetch(); }
            return;
        case 0x8: // MOV dir,<operand>; 0x84 DIV
            if (low == 4) {
                uint8_t& b = sfrs[sfr::B - 0x80];
                SetFlag(PSW_CY, false);
                SetFlag(PSW_OV, b == 0);
                if (b != 0) {
                    const uint8_t quotient = Acc() / b;
                    b = Acc() % b;
                    Acc() = quotient;
                }
            } else {
                // MOV dir,dir encodes the source first.
                const uint8_t value = Operand(op);
                Direct(Fetch()) = value;
            }
            return;
        case 0x9: Subb(AluSource(op)); return;
        case 0xA: // MOV <operand>,dir; 0xA4 MUL
            if (low == 4) {
                const unsigned product = Acc() * Sfr(sfr::B);
                Acc() = static_cast<uint8_t>(product);
                SetSfr(sfr::B, static_cast<uint8_t>(product >> 8));
                SetFlag(PSW_CY, false);
                SetFlag(PSW_OV, product > 0xFF);
            } else {
                const uint8_t value = Direct(Fetch());
                if (low < 8) iram[R(low & 1)] = value;
                else R(low & 7) = value;
            }
            return;
        case 0xB: { // CJNE <operand>,#data,rel; CJNE A,dir,rel
            uint8_t first, second;
            if (low == 4) { first = Acc(); second = Fetch(); }
            else if (low == 5) { first = Acc(); second = Direct(Fetch()); }
            else { first = Operand(op); second = Fetch(); }
            const auto offset = static_cast<int8_t>(Fetch());
            SetFlag(PSW_CY, first < second);
            if (first != second) Jump(offset);
            return;
        }
        case 0xC: // XCH A,<operand>; 0xC4 SWAP A
            if (low == 4) Acc() = static_cast<uint8_t>(Acc() << 4 | Acc() >> 4);
            else { uint8_t& other = Operand(op); const uint8_t a = Acc(); Acc() = other; other = a; }
            return;
        case 0xD: // DJNZ dir/Rn,rel; XCHD A,@Ri; 0xD4 DA A
            if (low == 4) DecimalAdjust();
            else if (low == 6 || low == 7) {
                uint8_t& other = iram[R(low & 1)];
                const uint8_t a = Acc();
                Acc() = static_cast<uint8_t>((a & 0xF0) | (other & 0x0F));
                other = static_cast<uint8_t>((other & 0xF0) | (a & 0x0F));
            } else {
                uint8_t& counter = Operand(op);
                const auto offset = static_cast<int8_t>(Fetch());
                if (--counter != 0) Jump(offset);
            }
            return;
        case 0xE: // MOV A,<operand>; 0xE4 CLR A
            if (low == 4) Acc() = 0;
            else Acc() = Operand(op);
            return;
        case 0xF: // MOV <operand>,A; 0xF4 CPL A
            if (low == 4) Acc() = static_cast<uint8_t>(~Acc());
            else Operand(op) = Acc();
            return;
        }
    }
    switch (op) {
    case 0x00: return; // NOP
    case 0x02: { const uint8_t high = Fetch(); pc = static_cast<uint16_t>(high << 8 | Fetch()); return; }
    case 0x12: { const uint8_t high = Fetch(); const uint8_t lowByte = Fetch(); Call(static_cast<uint16_t>(high << 8 | lowByte)); return; }
    case 0x03: Acc() = static_cast<uint8_t>(Acc() >> 1 | Acc() << 7); return; // RR
    case 0x23: Acc() = static_cast<uint8_t>(Acc() << 1 | Acc() >> 7); return; // RL
    case 0x13: { const bool c = Acc() & 1; Acc() = static_cast<uint8_t>(Acc() >> 1 | (Carry() ? 0x80 : 0)); SetFlag(PSW_CY, c); return; }
    case 0x33: { const bool c = Acc() & 0x80; Acc() = static_cast<uint8_t>(Acc() << 1 | (Carry() ? 1 : 0)); SetFlag(PSW_CY, c); return; }
    case 0x10: case 0x20: case 0x30: { // JBC, JB, JNB bit,rel
        const uint8_t bit = Fetch();
        const auto offset = static_cast<int8_t>(Fetch());
        const bool set = ReadBit(bit);
        if (op == 0x10 && set) WriteBit(bit, false);
        if (set == (op != 0x30)) Jump(offset);
        return;
    }
    case 0x40: case 0x50: case 0x60: case 0x70: case 0x80: { // JC, JNC, JZ, JNZ, SJMP
        const auto offset = static_cast<int8_t>(Fetch());
        const bool jump = op == 0x40 ? Carry() : op == 0x50 ? !Carry() : op == 0x60 ? Acc() == 0
                        : op == 0x70 ? Acc() != 0 : true;
        if (jump) Jump(offset);
        return;
    }
    case 0x22: case 0x32: { const uint8_t high = Pop(); pc = static_cast<uint16_t>(high << 8 | Pop()); return; } // RET, RETI
    case 0x42: case 0x52: case 0x62: { // ORL/ANL/XRL dir,A
        uint8_t& target = Direct(Fetch());
        target = op == 0x42 ? (target | Acc()) : op == 0x52 ? (target & Acc()) : (target ^ Acc());
        return;
    }
    case 0x43: case 0x53: case 0x63: { // ORL/ANL/XRL dir,#data
        uint8_t& target = Direct(Fetch());
        const uint8_t data = Fetch();
        target = op == 0x43 ? (target | data) : op == 0x53 ? (target & data) : (target ^ data);
        return;
    }
    case 0x72: SetFlag(PSW_CY, Carry() | ReadBit(Fetch())); return;
    case 0xA0: SetFlag(PSW_CY, Carry() | !ReadBit(Fetch())); return;
    case 0x82: SetFlag(PSW_CY, Carry() & ReadBit(Fetch())); return;
    case 0xB0: SetFlag(PSW_CY, Carry() & !ReadBit(Fetch())); return;
    case 0x73: pc = static_cast<uint16_t>(Acc() + Dptr()); return;            // JMP @A+DPTR
    case 0x83: Acc() = code[static_cast<uint16_t>(Acc() + pc)]; return;       // MOVC A,@A+PC
    case 0x93: Acc() = code[static_cast<uint16_t>(Acc() + Dptr())]; return;   // MOVC A,@A+DPTR
    case 0x90: { const uint8_t high = Fetch(); SetDptr(static_cast<uint16_t>(high << 8 | Fetch())); return; }
    case 0xA3: SetDptr(static_cast<uint16_t>(Dptr() + 1)); return;
    case 0x92: WriteBit(Fetch(), Carry()); return;       // MOV bit,C
    case 0xA2: SetFlag(PSW_CY, ReadBit(Fetch())); return; // MOV C,bit
    case 0xB2: { const uint8_t bit = Fetch(); WriteBit(bit, !ReadBit(bit)); return; }
    case 0xC2: WriteBit(Fetch(), false); return;
    case 0xD2: WriteBit(Fetch(), true); return;
    case 0xB3: SetFlag(PSW_CY, !Carry()); return;
    case 0xC3: SetFlag(PSW_CY, false); return;
    case 0xD3: SetFlag(PSW_CY, true); return;
    case 0xC0: Push(Direct(Fetch())); return;
    case 0xD0: { uint8_t& target = Direct(Fetch()); target = Pop(); return; }
    // MOVX: @Ri addresses the page that P2 selects.
    case 0xE0: Acc() = xram[Dptr()]; return;
    case 0xE2: case 0xE3: Acc() = xram[static_cast<uint16_t>(Sfr(sfr::P2) << 8 | R(op & 1))]; return;
    case 0xF0: xram[Dptr()] = Acc(); return;
    case 0xF2: case 0xF3: xram[static_cast<uint16_t>(Sfr(sfr::P2) << 8 | R(op & 1))] = Acc(); return;
    }
}
