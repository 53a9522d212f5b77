// The stand-in simulator as a whole device: SDCC programs that use the timers, interrupts,
// serial port and power-saving modes end in the state SDCC's simulator s51 reaches
// (internal RAM, SFRs, external RAM, serial output), on the device each was written for.
// Every byte is compared.
//
// Where the two time an interrupt differently the kit follows the datasheet: taking one
// costs it 6 machine cycles (the hardware's LCALL 2, the vector's LJMP 2, RETI 2) where s51
// takes 5, and s51 may vector an instruction early (straight after a write to IE, a RETI or
// the end of idle). So after n interrupts the two clocks stand up to kDriftPerInterrupt * n
// cycles apart, and a value the program paced by time (a loop's passes, a timer at the
// stop) is compared within what that drift can make of it. The cost itself is tested on
// its own below, as are the parts of idle mode where s51 departs from the datasheet.
#include "tests/outside/sim51/S51Reference.h"
#include "tests/ide_debugger/SimTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ide;

namespace {

using namespace simtest;

// The kit's cycle more per interrupt, and one more where s51 vectors an instruction early.
constexpr double kDriftPerInterrupt = 2;

// A value of the final state that depends on how long the run took.
struct Paced {
    uint32_t address;         // direct address: internal RAM below 0x80, an SFR above
    int width;                // 1, or 2 for an int (low byte first)
    double unitsPerCycle;     // how fast it moves: 1 for a timer, 1/15 for a 15-cycle loop
    unsigned range = 0;       // a timer's count range where it wraps (0: none)
    uint8_t mask = 0xFF;      // the bits that count (the others the datasheet leaves open)
    // Within how many units the two may differ after this many interrupts.
    unsigned Tolerance(unsigned interrupts) const
    {
        return static_cast<unsigned>(std::floor(interrupts * kDriftPerInterrupt * unitsPerCycle)) + 1;
    }
    unsigned Distance(unsigned kit, unsigned s51) const
    {
        const unsigned apart = kit > s51 ? kit - s51 : s51 - kit;
        return range ? std::min(apart % range, range - apart % range) : apart;
    }
};

struct DeviceCase {
    const char* program; // in tests/outside/sim51
    const char* device;  // the kit's
    const char* s51;     // s51's device type of the same behaviour
    bool sends;          // the program sends through its serial port
    std::vector<Paced> paced;
    bool powersDown = false; // the program never reaches stop: both run until nothing moves
};

// Instructions s51 runs on a program that powers down; it gets there in well under this.
constexpr unsigned kS51PowerDownSteps = 3000;

// Interrupt vectors: the device's calls land there.
bool isVector(uint32_t address)
{
    return address <= 0x2B && address % 8 == 3;
}

class Sim51AgainstS51 : public Sim51Fixture, public ::testing::WithParamInterface<DeviceCase> {
protected:
    const char* Device() const override { return GetParam().device; }

    // Runs the loaded program one step at a time to stop (or, powering down, until its
    // steps are refused); the interrupts it took.
    unsigned runCountingInterrupts(uint32_t stop)
    {
        unsigned interrupts = 0;
        for (long steps = 0; pc() != stop && steps < 20'000'000; ++steps) {
            const uint32_t sp = sim->GetRegister("SP");
            if (sim->StepInstruction() != 0)
                break;
            // A call to a vector that no instruction made: the stack grew by a return address.
            if (isVector(pc()) && sim->GetRegister("SP") == sp + 2)
                ++interrupts;
        }
        return interrupts;
    }
    unsigned kitValue(const Paced& p)
    {
        const int space = p.address < 0x80 ? kData : kSfr;
        unsigned value = peek(space, p.address) & p.mask;
        if (p.width == 2)
            value |= static_cast<unsigned>(peek(space, p.address + 1)) << 8;
        return value;
    }
    static unsigned referenceValue(const s51ref::State& state, const Paced& p)
    {
        auto at = [&](uint32_t a) { return static_cast<unsigned>(a < 0x80 ? state.iram[a] : state.sfr[a - 0x80]); };
        unsigned value = at(p.address) & p.mask;
        if (p.width == 2)
            value |= at(p.address + 1) << 8;
        return value;
    }
};

TEST_P(Sim51AgainstS51, EndsInTheStateS51Reaches)
{
    if (!s51ref::OnPath("s51"))
        GTEST_SKIP() << "s51 (Debian package sdcc-ucsim) is not installed";
    const DeviceCase& c = GetParam();
    const s51ref::Program program = s51ref::BuildProgram(c.program);
    ASSERT_EQ(program.error, "");
    ASSERT_TRUE(program.symbols.count("_stop"));
    const uint32_t stop = program.symbols.at("_stop");
    const uint32_t iramSize = std::string(c.device) == "8052" ? 0x100 : 0x80;
    constexpr uint32_t kXram = 0x100;
    const s51ref::State reference =
        s51ref::RunS51(program, c.s51, c.powersDown ? s51ref::ForInstructions(kS51PowerDownSteps)
                                                    : s51ref::UntilAddress(stop),
                       iramSize, kXram);
    ASSERT_EQ(reference.error, "");

    ASSERT_EQ(sim->LoadHexFile(program.ihx.c_str()), 0);
    poke(kData, 0, std::vector<uint8_t>(iramSize, 0));
    poke(kXdata, 0, std::vector<uint8_t>(0x10000, 0));
    const unsigned interrupts = runCountingInterrupts(stop);
    if (c.powersDown) {
        EXPECT_NE(pc(), stop);
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.front().find("power-down mode until a reset"), std::string::npos) << messages.front();
    } else {
        EXPECT_EQ(pc(), stop);
        EXPECT_TRUE(messages.empty());
    }

    // The paced values within the drift; their bytes, and the rest, exactly.
    std::vector<uint32_t> pacedBytes;
    for (const Paced& p : c.paced) {
        const unsigned kit = kitValue(p), s51 = referenceValue(reference, p);
        EXPECT_LE(p.Distance(kit, s51), p.Tolerance(interrupts))
            << "at 0x" << std::hex << p.address << ": kit 0x" << kit << ", s51 0x" << s51 << std::dec << ", after "
            << interrupts << " interrupts";
        for (int i = 0; i < p.width; ++i)
            pacedBytes.push_back(p.address + i);
    }
    auto exact = [&](uint32_t address) {
        return std::find(pacedBytes.begin(), pacedBytes.end(), address) == pacedBytes.end();
    };
    for (uint32_t a = 0; a < iramSize; ++a)
        if (exact(a))
            EXPECT_EQ(peek(kData, a), reference.iram[a]) << "internal RAM at 0x" << std::hex << a;
    for (uint32_t a = 0x80; a < 0x100; ++a)
        if (exact(a))
            EXPECT_EQ(peek(kSfr, a), reference.sfr[a - 0x80]) << "SFR 0x" << std::hex << a;
    for (uint32_t a = 0; a < kXram; ++a)
        EXPECT_EQ(peek(kXdata, a), reference.xram[a]) << "external RAM at 0x" << std::hex << a;
    EXPECT_EQ(serialOut, reference.serial);
    EXPECT_EQ(serialOut.empty(), !c.sends);
}

// Loop passes of the programs, in cycles a pass (from SDCC's code for them).
constexpr double kWaitsPass = 1.0 / 15; // serial_irq: while (!done) waits++;
constexpr double kTogglesPass = 1.0 / 11; // timers: one INT0 edge and one toggle a pass
// Timer 1 in timers.c ends in mode 0: 13 bits, of which TL1's low five count.
const Paced kTimers[] = {{0x32, 1, 1.0 / 200}, // nested: a timer 1 interrupt every 200 cycles
                         {0x33, 1, kTogglesPass},
                         {0x3A, 1, kTogglesPass},
                         {0x8B, 1, 1, 32, 0x1F}};

INSTANTIATE_TEST_SUITE_P(
    Programs, Sim51AgainstS51,
    ::testing::Values(
        DeviceCase{"serial_polled", "8051", "8051", true, {}}, DeviceCase{"serial_polled", "8052", "8052", true, {}},
        DeviceCase{"serial_irq", "8051", "8051", true, {{0x32, 2, kWaitsPass}}},
        DeviceCase{"timers", "8051", "8051", false, {std::begin(kTimers), std::end(kTimers)}},
        DeviceCase{"timers", "8052", "8052", false, {std::begin(kTimers), std::end(kTimers)}},
        DeviceCase{"priorities", "8051", "8051", false, {}},
        // TL2 as the baud-rate generator counts six a cycle, from 0xFFDC: 36 counts.
        DeviceCase{"timer2", "8052", "8052", true, {{0xCC, 1, 6, 36}}},
        // The power-saving modes as s51 has them on its CMOS devices, which have them.
        DeviceCase{"idle", "8051", "80C51", true, {{0x8A, 1, 1, 256}, {0x8B, 1, 1, 8}}},
        DeviceCase{"idle", "8052", "C52", true, {{0x8A, 1, 1, 256}, {0x8B, 1, 1, 8}}},
        DeviceCase{"powerdown", "8051", "80C51", false, {{0x31, 1, 1, 64}, {0x8A, 1, 1, 64}}, true},
        // A byte at T2CON's address of the 8052 steers nothing on the 8051.
        DeviceCase{"no_timer2", "8051", "8051", true, {}},
        // Timers started and stopped by SETB and CLR: the timer registers at the stop.
        DeviceCase{"timer0_starts", "8051", "8051", false, {}},
        DeviceCase{"timer1_start_in_call", "8051", "8051", false, {}}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) {
        return std::string(info.param.program) + "_" + info.param.device;
    });

// Interrupt flags are levels the device polls after every instruction: raised while EA is
// off, they are all taken once it is on, in priority and polling order (the same program is
// compared with s51 above; this states the order itself).
TEST_F(Sim51Fixture, InterruptPrioritiesAndPollingOrder)
{
    const s51ref::Program program = s51ref::BuildProgram("priorities");
    if (!program.error.empty())
        GTEST_SKIP() << program.error;
    ASSERT_EQ(sim->LoadHexFile(program.ihx.c_str()), 0);
    ASSERT_EQ(sim->ExecuteToPC(program.symbols.at("_stop"), 100000, 0, 0, 0), 0);
    ASSERT_EQ(pc(), program.symbols.at("_stop"));
    std::vector<uint8_t> order(8);
    uint32_t read = 0;
    ASSERT_EQ(sim->ReadMemory(0x70, order.data(), 8, &read, kData), 0);
    // Timer 1 (high) first; then INT0, timer 0 (interrupted by timer 1 raised inside it),
    // INT1 (its INT0 waits for its RETI), INT0.
    EXPECT_EQ(order, (std::vector<uint8_t>{3, 0, 1, 3, 0x11, 2, 0x12, 0}));
}

// Programs poked into code memory, timed by the "Machine cycles" feature, as the datasheet
// has it.
class Sim51Timing : public Sim51Fixture {
protected:
    static constexpr int kCycles = 3; // the feature's index
    int64_t cycles()
    {
        spec_feature f{};
        EXPECT_EQ(sim->GetSpecialFeature(kCycles, &f), 0);
        return f.value;
    }
    void setCycles(int64_t value)
    {
        spec_feature f{};
        ASSERT_EQ(sim->GetSpecialFeature(kCycles, &f), 0);
        f.value = static_cast<intptr_t>(value);
        ASSERT_EQ(sim->SetSpecialFeature(kCycles, &f), 0);
    }
    uint8_t pcon() { return peek(kSfr, 0x87); }
};

// Timer 0's interrupt with its flag raised, taken after one NOP: the hardware's LCALL (2),
// the vector's LJMP (2) and the handler's RETI (2) make 6 cycles; then the instruction after
// the RETI runs before the flag, raised again in the handler, is taken once more.
TEST_F(Sim51Timing, AnInterruptCostsSixCycles)
{
    poke(kCode, 0x0B, {0x02, 0x01, 0x00});            // LJMP 0x0100
    poke(kCode, 0x100, {0xD2, 0x8D, 0x32});            // SETB TF0; RETI
    poke(kCode, 0x200, {0x00, 0x04, 0x04, 0x80, 0xFE}); // NOP; INC A; INC A; SJMP $
    sim->SetRegister("PC", 0x200);
    poke(kSfr, 0xA8, {0x82}); // EA, ET0
    poke(kSfr, 0x88, {0x20}); // TF0
    ASSERT_EQ(sim->StepInstruction(), 0); // the NOP, and the call to the vector
    EXPECT_EQ(pc(), 0x0Bu);
    EXPECT_EQ(cycles(), 1 + 2);
    ASSERT_EQ(sim->ExecuteToPC(0x201, 10, 0, 0, 0), 0);
    EXPECT_EQ(cycles(), 1 + 6 + 1); // with the SETB in the handler
    // One INC A after the RETI, then the flag the handler raised is taken.
    ASSERT_EQ(sim->StepInstruction(), 0);
    EXPECT_EQ(pc(), 0x0Bu);
    EXPECT_EQ(sim->GetRegister("A"), 1u);
}

// Idle, against the datasheet (s51 runs the instruction after the one that set IDL before
// it takes the interrupt that ends idle): the CPU stops, timer 0 runs on and its interrupt
// comes first; it finds IDL cleared, and its RETI returns to the instruction after the one
// that set IDL. An interrupt that is not enabled wakes nothing.
TEST_F(Sim51Timing, IdleStopsTheCpuUntilAnEnabledInterrupt)
{
    poke(kCode, 0x0B, {0x85, 0x87, 0x30, 0x32});             // MOV 0x30,PCON; RETI
    poke(kCode, 0x200, {0x43, 0x87, 0x01, 0x04, 0x80, 0xFE}); // ORL PCON,#1; INC A; SJMP $
    sim->SetRegister("PC", 0x200);
    poke(kSfr, 0x89, {0x22});       // timers 0 and 1 in mode 2
    poke(kSfr, 0x8A, {0xF0});       // TL0: 16 cycles to its overflow
    poke(kSfr, 0x8B, {0xFE});       // TL1 and
    poke(kSfr, 0x8D, {0xFE});       // TH1: timer 1 overflows every 2 cycles, its interrupt off
    poke(kSfr, 0xA8, {0x82});       // EA, ET0
    poke(kSfr, 0x88, {0x50});       // TR0, TR1
    ASSERT_EQ(sim->StepInstruction(), 0); // ORL PCON,#1
    EXPECT_EQ(pcon(), 0x01);
    EXPECT_EQ(pc(), 0x203u);
    // A run in idle counts cycles, runs the timers and leaves the program counter.
    ASSERT_EQ(sim->Execute(10), 0);
    EXPECT_EQ(pc(), 0x203u);
    EXPECT_EQ(cycles(), 2 + 10);
    EXPECT_EQ(sim->GetRegister("A"), 0u);
    EXPECT_NE(peek(kSfr, 0x88) & 0x80, 0); // TF1 rose and woke nothing
    // A step waits for the interrupt: timer 0 overflows at cycle 2 + 14.
    ASSERT_EQ(sim->StepInstruction(), 0);
    EXPECT_EQ(pc(), 0x0Bu);
    EXPECT_EQ(cycles(), 2 + 14 + 2);
    EXPECT_EQ(pcon(), 0x00);
    EXPECT_EQ(sim->GetRegister("A"), 0u); // the INC A has not run
    ASSERT_EQ(sim->ExecuteToPC(0x204, 10, 0, 0, 0), 0);
    EXPECT_EQ(peek(kData, 0x30), 0x00); // the handler saw IDL cleared
    EXPECT_EQ(sim->GetRegister("A"), 1u);

    // Not simulated, interrupts wake nothing: only a reset ends idle.
    sim->SimulateInterrupts(0);
    sim->SetRegister("PC", 0x200);
    ASSERT_EQ(sim->Execute(1000), 0);
    EXPECT_EQ(pc(), 0x203u);
    EXPECT_EQ(pcon(), 0x01);
    sim->Reset();
    EXPECT_EQ(pcon(), 0x00);
    EXPECT_EQ(pc(), 0u);
}

// Writes that start, stop or reload a timer land at the end of their instruction, after the
// timers counted its cycles, as on the device: the cycles of an instruction that sets TRx or
// TR2 do not count, those of one that clears it do; a count or reload value written replaces
// what was counted meanwhile, and an overflow meanwhile reloads from the old one; a flag
// raised meanwhile stays raised; a pin the instruction drives opens or closes a gate, or
// makes an edge the timers capture on, from the next cycle on. s51 agrees for SETB and CLR
// of TRx and for a captured edge; of a two-cycle write it counts one cycle under the old
// value and one under the new, and it reloads from a value written in the cycle of the
// overflow. Where the two part, the datasheet decides.
TEST_F(Sim51Timing, TimerWritesLandAtTheEndOfTheirInstruction)
{
    using Sfrs = std::vector<std::pair<uint8_t, uint8_t>>; // SFR address, value
    struct Case {
        const char* name;
        Sfrs before;                // set before the program runs
        std::vector<uint8_t> code;  // at 0x100
        int instructions;
        Sfrs after;
    } cases[] = {
        {"SETB TR0, three NOPs", {{0x89, 0x01}}, {0xD2, 0x8C, 0x00, 0x00, 0x00}, 4, {{0x8A, 3}, {0x88, 0x10}}},
        {"MOV TCON,#10h, three NOPs", {{0x89, 0x01}}, {0x75, 0x88, 0x10, 0x00, 0x00, 0x00}, 4, {{0x8A, 3}}},
        {"ORL TCON,#10h, three NOPs", {{0x89, 0x01}}, {0x43, 0x88, 0x10, 0x00, 0x00, 0x00}, 4, {{0x8A, 3}}},
        {"three NOPs, CLR TR0", {{0x89, 0x01}, {0x88, 0x10}}, {0x00, 0x00, 0x00, 0xC2, 0x8C}, 4,
         {{0x8A, 4}, {0x88, 0x00}}},
        {"three NOPs, ANL TCON,#0EFh", {{0x89, 0x01}, {0x88, 0x10}}, {0x00, 0x00, 0x00, 0x53, 0x88, 0xEF}, 4,
         {{0x8A, 5}, {0x88, 0x00}}},
        {"three NOPs, MOV TCON,#0", {{0x89, 0x01}, {0x88, 0x10}}, {0x00, 0x00, 0x00, 0x75, 0x88, 0x00}, 4,
         {{0x8A, 5}}},
        {"SETB TR1 in timer 1's mode 2, two NOPs", {{0x89, 0x20}, {0x8B, 0xFE}, {0x8D, 0x80}},
         {0xD2, 0x8E, 0x00, 0x00}, 3, {{0x8B, 0x80}, {0x88, 0xC0}}},
        {"MOV TL0,#5 while it runs, a NOP", {{0x89, 0x01}, {0x88, 0x10}}, {0x00, 0x75, 0x8A, 0x05, 0x00}, 3,
         {{0x8A, 6}}},
        {"mode 2: TH0 written as TL0 overflows reloads the old TH0", {{0x89, 0x02}, {0x8A, 0xFE}, {0x8C, 0x80}, {0x88, 0x10}},
         {0x75, 0x8C, 0x40}, 1, {{0x8A, 0x80}, {0x8C, 0x40}, {0x88, 0x30}}},
        {"TF0 raised while ANL TCON,#0EFh stops timer 0 stays raised",
         {{0x89, 0x01}, {0x8A, 0xFF}, {0x8C, 0xFF}, {0x88, 0x10}}, {0x53, 0x88, 0xEF}, 1,
         {{0x8A, 0x01}, {0x8C, 0x00}, {0x88, 0x20}}},
        {"SETB P3.2 opens timer 0's gate from the next cycle", {{0x89, 0x09}, {0xB0, 0xFB}, {0x88, 0x10}},
         {0xD2, 0xB2, 0x00, 0x00}, 3, {{0x8A, 2}}},
        {"CLR P3.2 closes it after its own cycle", {{0x89, 0x09}, {0x88, 0x10}}, {0x00, 0x00, 0xC2, 0xB2, 0x00}, 4,
         {{0x8A, 3}}},
        {"SETB TR2, three NOPs", {}, {0xD2, 0xCA, 0x00, 0x00, 0x00}, 4, {{0xCC, 3}, {0xC8, 0x04}}},
        {"MOV T2CON,#4, three NOPs", {}, {0x75, 0xC8, 0x04, 0x00, 0x00, 0x00}, 4, {{0xCC, 3}}},
        {"three NOPs, CLR TR2", {{0xC8, 0x04}}, {0x00, 0x00, 0x00, 0xC2, 0xCA}, 4, {{0xCC, 4}, {0xC8, 0x00}}},
        {"MOV TL2,#5 while it runs, a NOP", {{0xC8, 0x04}}, {0x00, 0x75, 0xCC, 0x05, 0x00}, 3, {{0xCC, 6}}},
        {"CLR P1.1 makes a T2EX edge that captures the count after its cycle", {{0xC8, 0x0D}},
         {0x00, 0x00, 0xC2, 0x91, 0x00}, 4, {{0xCA, 3}, {0xCC, 4}, {0xC8, 0x4D}}},
        {"RCAP2L written as timer 2 overflows: it reloads the old value",
         {{0xCA, 0x34}, {0xCB, 0x12}, {0xCC, 0xFE}, {0xCD, 0xFF}, {0xC8, 0x04}}, {0x75, 0xCA, 0x55}, 1,
         {{0xCC, 0x34}, {0xCD, 0x12}, {0xCA, 0x55}, {0xC8, 0x84}}},
    };
    spec_feature device{};
    ASSERT_EQ(sim->GetSpecialFeature(1, &device), 0);
    device.value = 1; // the 8052, for timer 2
    ASSERT_EQ(sim->SetSpecialFeature(1, &device), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->Reset();
        for (const auto& [address, value] : c.before)
            poke(kSfr, address, {value});
        std::vector<uint8_t> code = c.code;
        code.insert(code.end(), {0x80, 0xFE}); // SJMP $
        poke(kCode, 0x100, code);
        sim->SetRegister("PC", 0x100);
        ASSERT_EQ(sim->Execute(c.instructions), 0);
        for (const auto& [address, value] : c.after)
            EXPECT_EQ(peek(kSfr, address), value) << "SFR 0x" << std::hex << int(address);
    }
}

// Power-down: nothing runs, no cycle passes, a step is refused with a message until a reset.
TEST_F(Sim51Timing, PowerDownStopsEverythingUntilAReset)
{
    poke(kCode, 0x200, {0x43, 0x87, 0x02, 0x04, 0x80, 0xFE}); // ORL PCON,#2; INC A; SJMP $
    sim->SetRegister("PC", 0x200);
    poke(kSfr, 0x89, {0x02});
    poke(kSfr, 0x88, {0x10}); // TR0
    poke(kSfr, 0xA8, {0x82});
    ASSERT_EQ(sim->StepInstruction(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "PCON.PD set at 0x0200: the device is in power-down mode until a reset.");
    const uint8_t tl0 = peek(kSfr, 0x8A);
    ASSERT_EQ(sim->Execute(1000), 0);
    EXPECT_EQ(pc(), 0x203u);
    EXPECT_EQ(cycles(), 2);
    EXPECT_EQ(peek(kSfr, 0x8A), tl0);
    EXPECT_NE(sim->StepInstruction(), 0);
    EXPECT_NE(sim->StepOver(0), 0);
    EXPECT_NE(sim->StepOut(0), 0);
    EXPECT_EQ(messages.back(), "Cannot step: the device is in power-down mode until a reset.");
    EXPECT_EQ(sim->GetRegister("A"), 0u);
    sim->Reset();
    sim->SetRegister("PC", 0x203);
    ASSERT_EQ(sim->StepInstruction(), 0);
    EXPECT_EQ(sim->GetRegister("A"), 1u);
}

// The count goes on past 2^31 and 2^32 and can be set there.
TEST_F(Sim51Timing, MachineCyclesCountIn64Bits)
{
    poke(kCode, 0, {0x12, 0x00, 0x10}); // LCALL 0x0010: two cycles
    setCycles(0xFFFF'FFFF);
    ASSERT_EQ(sim->StepInstruction(), 0);
    EXPECT_EQ(cycles(), 0x1'0000'0001);
    spec_feature f{};
    ASSERT_EQ(sim->GetSpecialFeature(0, &f), 0);
    EXPECT_STREQ(f.action, "4660.337779 s since reset"); // 2^32 + 1 cycles at 11.0592 MHz
    ASSERT_EQ(sim->GetSpecialFeature(kCycles, &f), 0);
    f.value = -1;
    EXPECT_NE(sim->SetSpecialFeature(kCycles, &f), 0);
    EXPECT_EQ(cycles(), 0x1'0000'0001);
}

} // namespace
