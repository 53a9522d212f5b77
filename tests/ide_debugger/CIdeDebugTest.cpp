#include "ide/debugger/BreakpointCommands.h"
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/CreateDebugSession.h"
#include "ide/debugger/IDebugTerminalLink.h"
#include "ide/settings/IdeStrings.h"
#include "tests/ide_debugger/DebugSessionFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

using debugtest::BlinkyProject;
using debugtest::FakeBridge;
using debugtest::FakeHost;
using debugtest::settle;
using ::testing::HasSubstr;

// A real session on blinky, built by SDCC, run on the kit's simulator; the test's thread is
// the user-interface thread and hands the worker's done messages to the session.
class DebugSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so", "libsim51.so"}));
        RegisterIdeStrings();
        ASSERT_TRUE(blinky.Build());
        BlinkyProject::UseKitRecords(host.options);
        platform::MessageQueue::current().setThreadMessageHandler([this](const platform::Message& m) -> intptr_t {
            if (m.id == kDebugDoneMessage && session)
                session->OnCommandDone(m.wParam, m.lParam);
            return 0;
        });
        // A source document is active: the session steps by source lines.
        host.documents.OpenDocument(blinky.file("blinky.c"), false);
    }
    void TearDown() override
    {
        session.reset();
        platform::MessageQueue::current().setThreadMessageHandler(nullptr);
    }

    void start(bool run)
    {
        ASSERT_EQ(CreateDebugSession(host, blinky.project, session), 0) << ::testing::PrintToString(host.Texts());
        ASSERT_EQ(session->Start(run), 0);
        if (!run)
            ASSERT_TRUE(settle(*session));
    }
    // F9 in an open document as the editor does it: line check, toggle, then the mark.
    int f9(const std::string& name, int line)
    {
        const std::string path = blinky.file(name);
        host.documents.OpenDocument(path, false);
        int result = CheckBreakpointLine(session.get(), path, line);
        if (result == 0)
            result = ToggleBreakpoint(session.get(), blinky.project.breakpoints, path, line);
        if (result == 0) {
            auto& marks = host.documents.docs[path].breakpoints;
            host.documents.SetBreakpointLine(path, line, marks.count(line) == 0);
        }
        return result;
    }
    std::pair<std::string, int> execution() const
    {
        auto [path, line] = host.documents.Execution();
        return {std::filesystem::path(path).filename().string(), line};
    }

    BlinkyProject blinky;
    FakeHost host;
    std::unique_ptr<CIdeDebug> session;
};

TEST_F(DebugSessionTest, StepsLandOnTheLinesTheSourceReads)
{
    start(false);
    struct Step {
        const char* name;
        int (CIdeDebug::*command)();
        const char* file;
        int line;
    };
    const Step steps[] = {
        {"F10 over led_toggle()", &CIdeDebug::StepOver, "blinky.c", 10},
        {"F11 into delay_ms()", &CIdeDebug::StepInto, "delay.c", 4},
        {"F10 to the while", &CIdeDebug::StepOver, "delay.c", 7},
        {"F10 to the inner for", &CIdeDebug::StepOver, "delay.c", 8},
        {"F10 runs the inner loop out, back to the while", &CIdeDebug::StepOver, "delay.c", 7},
        {"Shift+F11 back into main, after the call", &CIdeDebug::StepOut, "blinky.c", 9},
        {"F10 over led_toggle() again", &CIdeDebug::StepOver, "blinky.c", 10},
        {"F10 over delay_ms(), round the endless loop", &CIdeDebug::StepOver, "blinky.c", 9},
    };
    EXPECT_EQ(execution(), std::make_pair(std::string("blinky.c"), 9)) << "the start stops at main's first line";
    for (const Step& step : steps) {
        const auto before = execution();
        ASSERT_EQ((session.get()->*step.command)(), 0) << step.name;
        ASSERT_TRUE(settle(*session)) << step.name;
        EXPECT_EQ(execution(), std::make_pair(std::string(step.file), step.line))
            << step.name << " from " << before.first << ":" << before.second;
        EXPECT_EQ(host.documents.MarkedDocuments(), 1) << step.name;
    }
}

// The project's three switches reach the simulator when the session starts, and it honours
// each: timer 0 counts only with timers simulated, its raised flag is taken only with
// interrupts simulated, and the serial port takes typed bytes only when it is simulated.
TEST_F(DebugSessionTest, TheSimulationSwitchesReachTheSimulator)
{
    struct Case {
        bool interrupts, timers, serial;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
                 {true, true, true}};
    constexpr int kSfr = 1; // the simulator's SFR space
    for (const Case c : cases) {
        SCOPED_TRACE(::testing::Message() << "I " << c.interrupts << " T " << c.timers << " S " << c.serial);
        CProjectSettings& settings = blinky.project.settings;
        settings.simulateInterrupts = c.interrupts;
        settings.simulateTimers = c.timers;
        settings.simulateComports = c.serial;
        start(false);
        IdeSimInterface& simulator = *session->GetSimulator();
        // Timer 0 in mode 1, running with its flag raised and its interrupt enabled.
        const uint8_t tmod = 0x01, tcon = 0x30, ie = 0x82;
        ASSERT_EQ(session->WriteMemory(0x89, &tmod, 1, kSfr, 0), 0);
        ASSERT_EQ(session->WriteMemory(0x88, &tcon, 1, kSfr, 0), 0);
        ASSERT_EQ(session->WriteMemory(0xA8, &ie, 1, kSfr, 0), 0);
        uint32_t before = 0;
        ASSERT_EQ(simulator.GetPC(&before), 0);
        ASSERT_EQ(simulator.StepInstruction(), 0);
        uint32_t pc = 0;
        ASSERT_EQ(simulator.GetPC(&pc), 0);
        EXPECT_EQ(pc == 0x0B, c.interrupts) << std::hex << before << " -> " << pc;
        uint8_t tl0 = 0;
        uint32_t read = 0;
        ASSERT_EQ(simulator.ReadMemory(0x8A, &tl0, 1, &read, kSfr), 0);
        EXPECT_EQ(tl0 != 0, c.timers);
        const uint8_t typed = 'x';
        EXPECT_EQ(simulator.SerialInput(0, &typed, 1), c.serial ? 1 : 0);
        EXPECT_EQ(session->Stop(), 0);
        session.reset();
    }
}

TEST_F(DebugSessionTest, GoStopsAtABreakpointOfTheSecondFileWithTheCallStack)
{
    ASSERT_EQ(f9("delay.c", 8), 0); // before the session: on the project's list
    EXPECT_EQ(blinky.project.breakpoints.GetCount(), 1);
    start(true);
    ASSERT_TRUE(settle(*session));
    EXPECT_EQ(execution(), std::make_pair(std::string("delay.c"), 8));
    EXPECT_EQ(session->GetBreakpointMode(), CIdeDebug::kUserBreakpoints);
    EXPECT_THAT(host.windows.callStack.text, HasSubstr("delay_ms"));
    EXPECT_THAT(host.windows.callStack.text, HasSubstr("main"));

    // Again: the loop comes round to the same breakpoint.
    ASSERT_EQ(session->Go(), 0);
    ASSERT_TRUE(settle(*session));
    EXPECT_EQ(execution(), std::make_pair(std::string("delay.c"), 8));

    // F9 on the marked line clears it; the next Go runs on until Break.
    ASSERT_EQ(f9("delay.c", 8), 0);
    EXPECT_EQ(blinky.project.breakpoints.GetCount(), 0);
    ASSERT_EQ(session->Go(), 0);
    EXPECT_TRUE(session->IsBusy());
    EXPECT_EQ(session->Break(), 0);
    EXPECT_FALSE(session->IsBusy());
}

TEST_F(DebugSessionTest, BreakStopsTheEndlessLoopAndShowsItsLine)
{
    // Into the loop first, so every break below stops inside it.
    ASSERT_EQ(f9("delay.c", 8), 0);
    start(true);
    ASSERT_TRUE(settle(*session));
    ASSERT_EQ(f9("delay.c", 8), 0);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(session->Go(), 0);
        EXPECT_TRUE(session->IsBusy()) << round;
        EXPECT_EQ(session->Break(), 0) << round;
        EXPECT_FALSE(session->IsBusy()) << round;
        // The mark is on the source line whose code holds the stop.
        const auto [file, line] = execution();
        uint32_t pc = 0;
        session->GetSimulator()->GetPC(&pc);
        EXPECT_TRUE((file == "delay.c" && line >= 4 && line <= 11) || (file == "blinky.c" && line >= 9 && line <= 12))
            << file << ":" << line << " pc " << std::hex << pc;
        ASSERT_TRUE(settle(*session));
    }
    EXPECT_EQ(session->Stop(), 0);
}

TEST_F(DebugSessionTest, ABreakpointToggledWhileRunningIsHit)
{
    start(true);
    ASSERT_TRUE(session->IsBusy());
    ASSERT_EQ(f9("delay.c", 7), 0);
    ASSERT_TRUE(settle(*session)); // the worker set it between two runs and stopped there
    EXPECT_EQ(execution(), std::make_pair(std::string("delay.c"), 7));
    // The id it got is known, so a toggle now clears it in the simulator.
    ASSERT_EQ(f9("delay.c", 7), 0);
    ASSERT_EQ(session->Go(), 0);
    EXPECT_TRUE(session->IsBusy());
    session->Break();
}

TEST_F(DebugSessionTest, WithASessionTheLineCheckMovesToCodeAndTheToggleRefusesLinesWithout)
{
    start(false);
    const std::string delay = blinky.file("delay.c");
    int line = 9; // the inner loop's "}": no code of its own
    EXPECT_EQ(CheckBreakpointLine(session.get(), delay, line), 0);
    EXPECT_EQ(line, 11);
    EXPECT_EQ(ToggleBreakpoint(session.get(), blinky.project.breakpoints, delay, 9), kDebugNoCode);
    line = 1; // a comment above all code
    EXPECT_EQ(CheckBreakpointLine(session.get(), delay, line), kDebugNoCode);
    EXPECT_EQ(f9("delay.c", 9), 0); // the command toggles the code line instead
    EXPECT_EQ(host.documents.docs[delay].breakpoints, std::set<int>{11});
    EXPECT_EQ(f9("delay.c", 11), 0);
    EXPECT_TRUE(host.documents.docs[delay].breakpoints.empty());
    EXPECT_EQ(blinky.project.breakpoints.GetCount(), 0);
}

TEST_F(DebugSessionTest, VerificationMovesMergesAndDisablesBreakpoints)
{
    const std::string delay = blinky.file("delay.c");
    host.documents.OpenDocument(delay, false);
    for (int line : {1, 9, 11, 2})
        host.documents.SetBreakpointLine(delay, line, true);
    host.documents.OpenDocument(blinky.file("blinky.c"), false);
    start(false);
    EXPECT_TRUE(host.HasText("Error in verifying the breakpoint. Disabling it. " + delay + ":1\n"));
    EXPECT_TRUE(host.HasText("Error in verifying the breakpoint. Disabling it. " + delay + ":2\n"));
    EXPECT_TRUE(host.HasText("Breakpoint is moved from " + delay + ":9 to line 11\n"));
    EXPECT_EQ(host.documents.docs[delay].breakpoints, std::set<int>{11});
    ASSERT_EQ(blinky.project.breakpoints.GetCount(), 1) << "the moved one merged with the one already there";
    EXPECT_EQ(blinky.project.breakpoints.At(0).line, 11);
    EXPECT_GE(blinky.project.breakpoints.At(0).simulatorId, 0);
}

TEST_F(DebugSessionTest, StopEndsThePluginsOnTheWorkerAndLeavesNoWorker)
{
    FakeBridge::Log log;
    host.pluginLog = &log;
    blinky.project.settings.visualPlugins = {"Ports.Viewer"};
    start(true);
    EXPECT_EQ(session->Stop(), 0);
    EXPECT_FALSE(session->HasWorker());
    EXPECT_EQ(host.documents.MarkedDocuments(), 0);
    EXPECT_EQ(host.windows.callStack.text, "");
    EXPECT_EQ(log.events, (std::vector<std::string>{"made", "create Ports.Viewer", "StartDebugging", "EndDebugging", "deleted"}));
    ASSERT_EQ(log.threads.size(), 1u);
    EXPECT_NE(*log.threads.begin(), std::this_thread::get_id());
    session.reset();
}

// The terminal's end of the link to the simulated serial port, as the terminal holds it.
class FakeTerminalLink : public IDebugTerminalLink {
public:
    explicit FakeTerminalLink(CIdeDebug& session) : session(session) {}
    int IsInitialized() const override { return 1; }
    int Enqueue(const uint8_t*, uint32_t count) override { return static_cast<int>(count); }
    void Detach() override
    {
        ++detaches;
        session.SetCommDebugger(nullptr);
    }
    CIdeDebug& session;
    int detaches = 0;
};

TEST_F(DebugSessionTest, StopCutsTheTerminalLinkAndTakesNoMoreInput)
{
    start(false);
    FakeTerminalLink link(*session);
    session->SetCommDebugger(&link);
    const uint8_t typed[] = {'a', 'b'};
    EXPECT_EQ(session->SendSerialData(0, typed, 2), 0);
    ASSERT_EQ(session->Go(), 0);
    EXPECT_EQ(session->SendSerialData(0, typed, 2), 0); // kept for the worker to hand over
    bool linked = false;
    session->WithTerminalLink([&](IDebugTerminalLink* held) { linked = held == &link; });
    EXPECT_TRUE(linked);
    EXPECT_EQ(session->Stop(), 0);
    EXPECT_EQ(link.detaches, 1);
    session->WithTerminalLink([&](IDebugTerminalLink* held) { linked = held != nullptr; });
    EXPECT_FALSE(linked);
    EXPECT_EQ(session->SendSerialData(0, typed, 2), kDebugNoSimulator);
}

TEST_F(DebugSessionTest, DoneMessagesOfOtherSessionsAndEarlierCommandsAreIgnored)
{
    start(false);
    const auto shown = execution();
    host.documents.ClearExecutionLine(blinky.file("blinky.c"));
    const auto serial = static_cast<intptr_t>(session->GetCommandSerial());
    const auto own = static_cast<intptr_t>(session->GetSessionSerial());
    session->OnCommandDone(serial, own + 1); // another session's
    session->OnCommandDone(serial - 1, own); // an earlier command's
    EXPECT_EQ(host.documents.MarkedDocuments(), 0);
    session->OnCommandDone(serial, own);
    EXPECT_EQ(execution(), shown);
}

TEST_F(DebugSessionTest, AStaleMapIsNotLoadedWhenTheMapCannotBeMade)
{
    start(false);
    ASSERT_EQ(session->Stop(), 0);
    session.reset();
    ASSERT_TRUE(std::filesystem::exists(blinky.file("blinky.MAP")));
    // The program changes and the map library is gone: the old map is not used.
    std::filesystem::last_write_time(blinky.file("blinky.hex"),
                                     std::filesystem::last_write_time(blinky.file("blinky.MAP")) + std::chrono::hours(1));
    host.options.debugMaps[0].debugMapLib = blinky.file("no-such-library.so");
    EXPECT_EQ(CreateDebugSession(host, blinky.project, session), kDebugMapFailed);
    EXPECT_EQ(session, nullptr);
    EXPECT_TRUE(host.HasText("cannot be located"));
}

TEST_F(DebugSessionTest, WritesAreRefusedWhileTheWorkerRuns)
{
    start(true);
    const uint8_t byte = 0x55;
    EXPECT_NE(session->WriteMemory(0x30, &byte, 1, simtest::kData, 0), 0);
    EXPECT_TRUE(host.HasText("ERROR: Cannot update the memory through simulator interface"));
    session->Break();
    EXPECT_EQ(session->WriteMemory(0x30, &byte, 1, simtest::kData, 0), 0);
}

} // namespace
