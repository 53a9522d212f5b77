// The stand-in simulator's 8051 core, instruction by instruction, through the simulator
// interface of the loaded library: one table of instructions with their effects on
// registers, flags and memory.
#include "tests/ide_debugger/SimTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ide;

namespace {

using namespace simtest;

// A register by the name SetRegister and GetRegister take, such as "A", "R4", "DPTR" or a bit view
// like "PSW->CAFRSVUP". The value is wide enough for the 16-bit DPTR and PC.
struct Reg {
    const char* name;
    uint32_t value;
};
// One byte of one memory space, written by poke before the step or read by peek after it. In kData
// an address from 0x80 up is the upper internal RAM, not the SFR at that address, as the INC @R0
// case shows by expecting kSfr 0x90 to keep 0xFF.
struct Mem {
    int space;
    uint32_t address;
    uint8_t value;
};
// One instruction's test. Its code is stepped once from a cleared machine, and only the registers
// and bytes named in wantRegs and wantMem are compared, so anything left unnamed may change
// without failing the case.
struct Case {
    const char* what;
    // Operands follow the opcode as encoded, so the length also fixes the PC of a fall-through.
    // For example, MOV dir,#data is three bytes and ends with PC 3.
    std::vector<uint8_t> code; // at 0x0000, where the program counter starts
    std::vector<Reg> regs;     // set in order (PSW before R0-R7 chooses the bank)
    std::vector<Mem> mem;
    std::vector<Reg> wantRegs;
    std::vector<Mem> wantMem;
};

// PSW bits: CY 0x80, AC 0x40, F0 0x20, RS 0x18, OV 0x04, P 0x01 (parity of A).
const Case kCases[] = {
    {"ADD A,#data: carry and aux carry", {0x24, 0x09}, {{"A", 0xF8}}, {}, {{"A", 0x01}, {"PSW", 0xC1}, {"PC", 2}}, {}},
    {"ADD A,#data: signed overflow", {0x24, 0x01}, {{"A", 0x7F}}, {}, {{"A", 0x80}, {"PSW", 0x45}}, {}},
    {"ADDC A,#data adds the carry", {0x34, 0x0F}, {{"A", 0x10}, {"PSW", 0x80}}, {}, {{"A", 0x20}, {"PSW", 0x41}}, {}},
    {"ADD A,Rn", {0x2C}, {{"A", 0x01}, {"R4", 0x02}}, {}, {{"A", 0x03}, {"PSW", 0x00}, {"PC", 1}}, {}},
    {"SUBB A,#data: borrow", {0x94, 0x10}, {{"A", 0x10}, {"PSW", 0x80}}, {}, {{"A", 0xFF}, {"PSW", 0xC0}}, {}},
    {"SUBB A,#data: signed overflow", {0x94, 0x01}, {{"A", 0x80}}, {}, {{"A", 0x7F}, {"PSW", 0x45}}, {}},
    {"SUBB A,dir", {0x95, 0x30}, {{"A", 0x09}}, {{kData, 0x30, 0x03}}, {{"A", 0x06}, {"PSW", 0x00}, {"PC", 2}}, {}},
    {"INC A wraps without flags", {0x04}, {{"A", 0xFF}}, {}, {{"A", 0x00}, {"PSW", 0x00}, {"PC", 1}}, {}},
    {"INC dir", {0x05, 0x30}, {}, {{kData, 0x30, 0x41}}, {{"PC", 2}}, {{kData, 0x30, 0x42}}},
    {"INC @R0 reaches the upper internal RAM, not the SFR", {0x06}, {{"R0", 0x90}}, {{kData, 0x90, 7}}, {},
     {{kData, 0x90, 8}, {kSfr, 0x90, 0xFF}}},
    {"DEC Rn wraps", {0x1F}, {{"R7", 0x00}}, {}, {{"R7", 0xFF}}, {}},
    {"DEC A", {0x14}, {{"A", 0x01}}, {}, {{"A", 0x00}, {"PSW", 0x00}}, {}},
    {"INC DPTR carries into DPH", {0xA3}, {{"DPTR", 0x12FF}}, {}, {{"DPTR", 0x1300}}, {}},
    {"MUL AB", {0xA4}, {{"A", 0x50}, {"B", 0xA0}, {"PSW", 0x80}}, {}, {{"A", 0x00}, {"B", 0x32}, {"PSW", 0x04}}, {}},
    {"DIV AB", {0x84}, {{"A", 251}, {"B", 18}, {"PSW", 0x84}}, {}, {{"A", 13}, {"B", 17}, {"PSW", 0x01}}, {}},
    {"DIV AB by zero sets OV", {0x84}, {{"A", 5}, {"B", 0}, {"PSW", 0x80}}, {}, {{"PSW", 0x04}}, {}},
    {"DA A adjusts both digits", {0xD4}, {{"A", 0xBD}}, {}, {{"A", 0x23}, {"PSW", 0x81}}, {}},
    {"DA A after an aux carry", {0xD4}, {{"A", 0x11}, {"PSW", 0x40}}, {}, {{"A", 0x17}, {"PSW", 0x40}}, {}},
    {"ANL A,Rn", {0x5B}, {{"A", 0xF0}, {"R3", 0x3C}}, {}, {{"A", 0x30}, {"PSW", 0x00}}, {}},
    {"ANL dir,#data", {0x53, 0x30, 0x0F}, {}, {{kData, 0x30, 0x3C}}, {{"PC", 3}}, {{kData, 0x30, 0x0C}}},
    {"ORL dir,#data", {0x43, 0x20, 0x80}, {}, {{kData, 0x20, 0x01}}, {{"PC", 3}}, {{kData, 0x20, 0x81}}},
    {"ORL A,dir", {0x45, 0x30}, {{"A", 0x01}}, {{kData, 0x30, 0x02}}, {{"A", 0x03}}, {}},
    {"XRL A,@R1", {0x67}, {{"A", 0x0F}, {"R1", 0x40}}, {{kData, 0x40, 0xFF}}, {{"A", 0xF0}, {"PSW", 0x00}}, {}},
    {"XRL dir,A", {0x62, 0x21}, {{"A", 0xFF}}, {{kData, 0x21, 0xAA}}, {}, {{kData, 0x21, 0x55}}},
    {"ORL dir,A on an SFR", {0x42, 0xF0}, {{"A", 0x0F}, {"B", 0x30}}, {}, {{"B", 0x3F}}, {}},
    {"CPL A", {0xF4}, {{"A", 0x5A}}, {}, {{"A", 0xA5}, {"PSW", 0x00}}, {}},
    {"CLR A", {0xE4}, {{"A", 0x5A}}, {}, {{"A", 0x00}, {"PSW", 0x00}}, {}},
    {"RLC A", {0x33}, {{"A", 0x81}}, {}, {{"A", 0x02}, {"PSW", 0x81}}, {}},
    {"RRC A", {0x13}, {{"A", 0x01}, {"PSW", 0x80}}, {}, {{"A", 0x80}, {"PSW", 0x81}}, {}},
    {"RL A", {0x23}, {{"A", 0x81}}, {}, {{"A", 0x03}, {"PSW", 0x00}}, {}},
    {"RR A", {0x03}, {{"A", 0x01}}, {}, {{"A", 0x80}, {"PSW", 0x01}}, {}},
    {"SWAP A", {0xC4}, {{"A", 0x12}}, {}, {{"A", 0x21}}, {}},
    {"XCH A,Rn", {0xCA}, {{"A", 1}, {"R2", 2}}, {}, {{"A", 2}, {"R2", 1}}, {}},
    {"XCH A,dir", {0xC5, 0x30}, {{"A", 1}}, {{kData, 0x30, 9}}, {{"A", 9}}, {{kData, 0x30, 1}}},
    {"XCHD A,@R0", {0xD6}, {{"A", 0x12}, {"R0", 0x30}}, {{kData, 0x30, 0x34}}, {{"A", 0x14}}, {{kData, 0x30, 0x32}}},
    {"MOV dir,dir: the source comes first", {0x85, 0x31, 0x32}, {}, {{kData, 0x31, 0x77}}, {{"PC", 3}},
     {{kData, 0x32, 0x77}}},
    {"MOV dir,#data", {0x75, 0x30, 0x99}, {}, {}, {{"PC", 3}}, {{kData, 0x30, 0x99}}},
    {"MOV Rn,#data in bank 1", {0x7A, 0x99}, {{"PSW", 0x08}}, {}, {{"R2", 0x99}}, {{kData, 0x0A, 0x99}, {kData, 0x02, 0}}},
    {"MOV A,Rn in bank 3", {0xE8}, {{"PSW", 0x18}}, {{kData, 0x18, 0x3C}}, {{"A", 0x3C}, {"PSW", 0x18}}, {}},
    {"MOV @Ri,dir", {0xA7, 0x35}, {{"R1", 0x50}}, {{kData, 0x35, 0x11}}, {}, {{kData, 0x50, 0x11}}},
    {"MOV @Ri,#data", {0x76, 0x44}, {{"R0", 0x60}}, {}, {{"PC", 2}}, {{kData, 0x60, 0x44}}},
    {"MOV dir,@Ri", {0x86, 0x30}, {{"R0", 0x61}}, {{kData, 0x61, 0x12}}, {}, {{kData, 0x30, 0x12}}},
    {"MOV Rn,dir", {0xAD, 0x30}, {}, {{kData, 0x30, 0x5E}}, {{"R5", 0x5E}}, {}},
    {"MOV dir,A and parity", {0xF5, 0x30}, {{"A", 0x07}}, {}, {{"PSW", 0x01}}, {{kData, 0x30, 0x07}}},
    {"MOV A,dir from an SFR", {0xE5, 0xF0}, {{"B", 0x07}}, {}, {{"A", 0x07}, {"PSW", 0x01}}, {}},
    {"MOV DPTR,#data16", {0x90, 0x12, 0x34}, {}, {}, {{"DPTR", 0x1234}, {"PC", 3}}, {}},
    {"MOVX @DPTR,A", {0xF0}, {{"A", 0x66}, {"DPTR", 0x0200}}, {}, {}, {{kXdata, 0x0200, 0x66}}},
    {"MOVX A,@DPTR", {0xE0}, {{"DPTR", 0x0201}}, {{kXdata, 0x0201, 0x81}}, {{"A", 0x81}}, {}},
    {"MOVX A,@R0 reads the page P2 selects", {0xE2}, {{"R0", 0x10}}, {{kSfr, 0xA0, 0x03}, {kXdata, 0x0310, 0x42}},
     {{"A", 0x42}}, {}},
    {"MOVX @R1,A", {0xF3}, {{"A", 0x24}, {"R1", 0x20}}, {{kSfr, 0xA0, 0x00}}, {}, {{kXdata, 0x0020, 0x24}}},
    {"MOVC A,@A+DPTR", {0x93}, {{"A", 0x10}, {"DPTR", 0x00F0}}, {{kCode, 0x0100, 0x5B}}, {{"A", 0x5B}, {"PSW", 0x01}}, {}},
    {"MOVC A,@A+PC counts from the next instruction", {0x83, 0x00, 0x00, 0xC8}, {{"A", 0x02}}, {}, {{"A", 0xC8}}, {}},
    {"PUSH dir", {0xC0, 0x30}, {}, {{kData, 0x30, 0xAB}}, {{"SP", 0x08}}, {{kData, 0x08, 0xAB}}},
    {"POP dir", {0xD0, 0x31}, {{"SP", 0x40}}, {{kData, 0x40, 0xCD}}, {{"SP", 0x3F}}, {{kData, 0x31, 0xCD}}},
    {"LCALL pushes the return address, low byte first", {0x12, 0x12, 0x34}, {}, {}, {{"PC", 0x1234}, {"SP", 0x09}},
     {{kData, 0x08, 0x03}, {kData, 0x09, 0x00}}},
    {"ACALL stays in the 2 KB page", {0x51, 0x23}, {}, {}, {{"PC", 0x0223}, {"SP", 0x09}}, {{kData, 0x08, 0x02}}},
    {"RET", {0x22}, {{"SP", 0x09}}, {{kData, 0x08, 0x34}, {kData, 0x09, 0x12}}, {{"PC", 0x1234}, {"SP", 0x07}}, {}},
    {"RETI", {0x32}, {{"SP", 0x09}}, {{kData, 0x08, 0x00}, {kData, 0x09, 0x10}}, {{"PC", 0x1000}, {"SP", 0x07}}, {}},
    {"AJMP", {0xE1, 0x45}, {}, {}, {{"PC", 0x0745}}, {}},
    {"LJMP", {0x02, 0xAB, 0xCD}, {}, {}, {{"PC", 0xABCD}}, {}},
    {"SJMP back to itself", {0x80, 0xFE}, {}, {}, {{"PC", 0x0000}}, {}},
    {"JMP @A+DPTR", {0x73}, {{"A", 4}, {"DPTR", 0x1000}}, {}, {{"PC", 0x1004}}, {}},
    {"JZ taken", {0x60, 0x10}, {{"A", 0}}, {}, {{"PC", 0x12}}, {}},
    {"JNZ not taken", {0x70, 0x10}, {{"A", 0}}, {}, {{"PC", 0x02}}, {}},
    {"JC taken", {0x40, 0x05}, {{"PSW", 0x80}}, {}, {{"PC", 0x07}}, {}},
    {"JNC not taken", {0x50, 0x05}, {{"PSW", 0x80}}, {}, {{"PC", 0x02}}, {}},
    {"JB on an SFR bit", {0x20, 0xE7, 0x10}, {{"A", 0x80}}, {}, {{"PC", 0x13}}, {}},
    {"JNB on a RAM bit", {0x30, 0x00, 0x10}, {}, {{kData, 0x20, 0x00}}, {{"PC", 0x13}}, {}},
    {"JBC jumps and clears the bit", {0x10, 0x7F, 0x10}, {}, {{kData, 0x2F, 0x80}}, {{"PC", 0x13}}, {{kData, 0x2F, 0x00}}},
    {"CJNE A,#data: below sets carry", {0xB4, 0x20, 0x10}, {{"A", 0x10}}, {}, {{"PC", 0x13}, {"PSW", 0x81}}, {}},
    {"CJNE A,#data: equal falls through", {0xB4, 0x20, 0x10}, {{"A", 0x20}, {"PSW", 0x80}}, {}, {{"PC", 0x03}, {"PSW", 0x01}}, {}},
    {"CJNE A,dir", {0xB5, 0x30, 0x10}, {{"A", 0x40}}, {{kData, 0x30, 0x20}}, {{"PC", 0x13}, {"PSW", 0x01}}, {}},
    {"CJNE @R0,#data", {0xB6, 0x03, 0x10}, {{"R0", 0x30}}, {{kData, 0x30, 0x05}}, {{"PC", 0x13}, {"PSW", 0x00}}, {}},
    {"CJNE Rn,#data", {0xBF, 0x09, 0xFD}, {{"R7", 0x08}}, {}, {{"PC", 0x0000}, {"PSW", 0x80}}, {}},
    {"DJNZ Rn loops", {0xDD, 0xFE}, {{"R5", 2}}, {}, {{"R5", 1}, {"PC", 0}}, {}},
    {"DJNZ dir reaching zero falls through", {0xD5, 0x30, 0x10}, {}, {{kData, 0x30, 1}}, {{"PC", 3}}, {{kData, 0x30, 0}}},
    {"SETB C", {0xD3}, {}, {}, {{"PSW", 0x80}}, {}},
    {"CLR C", {0xC3}, {{"PSW", 0x80}}, {}, {{"PSW", 0x00}}, {}},
    {"CPL C", {0xB3}, {}, {}, {{"PSW", 0x80}}, {}},
    {"SETB bit", {0xD2, 0x0F}, {}, {}, {}, {{kData, 0x21, 0x80}}},
    {"CPL bit", {0xB2, 0x03}, {}, {{kData, 0x20, 0x00}}, {}, {{kData, 0x20, 0x08}}},
    {"CLR bit of a port", {0xC2, 0x90}, {}, {}, {}, {{kSfr, 0x90, 0xFE}}},
    {"MOV bit,C", {0x92, 0x08}, {{"PSW", 0x80}}, {}, {}, {{kData, 0x21, 0x01}}},
    {"MOV C,bit", {0xA2, 0x09}, {}, {{kData, 0x21, 0x02}}, {{"PSW", 0x80}}, {}},
    {"ANL C,bit", {0x82, 0x09}, {{"PSW", 0x80}}, {{kData, 0x21, 0x00}}, {{"PSW", 0x00}}, {}},
    {"ANL C,/bit", {0xB0, 0x09}, {{"PSW", 0x80}}, {{kData, 0x21, 0x02}}, {{"PSW", 0x00}}, {}},
    {"ORL C,bit", {0x72, 0x10}, {}, {{kData, 0x22, 0x01}}, {{"PSW", 0x80}}, {}},
    {"ORL C,/bit", {0xA0, 0x10}, {}, {{kData, 0x22, 0x00}}, {{"PSW", 0x80}}, {}},
    {"NOP", {0x00}, {{"A", 0x03}}, {}, {{"A", 0x03}, {"PC", 1}}, {}},
    {"PSW->bits name the same register", {0x00}, {{"PSW->CAFRSVUP", 0x20}}, {}, {{"PSW", 0x20}, {"PSW->CAFRSVUP", 0x20}}, {}},
};

// An 8052, so that indirect addressing reaches the upper internal RAM.
class Sim51Instructions : public Sim51Fixture {
protected:
    // With this device, clearMachine's zeroing of kData up to 0xFF reaches the upper RAM that the
    // @Ri cases at 0x90 and 0x60 read and write.
    const char* Device() const override { return "8052"; }
    // Puts every case on the same ground, so that nothing a previous case wrote shows through.
    void clearMachine()
    {
        // Reset comes first and gives the registers their reset values. The PUSH case expects SP
        // to go from 0x07 to 0x08, and CLR bit of a port expects P1 to go from 0xFF to 0xFE.
        sim->Reset();
        // 0x200 bytes cover every case's code and the MOVC case's byte at 0x100. A short program
        // is therefore followed by zeros (NOPs), never by a longer earlier case's bytes.
        poke(kCode, 0, std::vector<uint8_t>(0x200, 0));
        // All 0x100 bytes are zeroed. MOV Rn,#data in bank 1 relies on this to find bank 0's R2 at
        // 0x02 still zero after writing bank 1's at 0x0A.
        poke(kData, 0, std::vector<uint8_t>(0x100, 0));
        // 0x400 bytes reach the MOVX cases, the highest being 0x0310, on the page P2 = 3 selects.
        poke(kXdata, 0, std::vector<uint8_t>(0x400, 0));
    }
};

TEST_F(Sim51Instructions, TableOfInstructions)
{
    // A failed ASSERT inside the loop ends the whole test at that case, and SCOPED_TRACE names the
    // case in every failure message.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        clearMachine();
        poke(kCode, 0, c.code);
        for (const Reg& r : c.regs)
            sim->SetRegister(r.name, r.value);
        // Memory is poked after the registers, so a kSfr byte here, such as P2 in the MOVX A,@R0
        // case, is the value the step sees.
        for (const Mem& m : c.mem)
            poke(m.space, m.address, {m.value});
        // Exactly one instruction runs. A non-zero return, as for an undefined opcode, stops the
        // table there.
        ASSERT_EQ(sim->StepInstruction(), 0);
        // Example: ADD A,#09h with A = 0xF8 gives 0xF8 + 0x09 = 0x101, which leaves A = 0x01 and
        // sets CY. The low nibbles 8 + 9 = 17 pass 15, which sets AC. A has one bit set, so P is
        // 1, and PSW reads 0xC1.
        for (const Reg& r : c.wantRegs)
            EXPECT_EQ(sim->GetRegister(r.name), r.value) << r.name;
        for (const Mem& m : c.wantMem)
            EXPECT_EQ(peek(m.space, m.address), m.value) << "space " << m.space << " at " << m.address;
    }
    // Checked once, after all cases, so any message the simulator logged on any step fails the
    // table.
    EXPECT_TRUE(messages.empty());
}

// The step must fail without effect: the program counter stays on the opcode and A keeps what was
// set before it.
TEST_F(Sim51Instructions, UndefinedOpcodeIsReportedAndChangesNothing)
{
    clearMachine();
    poke(kCode, 0, {0xA5});
    sim->SetRegister("A", 0x12);
    EXPECT_NE(sim->StepInstruction(), 0);
    // Since the PC does not move past 0xA5, any later run meets the same opcode again.
    EXPECT_EQ(pc(), 0u);
    EXPECT_EQ(sim->GetRegister("A"), 0x12u);
    ASSERT_EQ(messages.size(), 1u);
    // The opcode is given as two upper-case hex digits and the address as four, each with a 0x
    // prefix.
    EXPECT_EQ(messages[0], "Illegal instruction 0xA5 at 0x0000.");
    // Starting from the unchanged PC 0, Execute decodes 0xA5 first and returns non-zero as the
    // single step did.
    EXPECT_NE(sim->Execute(-1), 0); // a run stops there too, instead of running on
}

} // namespace
