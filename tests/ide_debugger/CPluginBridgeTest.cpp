// The visual plug-ins' bridge on the kit's simulator and the test plug-in library: what the
// plug-ins are told and given, the register writes they make through it, a plug-in that
// cannot be made, and a bridge that ends while a plug-in still holds its dispatch object.
#include "ide/debugger/CPluginBridge.h"

#include "platform/Registry.h"
#include "tests/common/TestPlugins.h"
#include "tests/ide_debugger/SimTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ide;

using namespace platform::automation;
using Lines = std::vector<std::string>;

namespace {

// Extends the 8051 simulator fixture with a registry that holds the test plug-ins and a class
// "Other.Program" registered only under LocalServer32, which the bridge reports as a plug-in it
// cannot make.
class CPluginBridgeTest : public simtest::Sim51Fixture {
protected:
    void SetUp() override
    {
        Sim51Fixture::SetUp();
        // Reloading before registering gives each test only its own registrations; TearDown
        // reloads again so they do not carry into the next test.
        platform::reloadRegistry();
        testsupport::registerTestPlugins();
        testsupport::registerPluginClass("Other.Program", "{11111111-2222-3333-4444-555555555555}", "/usr/bin/true -s",
                                         "LocalServer32");
    }
    void TearDown() override
    {
        platform::reloadRegistry();
        Sim51Fixture::TearDown();
    }
    // Port 3 as the simulator reports it; every test here starts with it reading 0xFF.
    uint32_t p3() { return sim->GetRegister("P3"); }

    testsupport::ScopedHives hives;
    // Records each call the test plug-ins receive and counts their live objects; Take returns the
    // recorded lines and starts a new record.
    testsupport::TestPluginJournal journal;
};

TEST_F(CPluginBridgeTest, EveryPluginIsToldInOrderAndReleasedWhenDebuggingEnds)
{
    CPluginBridge bridge(*sim);
    EXPECT_FALSE(bridge.HasPlugins());
    // With no plug-ins, setting registers does nothing, even with null arrays.
    bridge.SetRegisters(nullptr, nullptr, 0);
    bridge.CreatePlugins({"TestPlugins.Recorder", "TestPlugins.LacksEnd", "TestPlugins.Dual"});
    EXPECT_TRUE(bridge.HasPlugins());
    EXPECT_EQ(journal.LiveObjects(), 3);

    bridge.StartDebugging();
    // The null third name shows up as nothing in the recorder's text: "[A P1 ]" lists two names
    // beside the three values 1, 85 (0x55) and -2.
    const char* names[] = {"A", "P1", nullptr};
    const int32_t values[] = {1, 0x55, -2};
    bridge.SetRegisters(names, values, 3);
    // A count of zero still notifies every plug-in, with empty arrays.
    bridge.SetRegisters(names, values, 0);
    // Lines read "plug-in.dispid(arguments)": 11 comes from StartDebugging and passes an object,
    // 13 from SetRegisters, and each call reaches the plug-ins in creation order.
    EXPECT_EQ(journal.Take(), (Lines{"Recorder.11(object)", "LacksEnd.11(object)", "Dual.11(object)",
                                     "Recorder.13([A P1 ],[1 85 -2])", "LacksEnd.13([A P1 ],[1 85 -2])",
                                     "Dual.13([A P1 ],[1 85 -2])", "Recorder.13([],[])", "LacksEnd.13([],[])",
                                     "Dual.13([],[])"}));

    // A plug-in without "EndDebugging" is let go all the same.
    bridge.EndDebugging();
    // Each plug-in is released right after its own EndDebugging call (dispid 12) and before the
    // next plug-in is told; LacksEnd gets no 12 but is still released.
    EXPECT_EQ(journal.Take(),
              (Lines{"Recorder.12()", "Recorder gone", "LacksEnd gone", "Dual.12()", "Dual gone"}));
    EXPECT_FALSE(bridge.HasPlugins());
    EXPECT_EQ(journal.LiveObjects(), 0);
    // After EndDebugging the plug-in list is empty, so these calls reach nobody.
    bridge.SetRegisters(names, values, 3);
    bridge.StartDebugging();
    EXPECT_EQ(journal.Take(), Lines{});
}

TEST_F(CPluginBridgeTest, APluginWritesRegistersThroughTheDispatchObjectMaskedToTheRegister)
{
    CPluginBridge bridge(*sim);
    // AddPlugin returns the plug-in's own dispatch interface, through which the test calls the
    // recorder's Write method.
    IDispatch* plugin = bridge.AddPlugin("TestPlugins.Recorder");
    ASSERT_NE(plugin, nullptr);
    bridge.StartDebugging();
    struct Case {
        int32_t written;
        uint32_t p3; // as the device's pins read then
    };
    // P3 is eight bits and keeps only the low byte of the value: 65536+5 gives 5, 0x1F7 gives
    // 0xF7, 32768 (0x8000) gives 0, and -1 gives 0xFF.
    for (const Case c : {Case{0xFE, 0xFE}, Case{65536 + 5, 5}, Case{0x1F7, 0xF7}, Case{32768, 0x00}, Case{-1, 0xFF}}) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(CallByName(*plugin, "Write", {Variant::Text("P3"), Variant::Int(c.written)}), S_OK);
        EXPECT_EQ(p3(), c.p3);
    }
    // An unknown register is refused by the simulator; the plug-in still hears S_OK.
    EXPECT_EQ(CallByName(*plugin, "Write", {Variant::Text("NoSuch"), Variant::Int(1)}), S_OK);

    IDispatch& dispatch = bridge.Dispatch();
    DispId id = 0;
    // Name lookup ignores case, so "setregister" resolves to dispid 2; GetRegister is not offered
    // at all.
    EXPECT_EQ(dispatch.GetIDsOfNames("setregister", &id), S_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(dispatch.GetIDsOfNames("GetRegister", &id), DISP_E_UNKNOWNNAME);
    std::string name = "P3";
    int32_t value = 0x3C;
    // Arguments are stored last first, so the value comes before the name; by-reference variants
    // are read through their pointers as int and text.
    std::vector<Variant> byRef{Variant::IntRef(&value), Variant::TextRef(&name)};
    EXPECT_EQ(dispatch.Invoke(2, DISPATCH_METHOD, byRef, nullptr), S_OK);
    EXPECT_EQ(p3(), 0x3Cu);

    struct Bad {
        const char* name;
        DispId id;
        std::vector<Variant> args; // last first
    };
    // Each of these calls fails with DISP_E_TYPEMISMATCH, including an unknown dispid 3, and
    // leaves P3 at 0x3C.
    const Bad bad[] = {
        {"one argument", 2, {Variant::Text("P3")}},
        {"value as text", 2, {Variant::Text("1"), Variant::Text("P3")}},
        {"name as number", 2, {Variant::Int(1), Variant::Int(3)}},
        {"another id", 3, {Variant::Int(1), Variant::Text("P3")}},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        std::vector<Variant> args = b.args;
        EXPECT_EQ(dispatch.Invoke(b.id, DISPATCH_METHOD, args, nullptr), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(p3(), 0x3Cu);
    }
    // Drops the recorder's lines; this test checks only the register effects.
    journal.Take();
    bridge.EndDebugging();
}

TEST_F(CPluginBridgeTest, AWriteFromAnotherThreadIsMadeOnTheBridgesThreadWhenItServesItsMessages)
{
    // Holds a reference to the bridge's dispatch object past the bridge's lifetime.
    DispatchRef kept;
    {
        CPluginBridge bridge(*sim);
        kept = DispatchRef::Share(&bridge.Dispatch());
        HResult answered = E_FAIL;
        // The call made on another thread answers S_OK at once, but the write is only queued; it
        // is applied on the bridge's thread when that thread's message queue is processed.
        std::thread window([&] {
            answered = CallByName(*kept, "SetRegister", {Variant::Text("P3"), Variant::Int(0xF0)});
        });
        window.join();
        EXPECT_EQ(answered, S_OK);
        EXPECT_EQ(p3(), 0xFFu); // not yet: the simulator is touched on this thread only
        platform::MessageQueue::current().processPending();
        EXPECT_EQ(p3(), 0xF0u);
    }
    HResult late = S_OK;
    // Once the bridge is gone, the kept object answers E_FAIL and queues nothing, so P3 keeps
    // 0xF0.
    std::thread window([&] { late = CallByName(*kept, "SetRegister", {Variant::Text("P3"), Variant::Int(1)}); });
    window.join();
    EXPECT_EQ(late, E_FAIL);
    platform::MessageQueue::current().processPending();
    EXPECT_EQ(p3(), 0xF0u);
}

TEST_F(CPluginBridgeTest, APluginThatCannotBeMadeIsReportedOnceAndTheOthersRun)
{
    Lines reports;
    CPluginBridge bridge(*sim, [&](const std::string& text) { reports.push_back(text); });
    // The unknown name appears twice but is reported once; the second report is for the
    // LocalServer32-only class.
    bridge.CreatePlugins({"Nobody.Here", "TestPlugins.Recorder", "Nobody.Here", "Other.Program"});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("'Nobody.Here'"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("LocalServer32"), std::string::npos) << reports[1];
    // Only the recorder was made.
    EXPECT_EQ(journal.LiveObjects(), 1);
    bridge.StartDebugging();
    EXPECT_EQ(journal.Take(), Lines{"Recorder.11(object)"});
    bridge.EndDebugging();
}

TEST_F(CPluginBridgeTest, ABridgeThatGoesIsNeverReachedByAPluginThatKeptIt)
{
    DispatchRef kept;
    {
        CPluginBridge bridge(*sim);
        // Share takes a reference of its own, so the plug-in can outlive the bridge.
        kept = DispatchRef::Share(bridge.AddPlugin("TestPlugins.Recorder"));
        ASSERT_TRUE(kept);
        bridge.StartDebugging();
        // The program ends while the session runs: no "EndDebugging", but the bridge's
        // reference is given back.
    }
    // The one live object is the recorder, kept alive by kept alone.
    EXPECT_EQ(journal.LiveObjects(), 1);
    journal.Take();
    // The bridge's dispatch object, which the plug-in received at StartDebugging, now refuses
    // writes with E_FAIL, so P3 keeps its initial 0xFF.
    EXPECT_EQ(CallByName(*kept, "Write", {Variant::Text("P3"), Variant::Int(0x12)}), E_FAIL);
    EXPECT_EQ(p3(), 0xFFu);
    // Dropping the last reference frees the recorder.
    kept.Reset();
    EXPECT_EQ(journal.LiveObjects(), 0);
}

} // namespace
