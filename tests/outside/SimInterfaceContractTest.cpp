// A simulator written against the simulator interface as it stood before EndedAtBreakpoint
// had a use: it overrides every operation of that time and nothing else. It must still build,
// and the operation it never heard of answers as a reserved slot does.
#include "contracts/IdeSimInterfaces.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Overrides every operation except EndedAtBreakpoint, each with a body that does nothing or
// returns zero. The class is final, so it can be instantiated only if the interface gives that one
// operation a body of its own.
class SimulatorOfBefore final : public IdeSimInterface {
public:
    void Delete(int) override {}
    void SetPluginsDelegate(IPluginsDelegate*) override {}
    int GetRegisterCount() override { return 0; }
    const char* GetRegisterName(int) override { return ""; }
    uint32_t GetRegister(const char*) override { return 0; }
    int SetRegister(const char*, uint32_t) override { return 0; }
    void SimulateTimers(int) override {}
    void SimulateInterrupts(int) override {}
    void SimulateSerialPort(int) override {}
    void SetOptionFlag(int) override {}
    void SetOptionString(const char*) override {}
    int GetSpecialFeatureCount() override { return 0; }
    int GetSpecialFeature(int, spec_feature*) override { return 0; }
    int SetSpecialFeature(int, const spec_feature*) override { return 0; }
    int IsSupported(int) override { return 0; }
    void Configure(const SimulatorRunSettings*) override {}
    int LoadHexFile(const char*) override { return 0; }
    int SerialInput(int, const uint8_t*, int) override { return 0; }
    int SetBreakpoint(uint32_t, int* id) override
    {
        *id = 1;
        return 0;
    }
    void ClearBreakpoint(int) override {}
    void ClearAllBreakpoints() override {}
    int GetMemorySpaceCount() override { return 0; }
    int GetMemorySpaceInfo(int, const char**, uint32_t*) override { return 0; }
    int ReadMemory(uint32_t, uint8_t*, uint32_t, uint32_t*, int) override { return 0; }
    int WriteMemory(uint32_t, const uint8_t*, uint32_t, uint32_t*, int) override { return 0; }
    int GetPC(uint32_t* pc) override
    {
        *pc = 0;
        return 0;
    }
    int GetPCAndFrame(uint32_t* pc, uint32_t* frame) override
    {
        *pc = 0;
        *frame = 0;
        return 0;
    }
    // Only the first character is written, so the buffer must hold at least one; the size argument
    // is ignored.
    int GetCallStack(char* buffer, int) override
    {
        buffer[0] = '\0';
        return 0;
    }
    void Reset() override {}
    int EndSession() override { return 0; }
    int Halt() override { return 0; }
    int StepInstruction() override { return 0; }
    int ExecuteToPC(uint32_t, int32_t, uint8_t, uint8_t, uint8_t) override { return 0; }
    int Execute(int32_t) override { return 0; }
    int StepOver(int) override { return 0; }
    int StepOut(int) override { return 0; }
};

// Checked at compile time: a pure virtual operation added to the interface without a body would
// make this class abstract and fail the build here, before any test runs.
static_assert(!std::is_abstract_v<SimulatorOfBefore>,
              "every operation a simulator of before did not know has a body in the interface");

TEST(SimInterfaceContract, ASimulatorOfBeforeAnswersEndedAtBreakpointWithZero)
{
    SimulatorOfBefore simulator;
    // Calling through a reference to the interface reaches the body the interface itself supplies,
    // since this class gives none.
    IdeSimInterface& asCalled = simulator;
    // Zero is the answer of the interface's own body.
    EXPECT_EQ(asCalled.EndedAtBreakpoint(), 0);
}

} // namespace
