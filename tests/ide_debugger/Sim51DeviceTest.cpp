// The stand-in simulator as a whole device: SDCC programs that use the timers, interrupts
// and serial port end in the state SDCC's simulator s51 reaches (internal RAM, SFRs,
// external RAM, serial output), on the device each was written for.
//
// Interrupt entry is timed as on the device (the hardware's call takes two cycles, and one
// more instruction runs after a RETI or a write to IE or IP); s51 times it otherwise, so in
// programs that count loop passes against interrupts those counts, the registers holding
// them and the timers at the stop differ by a few cycles. Those bytes are listed per case.
#include "tests/ide_debugger/S51Reference.h"
#include "tests/ide_debugger/SimTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace simtest;

struct DeviceCase {
    const char* program; // in tests/ide_debugger/sim51
    const char* device;
    bool sends;                               // the program sends through its serial port
    std::vector<uint32_t> latencyDependent; // direct addresses (RAM or SFR) left out
};

class Sim51AgainstS51 : public Sim51Fixture, public ::testing::WithParamInterface<DeviceCase> {
protected:
    const char* Device() const override { return GetParam().device; }
};

TEST_P(Sim51AgainstS51, EndsInTheStateS51Reaches)
{
    if (!s51ref::OnPath("s51"))
        GTEST_SKIP() << "s51 (Debian package sdcc-ucsim) is not installed";
    const s51ref::Program program = s51ref::BuildProgram(GetParam().program);
    ASSERT_EQ(program.error, "");
    ASSERT_TRUE(program.symbols.count("_stop"));
    const uint32_t stop = program.symbols.at("_stop");
    const uint32_t iramSize = std::string(GetParam().device) == "8052" ? 0x100 : 0x80;
    constexpr uint32_t kXram = 0x100;
    const s51ref::State reference = s51ref::RunS51(program, GetParam().device, stop, iramSize, kXram);
    ASSERT_EQ(reference.error, "");

    ASSERT_EQ(sim->LoadHexFile(program.ihx.c_str()), 0);
    poke(kData, 0, std::vector<uint8_t>(iramSize, 0));
    poke(kXdata, 0, std::vector<uint8_t>(0x10000, 0));
    ASSERT_EQ(sim->ExecuteToPC(stop, 20'000'000, 0, 0, 0), 0);
    ASSERT_EQ(pc(), stop);
    EXPECT_TRUE(messages.empty());

    const auto& skipped = GetParam().latencyDependent;
    auto compared = [&](uint32_t address) {
        return std::find(skipped.begin(), skipped.end(), address) == skipped.end();
    };
    for (uint32_t a = 0; a < iramSize; ++a)
        if (compared(a))
            EXPECT_EQ(peek(kData, a), reference.iram[a]) << "internal RAM at 0x" << std::hex << a;
    for (uint32_t a = 0; a < 0x80; ++a)
        if (compared(0x80 + a))
            EXPECT_EQ(peek(kSfr, 0x80 + a), reference.sfr[a]) << "SFR 0x" << std::hex << 0x80 + a;
    for (uint32_t a = 0; a < kXram; ++a)
        EXPECT_EQ(peek(kXdata, a), reference.xram[a]) << "external RAM at 0x" << std::hex << a;
    EXPECT_EQ(serialOut, reference.serial);
    EXPECT_EQ(serialOut.empty(), !GetParam().sends);
}

INSTANTIATE_TEST_SUITE_P(Programs, Sim51AgainstS51,
                         ::testing::Values(
                             DeviceCase{"serial_polled", "8051", true, {}}, DeviceCase{"serial_polled", "8052", true, {}},
                             // The passes of the wait loop, and the registers that held them.
                             DeviceCase{"serial_irq", "8051", true, {0x06, 0x0B, 0x0D, 0x12, 0x32, 0x33}},
                             // nested, int0Count and toggles; loop registers; TL1 at the stop.
                             DeviceCase{"timers", "8051", false, {0x08, 0x0A, 0x0C, 0x0D, 0x0F, 0x32, 0x33, 0x3A, 0x8B}},
                             DeviceCase{"timers", "8052", false, {0x08, 0x0A, 0x0C, 0x0D, 0x0F, 0x32, 0x33, 0x3A, 0x8B}},
                             // Stale stack bytes: where each interrupt was taken.
                             DeviceCase{"priorities", "8051", false, {0x21, 0x24, 0x30}},
                             // TL2 where the baud-rate generator stopped.
                             DeviceCase{"timer2", "8052", true, {0xCC}}),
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

} // namespace
