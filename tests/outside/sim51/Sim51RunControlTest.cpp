// How the stand-in simulator's runs stop: a Halt reaches only a run in progress, step over
// and step out stop at the breakpoints they meet on the way, breakpoints
// may be toggled from another thread while a run goes on, the serial port takes input and
// the special features and device sizes act as the device does.
#include "tests/ide_debugger/SimTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace ide;

namespace {

using namespace simtest;

// 0x0000 LCALL 0x0010; 0x0003 SJMP $; 0x0010 MOV R7,#3; 0x0012 DJNZ R7,$; 0x0014 INC A;
// 0x0015 RET.
const std::vector<uint8_t> kCallProgram = {0x12, 0x00, 0x10, 0x80, 0xFE};
const std::vector<uint8_t> kCalled = {0x7F, 0x03, 0xDF, 0xFE, 0x04, 0x22};

class Sim51RunControl : public Sim51Fixture {
protected:
    void SetUp() override
    {
        Sim51Fixture::SetUp();
        poke(kCode, 0, kCallProgram);
        poke(kCode, 0x10, kCalled);
    }
};

TEST_F(Sim51RunControl, AHaltWithNothingRunningIsNotKeptForTheNextRun)
{
    EXPECT_EQ(sim->Halt(), 0);
    ASSERT_EQ(sim->Execute(4), 0);
    EXPECT_EQ(pc(), 0x12u); // the run went on: LCALL, MOV, DJNZ, DJNZ
    EXPECT_EQ(sim->GetRegister("R7"), 1u);
}

// Step over and step out stop where the program comes to a breakpoint after their first
// instruction, in the call they run through as anywhere, once on every pass of a loop;
// without one on the way they end where the call returns. A run stops at each breakpoint
// too.
TEST_F(Sim51RunControl, StepOverAndStepOutStopAtBreakpointsOnTheWay)
{
    struct Stop {
        uint32_t pc;
        uint32_t r7, a, sp;
        int ended; // EndedAtBreakpoint
    };
    struct Case {
        const char* name;
        std::vector<uint32_t> breakpoints;
        bool out;                // step out of the call from its first instruction, else over it
        std::vector<Stop> stops; // one step after another
    } cases[] = {
        {"over the call, no breakpoint", {}, false, {{0x03, 0, 1, 7, 0}}},
        {"out of the call, no breakpoint", {}, true, {{0x03, 0, 1, 7, 0}}},
        {"over the call, one in its loop", {0x12}, false, {{0x12, 3, 0, 9, 1}}},
        {"out of the call, one in its loop: every pass",
         {0x12},
         true,
         {{0x12, 3, 0, 9, 1}, {0x12, 2, 0, 9, 1}, {0x12, 1, 0, 9, 1}, {0x03, 0, 1, 7, 0}}},
        {"over the call, one at its first instruction", {0x10}, false, {{0x10, 0, 0, 9, 1}}},
        {"out of the call, one at its RET", {0x15}, true, {{0x15, 0, 1, 9, 1}, {0x03, 0, 1, 7, 0}}},
        {"over the call, one where the step starts", {0x00}, false, {{0x03, 0, 1, 7, 0}}},
        {"over the call, one at its return address", {0x03}, false, {{0x03, 0, 1, 7, 1}}},
    };
    // The steps of a case, up to the first that ends elsewhere: stepping out of main's
    // endless loop would not end.
    auto walk = [&](const Case& c) {
        for (std::size_t i = 0; i < c.stops.size(); ++i) {
            const Stop& want = c.stops[i];
            ASSERT_EQ(c.out ? sim->StepOut(0) : sim->StepOver(0), 0) << "step " << i;
            ASSERT_EQ(pc(), want.pc) << "step " << i;
            EXPECT_EQ(sim->GetRegister("R7"), want.r7) << "step " << i;
            EXPECT_EQ(sim->GetRegister("A"), want.a) << "step " << i;
            EXPECT_EQ(sim->GetRegister("SP"), want.sp) << "step " << i;
            EXPECT_EQ(sim->EndedAtBreakpoint(), want.ended) << "step " << i;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->Reset();
        sim->SetRegister("R7", 0);
        sim->SetRegister("A", 0);
        sim->ClearAllBreakpoints();
        if (c.out) {
            ASSERT_EQ(sim->StepInstruction(), 0); // into the call
            ASSERT_EQ(pc(), 0x10u);
        }
        int id = 0;
        for (uint32_t address : c.breakpoints)
            ASSERT_EQ(sim->SetBreakpoint(address, &id), 0);
        walk(c);
    }

    // A run stops at them, each one after the first instruction.
    sim->Reset();
    int id = 0;
    for (uint32_t a : {0x00u, 0x03u, 0x10u, 0x12u, 0x14u, 0x15u})
        ASSERT_EQ(sim->SetBreakpoint(a, &id), 0);
    ASSERT_EQ(sim->Execute(-1), 0);
    EXPECT_EQ(pc(), 0x10u);
    ASSERT_EQ(sim->Execute(-1), 0);
    EXPECT_EQ(pc(), 0x12u);
}

// Step over runs an interrupt taken after its instruction to the handler's RETI, and stops
// at a breakpoint in the handler on the way, at its vector as further in.
TEST_F(Sim51RunControl, StepOverRunsAnInterruptTakenAfterTheInstruction)
{
    struct Case {
        const char* name;
        int breakpoint; // -1 none
        uint32_t pc, b, sp;
    } cases[] = {
        {"no breakpoint: the handler runs to its RETI", -1, 0x21, 1, 7},
        {"one at the vector", 0x0B, 0x0B, 0, 9},
        {"one at the handler's RETI", 0x0D, 0x0D, 1, 9},
        {"one after the step's instruction", 0x21, 0x21, 1, 7},
    };
    // Timer 0's handler at 0x000B: INC B; RETI. The flag is raised before the step.
    poke(kCode, 0x0B, {0x05, 0xF0, 0x32});
    poke(kCode, 0x20, {0x00, 0x00}); // NOP; NOP
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->Reset();
        sim->ClearAllBreakpoints();
        sim->SetRegister("B", 0);
        sim->SetRegister("PC", 0x20);
        poke(kSfr, 0xA8, {0x82}); // EA, ET0
        poke(kSfr, 0x88, {0x20}); // TF0
        int id = 0;
        if (c.breakpoint >= 0)
            ASSERT_EQ(sim->SetBreakpoint(static_cast<uint32_t>(c.breakpoint), &id), 0);
        ASSERT_EQ(sim->StepOver(1), 0);
        EXPECT_EQ(pc(), c.pc);
        EXPECT_EQ(sim->GetRegister("B"), c.b);
        EXPECT_EQ(sim->GetRegister("SP"), c.sp);
        EXPECT_EQ(peek(kSfr, 0x88), 0x00); // taking it cleared TF0
    }
}

// Whether a run ended with the program come to a breakpoint, for a caller who runs in slices:
// a stop at one is, and so is a limit that ran out just as the program got to one (the next
// run goes on from there); a limit that ran out elsewhere, or before any step, is not.
TEST_F(Sim51RunControl, EndedAtBreakpointTellsAStopFromALimitThatRanOut)
{
    struct Case {
        const char* name;
        uint32_t breakpoint;
        int32_t limit;
        uint32_t pc;
        int ended;
    } cases[] = {
        {"stopped at it", 0x14, -1, 0x14, 1},
        {"the limit ran out as LCALL and MOV came to it", 0x12, 2, 0x12, 1},
        {"the limit ran out one step before it", 0x12, 1, 0x10, 0},
        {"no step: the limit was 0 on it", 0x00, 0, 0x00, 0},
    };
    for (const Case& c : cases) {
        sim->Reset();
        sim->ClearAllBreakpoints();
        int id = 0;
        ASSERT_EQ(sim->SetBreakpoint(c.breakpoint, &id), 0) << c.name;
        ASSERT_EQ(sim->Execute(c.limit), 0) << c.name;
        EXPECT_EQ(pc(), c.pc) << c.name;
        EXPECT_EQ(sim->EndedAtBreakpoint(), c.ended) << c.name;
    }
    EXPECT_NE(sim->IsSupported(kSimFeatureTellsRunEnds), 0);
}

// Idle at a breakpoint's address: the CPU has not come to that instruction until the
// interrupt that ends idle returns there.
TEST_F(Sim51RunControl, AnIdleCpuHasNotComeToTheBreakpointItWaitsAt)
{
    poke(kCode, 0x0B, {0x32});                                // RETI
    poke(kCode, 0x200, {0x43, 0x87, 0x01, 0x04, 0x80, 0xFE}); // ORL PCON,#1; INC A; SJMP $
    sim->SetRegister("PC", 0x200);
    poke(kSfr, 0x89, {0x02}); // timer 0 in mode 2
    poke(kSfr, 0x8A, {0xC0}); // TL0: 64 cycles to its overflow
    poke(kSfr, 0xA8, {0x82}); // EA, ET0
    poke(kSfr, 0x88, {0x10}); // TR0
    int id = 0;
    ASSERT_EQ(sim->SetBreakpoint(0x203, &id), 0);
    ASSERT_EQ(sim->Execute(10), 0); // ORL PCON,#1, then cycles of idle
    EXPECT_EQ(pc(), 0x203u);
    EXPECT_EQ(peek(kSfr, 0x87) & 0x01, 0x01);
    EXPECT_EQ(sim->EndedAtBreakpoint(), 0);
    ASSERT_EQ(sim->Execute(-1), 0); // the interrupt, and its RETI back to the breakpoint
    EXPECT_EQ(pc(), 0x203u);
    EXPECT_EQ(peek(kSfr, 0x87) & 0x01, 0x00);
    EXPECT_EQ(sim->GetRegister("A"), 0u); // the INC A has not run
    EXPECT_EQ(sim->EndedAtBreakpoint(), 1);
}

TEST_F(Sim51RunControl, BreakpointsToggledWhileARunGoesOn)
{
    poke(kCode, 0x03, {0x04, 0x80, 0xFD}); // INC A; SJMP back to it: endless
    std::atomic<bool> toggling{true};
    std::thread other([&] {
        int id = 0;
        for (int i = 0; toggling; ++i) {
            sim->SetBreakpoint(0x1000 + (i % 512), &id);
            sim->ClearBreakpoint(id);
            if (i % 64 == 0)
                sim->ClearAllBreakpoints();
        }
    });
    ASSERT_EQ(sim->Execute(200000), 0); // none of them lies on the loop
    toggling = false;
    other.join();
    EXPECT_EQ(pc() == 0x03 || pc() == 0x04, true);
    int id = 0;
    ASSERT_EQ(sim->SetBreakpoint(0x04, &id), 0);
    ASSERT_EQ(sim->Execute(-1), 0);
    EXPECT_EQ(pc(), 0x04u);
    sim->ClearBreakpoint(id);
    // Halts until the run has stopped: the ones before it began change nothing.
    std::atomic<bool> stopped{false};
    std::thread halter([&] {
        while (!stopped) {
            sim->Halt();
            std::this_thread::yield();
        }
    });
    EXPECT_EQ(sim->Execute(-1), 0);
    stopped = true;
    halter.join();
}

TEST_F(Sim51RunControl, SerialInputReachesSbufAndTheDataPortGetsWhatIsSent)
{
    // Mode 1 from timer 1 (mode 2, reload 0xFF: one overflow a cycle), receiver on:
    // 0x0030 JNB RI,$; MOV A,SBUF; CLR RI; MOV SBUF,A; JNB TI,$; CLR TI; SJMP 0x0030.
    poke(kCode, 0x30, {0x30, 0x98, 0xFD, 0xE5, 0x99, 0xC2, 0x98, 0xF5, 0x99, 0x30, 0x99, 0xFD, 0xC2, 0x99, 0x80,
                       0xF0});
    sim->SetRegister("PC", 0x30);
    poke(kSfr, 0x98, {0x50});
    poke(kSfr, 0x89, {0x20});
    poke(kSfr, 0x8D, {0xFF});
    poke(kSfr, 0x88, {0x40});
    const uint8_t typed[] = {'o', 'k', '!'};
    EXPECT_EQ(sim->SerialInput(1, typed, 3), -1); // only port 0
    EXPECT_EQ(sim->SerialInput(0, typed, 3), 3);
    ASSERT_EQ(sim->Execute(20000), 0);
    EXPECT_EQ(serialOut, "ok!");
    // Not simulated, the port takes nothing.
    sim->SimulateSerialPort(0);
    EXPECT_EQ(sim->SerialInput(0, typed, 3), 0);
}

TEST_F(Sim51RunControl, SpecialFeatures)
{
    ASSERT_EQ(sim->GetSpecialFeatureCount(), 4);
    spec_feature f{};
    ASSERT_EQ(sim->GetSpecialFeature(0, &f), 0);
    EXPECT_EQ(f.kind, 3);
    EXPECT_STREQ(f.name, "Oscillator (Hz)");
    EXPECT_EQ(f.value, 11059200);
    f.value = 12000000;
    EXPECT_EQ(sim->SetSpecialFeature(0, &f), 0);
    f.value = 0;
    EXPECT_NE(sim->SetSpecialFeature(0, &f), 0); // refused, kept
    // One LCALL: two machine cycles, 2 us at 12 MHz.
    ASSERT_EQ(sim->StepInstruction(), 0);
    ASSERT_EQ(sim->GetSpecialFeature(0, &f), 0);
    EXPECT_EQ(f.value, 12000000);
    EXPECT_STREQ(f.action, "0.000002 s since reset");
    ASSERT_EQ(sim->GetSpecialFeature(3, &f), 0);
    EXPECT_STREQ(f.name, "Machine cycles");
    EXPECT_EQ(f.value, 2);

    // The device: a choice of two; the 8052 reaches the upper internal RAM.
    ASSERT_EQ(sim->GetSpecialFeature(1, &f), 0);
    ASSERT_EQ(f.kind, 2);
    const auto* choices = reinterpret_cast<const SpecFeatureChoices*>(f.value);
    ASSERT_EQ(choices->count, 2);
    EXPECT_STREQ(choices->items[0], "8051");
    EXPECT_STREQ(choices->items[1], "8052");
    EXPECT_EQ(choices->current, 0);
    f.value = 1;
    ASSERT_EQ(sim->SetSpecialFeature(1, &f), 0);
    uint32_t size = 0;
    ASSERT_EQ(sim->GetMemorySpaceInfo(kData, nullptr, &size), 1);
    EXPECT_EQ(size, 0x100u);

    // The undefined opcode: stops a run while the switch is on, a one-cycle NOP when off.
    poke(kCode, 0x10, {0xA5, 0x04});
    ASSERT_EQ(sim->GetSpecialFeature(2, &f), 0);
    EXPECT_EQ(f.kind, 1);
    EXPECT_EQ(f.value, 1);
    EXPECT_NE(sim->StepInstruction(), 0);
    f.value = 0;
    ASSERT_EQ(sim->SetSpecialFeature(2, &f), 0);
    ASSERT_EQ(sim->Execute(2), 0);
    EXPECT_EQ(pc(), 0x12u);
    EXPECT_NE(sim->GetSpecialFeature(4, &f), 0);
}

// Pushes past 0x7F: on the 8051 the bytes are lost (and read back as 0xFF); the 8052 keeps them.
TEST_F(Sim51RunControl, StackPastTheInternalRamOfEachDevice)
{
    struct Case {
        int variant;
        uint8_t poppedSecond;
    };
    for (const Case c : {Case{0, 0xFF}, Case{1, 0x22}}) {
        SCOPED_TRACE(c.variant);
        spec_feature f{};
        ASSERT_EQ(sim->GetSpecialFeature(1, &f), 0);
        f.value = c.variant;
        ASSERT_EQ(sim->SetSpecialFeature(1, &f), 0);
        sim->Reset();
        // MOV SP,#0x7E; PUSH 0x30; PUSH 0x31; POP 0x32; POP 0x33
        poke(kCode, 0, {0x75, 0x81, 0x7E, 0xC0, 0x30, 0xC0, 0x31, 0xD0, 0x32, 0xD0, 0x33});
        poke(kData, 0x30, {0x11, 0x22, 0x00, 0x00});
        ASSERT_EQ(sim->Execute(5), 0);
        EXPECT_EQ(peek(kData, 0x7F), 0x11);
        EXPECT_EQ(peek(kData, 0x32), c.poppedSecond);
        EXPECT_EQ(peek(kData, 0x33), 0x11);
        EXPECT_EQ(sim->GetRegister("SP"), 0x7Eu);
    }
}

} // namespace
