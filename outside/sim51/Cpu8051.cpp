/*
 * Runs 8051 instructions one at a time over the code, internal RAM, SFR and external RAM arrays.
 * Step takes the opcode at pc, moves pc past it and hands it to Execute. Execute decodes the
 * regular columns (low nibble 4 to F) by row, and the rest opcode by opcode. Operands are read
 * through Fetch in encoding order, so relative jumps, calls and MOVC @A+PC see pc past the whole
 * instruction. Step clears the per-instruction records (transmitted byte, interrupt hold, last SFR
 * write) before each instruction, so callers read only what that instruction did.
 */
#include "outside/sim51/Cpu8051.h"

#include <bit>

namespace sim51 {

namespace {

// Machine cycles of every opcode, a row per high nibble (0xA5, undefined, as a NOP).
constexpr std::array<uint8_t, 256> kCycles{
    1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 0x: NOP AJMP LJMP RR INC
    2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 1x: JBC ACALL LCALL RRC DEC
    2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 2x: JB AJMP RET RL ADD
    2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 3x: JNB ACALL RETI RLC ADDC
    2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 4x: JC AJMP ORL
    2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 5x: JNC ACALL ANL
    2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 6x: JZ AJMP XRL
    2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 7x: JNZ ACALL ORL C JMP @A+DPTR MOV #data
    2, 2, 2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 8x: SJMP AJMP ANL C MOVC DIV MOV dir,...
    2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 9x: MOV DPTR ACALL MOV bit,C MOVC SUBB
    2, 2, 1, 2, 4, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // Ax: ORL C,/bit AJMP MOV C,bit INC DPTR MUL MOV ...,dir
    2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // Bx: ANL C,/bit ACALL CPL CJNE
    2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // Cx: PUSH AJMP CLR SWAP XCH
    2, 2, 1, 1, 1, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, // Dx: POP ACALL SETB DA DJNZ XCHD
    2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // Ex: MOVX AJMP CLR A MOV A,...
    2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // Fx: MOVX ACALL CPL A MOV ...,A
};

} // namespace

void Cpu8051::Reset()
{
    // Internal and external RAM are left as they are; only the SFRs, pc and the per-instruction
    // records return to their reset state.
    sfrs.fill(0);
    SetSfr(sfr::SP, 0x07);
    SetSfr(sfr::P0, 0xFF);
    SetSfr(sfr::P1, 0xFF);
    SetSfr(sfr::P2, 0xFF);
    SetSfr(sfr::P3, 0xFF);
    pc = 0;
    transmitted = false;
    holdInterrupts = false;
    sfrWrite = {};
}

uint8_t Cpu8051::ReadSfr(uint8_t address) const
{
    switch (address) {
    // Port reads give the pin levels from PortPins rather than the stored latch, which ReadLatch,
    // ReadBitLatch and MOVX @Ri use instead.
    case sfr::P0: return PortPins(0);
    case sfr::P1: return PortPins(1);
    case sfr::P2: return PortPins(2);
    case sfr::P3: return PortPins(3);
    default: return Sfr(address);
    }
}

void Cpu8051::WriteDirect(uint8_t address, uint8_t value)
{
    if (address < 0x80) {
        iram[address] = value;
        return;
    }
    switch (address) {
    // SBUF returns before sfrWrite is recorded, so a transmit shows only through transmitted and
    // transmitByte.
    case sfr::SBUF: // the transmit register: the receive buffer keeps its byte
        transmitted = true;
        transmitByte = value;
        return;
    case sfr::IE:
    case sfr::IP: holdInterrupts = true; break;
    default: break;
    }
    // The record is the address, the changed-bit mask (all eight bits here) and the value before
    // the write.
    sfrWrite = {address, 0xFF, Sfr(address)};
    SetSfr(address, value);
}

void Cpu8051::SetFlag(uint8_t flag, bool on)
{
    uint8_t& psw = sfrs[sfr::PSW - 0x80];
    psw = on ? (psw | flag) : (psw & ~flag);
}

void Cpu8051::UpdateParity()
{
    // P follows A, set when A holds an odd number of one bits: 0x07 gives P = 1.
    SetFlag(PSW_P, std::popcount(Acc()) & 1);
}

bool Cpu8051::ReadBit(uint8_t bit) const
{
    const uint8_t byte = ReadDirect(BitByte(bit));
    return byte >> (bit & 7) & 1;
}

bool Cpu8051::ReadBitLatch(uint8_t bit) const
{
    const uint8_t at = BitByte(bit);
    // Reads the stored byte without going through the port pins, for the read-modify-write bit
    // instructions.
    const uint8_t byte = at < 0x80 ? iram[at] : Sfr(at);
    return byte >> (bit & 7) & 1;
}

void Cpu8051::WriteBit(uint8_t bit, bool on)
{
    const uint8_t at = BitByte(bit);
    uint8_t& byte = at < 0x80 ? iram[at] : sfrs[at - 0x80];
    const uint8_t mask = static_cast<uint8_t>(1u << (bit & 7));
    // Only SFR bit writes are recorded, with the one bit changed and the byte's old value; bits in
    // internal RAM leave sfrWrite empty.
    if (at >= 0x80)
        sfrWrite = {at, mask, byte};
    byte = on ? (byte | mask) : (byte & ~mask);
    if (bit >= 0xA8 && bit < 0xC0 && (bit < 0xB0 || bit >= 0xB8))
        holdInterrupts = true; // a bit of IE or IP
}

void Cpu8051::Push(uint8_t value)
{
    // SP is raised first and the byte stored at the new top, so after Reset the first push lands
    // at 0x08.
    const uint8_t sp = static_cast<uint8_t>(Sfr(sfr::SP) + 1);
    SetSfr(sfr::SP, sp);
    WriteIndirect(sp, value);
}

uint8_t Cpu8051::Pop()
{
    // The byte is read at the current SP before it drops, mirroring Push.
    const uint8_t sp = Sfr(sfr::SP);
    SetSfr(sfr::SP, static_cast<uint8_t>(sp - 1));
    return ReadIndirect(sp);
}

void Cpu8051::Call(uint16_t target)
{
    // Low byte first, then high, so Pop in RET must take the high byte first.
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
    // OV is set when both operands share a sign that the result lacks: 0x70 + 0x20 = 0x90 sets OV
    // and clears CY.
    SetFlag(PSW_OV, (a ^ result) & (value ^ result) & 0x80);
    Acc() = static_cast<uint8_t>(result);
}

void Cpu8051::Subb(uint8_t value)
{
    const int a = Acc();
    const int c = Carry() ? 1 : 0;
    // The carry always acts as the borrow here. 0x80 - 0x01 with CY clear gives 0x7F with OV set
    // and CY clear.
    const int result = a - value - c;
    SetFlag(PSW_CY, result < 0);
    SetFlag(PSW_AC, (a & 0x0F) - (value & 0x0F) - c < 0);
    SetFlag(PSW_OV, (a ^ value) & (a ^ result) & 0x80);
    Acc() = static_cast<uint8_t>(result);
}

// Carry is set when the adjusted value passes 0x99 and never cleared.
void Cpu8051::DecimalAdjust()
{
    // After an add that left A = 0x9A: the low nibble is over 9, so A becomes 0xA0; the high
    // nibble is then over 9, so A becomes 0x100, CY is set and A is 0x00.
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

Cpu8051::Operand Cpu8051::OperandOf(uint8_t opcode)
{
    const uint8_t low = opcode & 0x0F;
    // Low nibble 5 is a direct address fetched from the code, 6 and 7 are @R0 and @R1 (the flag
    // marks the address as indirect), and 8 to F are R0 to R7. A register's direct address is the
    // PSW bank bits under PSW_RS, left in place, plus its number; with those bits at 0x10, R3 is
    // 0x13.
    if (low == 5)
        return {false, Fetch()};
    if (low < 8)
        return {true, R(low & 1)};
    return {false, static_cast<uint8_t>((Sfr(sfr::PSW) & PSW_RS) + (low & 7))};
}

uint8_t Cpu8051::AluSource(uint8_t opcode)
{
    // Column 4 of the arithmetic and logic rows is the immediate #data; the other columns name the
    // operand as OperandOf does.
    return (opcode & 0x0F) == 4 ? Fetch() : Read(OperandOf(opcode));
}

Executed Cpu8051::Step(bool runUndefined)
{
    const uint16_t start = pc;
    const uint8_t opcode = code[pc];
    transmitted = false;
    holdInterrupts = false;
    sfrWrite = {};
    // The undefined opcode either stops the step with pc unchanged and no cycles, or, when
    // allowed, is skipped as a one-cycle NOP without touching A or the flags.
    if (opcode == 0xA5) {
        if (!runUndefined)
            return {start, opcode, false, 0};
        ++pc;
        return {start, opcode, true, 1};
    }
    ++pc;
    Execute(opcode);
    UpdateParity();
    return {start, opcode, true, kCycles[opcode]};
}

void Cpu8051::Execute(uint8_t op)
{
    const uint8_t low = op & 0x0F;
    // AJMP and ACALL: 11-bit targets inside the current 2 KB page.
    if ((op & 0x1F) == 0x01 || (op & 0x1F) == 0x11) {
        const uint8_t addrLow = Fetch();
        // The page is taken from pc after the address byte, that is, from the next instruction. An
        // AJMP 0xE1 ending at 0x0800 goes to 0x0F00 plus the byte, not into page 0.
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
            else { const Operand o = OperandOf(op); Write(o, static_cast<uint8_t>(ReadLatch(o) + 1)); }
            return;
        case 0x1: // DEC
            if (low == 4) --Acc();
            else { const Operand o = OperandOf(op); Write(o, static_cast<uint8_t>(ReadLatch(o) - 1)); }
            return;
        case 0x2: Add(AluSource(op), false); return;
        case 0x3: Add(AluSource(op), true); return;
        case 0x4: Acc() |= AluSource(op); return;
        case 0x5: Acc() &= AluSource(op); return;
        case 0x6: Acc() ^= AluSource(op); return;
        case 0x7: // MOV <operand>,#data
            if (low == 4) Acc() = Fetch();
            else { const Operand o = OperandOf(op); Write(o, Fetch()); }
            return;
        case 0x8: // MOV dir,<operand>; 0x84 DIV
            if (low == 4) {
                uint8_t& b = sfrs[sfr::B - 0x80];
                SetFlag(PSW_CY, false);
                // DIV always clears CY; a zero divisor sets OV and leaves A and B unchanged. A =
                // 37, B = 5 gives A = 7, B = 2.
                SetFlag(PSW_OV, b == 0);
                if (b != 0) {
                    const uint8_t quotient = Acc() / b;
                    b = Acc() % b;
                    Acc() = quotient;
                }
            } else {
                // MOV dir,dir encodes the source first.
                const uint8_t value = Read(OperandOf(op));
                WriteDirect(Fetch(), value);
            }
            return;
        case 0x9: Subb(AluSource(op)); return;
        case 0xA: // MOV <operand>,dir; 0xA4 MUL
            if (low == 4) {
                // The 16-bit product is split with the low byte in A and the high byte in B: 0x50
                // * 0xA0 = 0x3200 leaves A = 0x00, B = 0x32 and OV set.
                const unsigned product = Acc() * Sfr(sfr::B);
                Acc() = static_cast<uint8_t>(product);
                SetSfr(sfr::B, static_cast<uint8_t>(product >> 8));
                SetFlag(PSW_CY, false);
                SetFlag(PSW_OV, product > 0xFF);
            } else {
                const Operand target = OperandOf(op);
                Write(target, ReadDirect(Fetch()));
            }
            return;
        case 0xB: { // CJNE <operand>,#data,rel; CJNE A,dir,rel
            uint8_t first, second;
            if (low == 4) { first = Acc(); second = Fetch(); }
            else if (low == 5) { first = Acc(); second = ReadDirect(Fetch()); }
            else { first = Read(OperandOf(op)); second = Fetch(); }
            // The offset is the last byte fetched, so it applies from the end of the three-byte
            // instruction. CY records an unsigned first < second whether or not the jump is taken.
            const auto offset = static_cast<int8_t>(Fetch());
            SetFlag(PSW_CY, first < second);
            if (first != second) Jump(offset);
            return;
        }
        case 0xC: // XCH A,<operand>; 0xC4 SWAP A
            if (low == 4) Acc() = static_cast<uint8_t>(Acc() << 4 | Acc() >> 4);
            else { const Operand o = OperandOf(op); const uint8_t a = Acc(); Acc() = Read(o); Write(o, a); }
            return;
        case 0xD: // DJNZ dir/Rn,rel; XCHD A,@Ri; 0xD4 DA A
            if (low == 4) DecimalAdjust();
            else if (low == 6 || low == 7) {
                const Operand o = OperandOf(op);
                // Only the low nibbles trade places; both high nibbles stay where they were.
                const uint8_t other = Read(o), a = Acc();
                Acc() = static_cast<uint8_t>((a & 0xF0) | (other & 0x0F));
                Write(o, static_cast<uint8_t>((other & 0xF0) | (a & 0x0F)));
            } else {
                const Operand o = OperandOf(op);
                const auto offset = static_cast<int8_t>(Fetch());
                // The counter is read from the latch and wraps, so 0 becomes 0xFF and the loop
                // jumps.
                const auto counter = static_cast<uint8_t>(ReadLatch(o) - 1);
                Write(o, counter);
                if (counter != 0) Jump(offset);
            }
            return;
        case 0xE: // MOV A,<operand>; 0xE4 CLR A
            if (low == 4) Acc() = 0;
            else Acc() = Read(OperandOf(op));
            return;
        case 0xF: // MOV <operand>,A; 0xF4 CPL A
            if (low == 4) Acc() = static_cast<uint8_t>(~Acc());
            else { const Operand o = OperandOf(op); Write(o, Acc()); }
            return;
        }
    }
    switch (op) {
    case 0x00: return; // NOP
    // The high byte is fetched in its own statement because the two operands of | may be evaluated
    // in either order.
    case 0x02: { const uint8_t high = Fetch(); pc = static_cast<uint16_t>(high << 8 | Fetch()); return; }
    case 0x12: { const uint8_t high = Fetch(); const uint8_t lowByte = Fetch(); Call(static_cast<uint16_t>(high << 8 | lowByte)); return; }
    case 0x03: Acc() = static_cast<uint8_t>(Acc() >> 1 | Acc() << 7); return; // RR
    case 0x23: Acc() = static_cast<uint8_t>(Acc() << 1 | Acc() >> 7); return; // RL
    // The bit shifted out becomes the new carry only after the old carry has been shifted in.
    case 0x13: { const bool c = Acc() & 1; Acc() = static_cast<uint8_t>(Acc() >> 1 | (Carry() ? 0x80 : 0)); SetFlag(PSW_CY, c); return; }
    case 0x33: { const bool c = Acc() & 0x80; Acc() = static_cast<uint8_t>(Acc() << 1 | (Carry() ? 1 : 0)); SetFlag(PSW_CY, c); return; }
    case 0x10: { // JBC bit,rel: read-modify-write, so the latch
        const uint8_t bit = Fetch();
        const auto offset = static_cast<int8_t>(Fetch());
        if (ReadBitLatch(bit)) {
            WriteBit(bit, false);
            Jump(offset);
        }
        return;
    }
    case 0x20: case 0x30: { // JB, JNB bit,rel
        const uint8_t bit = Fetch();
        const auto offset = static_cast<int8_t>(Fetch());
        // JB (0x20) jumps on a set bit, JNB on a clear one; both read through ReadBit, not the
        // latch.
        if (ReadBit(bit) == (op == 0x20)) Jump(offset);
        return;
    }
    case 0x40: case 0x50: case 0x60: case 0x70: case 0x80: { // JC, JNC, JZ, JNZ, SJMP
        const auto offset = static_cast<int8_t>(Fetch());
        const bool jump = op == 0x40 ? Carry() : op == 0x50 ? !Carry() : op == 0x60 ? Acc() == 0
                        : op == 0x70 ? Acc() != 0 : true;
        if (jump) Jump(offset);
        return;
    }
    case 0x22: case 0x32: { // RET, RETI
        // Popped high byte first, undoing Call's push order; the separate statement fixes that
        // order.
        const uint8_t high = Pop();
        pc = static_cast<uint16_t>(high << 8 | Pop());
        if (op == 0x32)
            holdInterrupts = true;
        return;
    }
    case 0x42: case 0x52: case 0x62: { // ORL/ANL/XRL dir,A
        const uint8_t address = Fetch();
        // Read-modify-write on a direct address reads the latch, as INC and DEC do.
        const uint8_t value = ReadLatch({false, address});
        WriteDirect(address, op == 0x42 ? (value | Acc()) : op == 0x52 ? (value & Acc()) : (value ^ Acc()));
        return;
    }
    case 0x43: case 0x53: case 0x63: { // ORL/ANL/XRL dir,#data
        const uint8_t address = Fetch();
        const uint8_t data = Fetch();
        const uint8_t value = ReadLatch({false, address});
        WriteDirect(address, op == 0x43 ? (value | data) : op == 0x53 ? (value & data) : (value ^ data));
        return;
    }
    // 0x72 and 0xA0 are ORL C with the bit and with its complement; 0x82 and 0xB0 are the ANL
    // forms.
    case 0x72: SetFlag(PSW_CY, Carry() | ReadBit(Fetch())); return;
    case 0xA0: SetFlag(PSW_CY, Carry() | !ReadBit(Fetch())); return;
    case 0x82: SetFlag(PSW_CY, Carry() & ReadBit(Fetch())); return;
    case 0xB0: SetFlag(PSW_CY, Carry() & !ReadBit(Fetch())); return;
    // The sum wraps at 16 bits, as does MOVC's address below.
    case 0x73: pc = static_cast<uint16_t>(Acc() + Dptr()); return;            // JMP @A+DPTR
    // pc here already points past this one-byte instruction, so A = 0 reads the next byte of code.
    case 0x83: Acc() = code[static_cast<uint16_t>(Acc() + pc)]; return;       // MOVC A,@A+PC
    case 0x93: Acc() = code[static_cast<uint16_t>(Acc() + Dptr())]; return;   // MOVC A,@A+DPTR
    case 0x90: { const uint8_t high = Fetch(); SetDptr(static_cast<uint16_t>(high << 8 | Fetch())); return; }
    case 0xA3: SetDptr(static_cast<uint16_t>(Dptr() + 1)); return;
    case 0x92: WriteBit(Fetch(), Carry()); return;       // MOV bit,C
    case 0xA2: SetFlag(PSW_CY, ReadBit(Fetch())); return; // MOV C,bit
    // CPL bit reads the latch so that a port bit flips from its written state.
    case 0xB2: { const uint8_t bit = Fetch(); WriteBit(bit, !ReadBitLatch(bit)); return; }
    case 0xC2: WriteBit(Fetch(), false); return;
    case 0xD2: WriteBit(Fetch(), true); return;
    case 0xB3: SetFlag(PSW_CY, !Carry()); return;
    case 0xC3: SetFlag(PSW_CY, false); return;
    case 0xD3: SetFlag(PSW_CY, true); return;
    case 0xC0: Push(ReadDirect(Fetch())); return;
    case 0xD0: { const uint8_t address = Fetch(); WriteDirect(address, Pop()); return; }
    // MOVX: @Ri addresses the page that P2's latch selects.
    case 0xE0: Acc() = xram[Dptr()]; return;
    // Sfr reads P2's stored latch, not its pins, to form the high address byte.
    case 0xE2: case 0xE3: Acc() = xram[static_cast<uint16_t>(Sfr(sfr::P2) << 8 | R(op & 1))]; return;
    case 0xF0: xram[Dptr()] = Acc(); return;
    case 0xF2: case 0xF3: xram[static_cast<uint16_t>(Sfr(sfr::P2) << 8 | R(op & 1))] = Acc(); return;
    }
}

} // namespace sim51
