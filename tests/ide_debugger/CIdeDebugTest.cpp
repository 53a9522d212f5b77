#include "ide/debugger/BreakpointCommands.h"
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/CreateDebugSession.h"
#include "ide/debugger/DebugMapReader.h"
#include "ide/debugger/IDebugTerminalLink.h"
#include "ide/settings/IdeStrings.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_debugger/FakeSimulator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <thread>

using namespace ide;

namespace {

using debugtest::BlinkyProject;
using debugtest::FakeBridge;
using debugtest::FakeHost;
using debugtest::settle;
using ::testing::HasSubstr;

// A real session on a project built by SDCC, run on the kit's simulator; the test's thread
// is the user-interface thread and hands the worker's done messages to the session.
class SessionTest : public ::testing::Test {
protected:
    // The program is the derived fixture's, made before SetUp; its source document named
    // here is active, so the session steps by source lines.
    SessionTest(debugtest::SdccProject& program, std::string activeSource)
        : program(program), activeSource(std::move(activeSource))
    {
    }
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so", "libsim51.so"}));
        RegisterIdeStrings();
        ASSERT_TRUE(program.Build());
        debugtest::SdccProject::UseKitRecords(host.options);
        platform::MessageQueue::current().setThreadMessageHandler([this](const platform::Message& m) -> intptr_t {
            if (m.id == kDebugDoneMessage && session)
                session->OnCommandDone(m.wParam, m.lParam);
            return 0;
        });
        host.documents.OpenDocument(program.file(activeSource), false);
    }
    void TearDown() override
    {
        session.reset();
        platform::MessageQueue::current().setThreadMessageHandler(nullptr);
    }

    void start(bool run)
    {
        ASSERT_EQ(CreateDebugSession(host, program.project, session), 0) << ::testing::PrintToString(host.Texts());
        ASSERT_EQ(session->Start(run), 0);
        if (!run)
            ASSERT_TRUE(settle(*session));
    }
    // F9 in an open document as the editor does it: line check, toggle, then the mark.
    int f9(const std::string& name, int line)
    {
        const std::string path = program.file(name);
        host.documents.OpenDocument(path, false);
        int result = CheckBreakpointLine(session.get(), path, line);
        if (result == 0)
            result = ToggleBreakpoint(session.get(), program.project.breakpoints, path, line);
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

    debugtest::SdccProject& program;
    std::string activeSource;
    FakeHost host;
    std::unique_ptr<CIdeDebug> session;
};

class DebugSessionTest : public SessionTest {
protected:
    DebugSessionTest() : SessionTest(blinky, "blinky.c") {}
    BlinkyProject blinky;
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

// What stands in a folder and below it, opening nothing but regular files: each entry's kind,
// a link's target, a file's bytes.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().lexically_relative(folder).string();
        const fs::file_status status = e.symlink_status();
        if (fs::is_symlink(status))
            entries[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (fs::is_regular_file(status))
            entries[name] = "file " + testsupport::readFile(e.path().string());
        else if (fs::is_directory(status))
            entries[name] = "folder";
        else
            entries[name] = "other";
    }
    return entries;
}

// The names of the entries that are not the same in both, for a short failure message.
std::vector<std::string> changedEntries(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after)
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : before)
        if (auto now = after.find(name); now == after.end() || now->second != entry)
            names.push_back(name);
    for (const auto& [name, entry] : after)
        if (before.count(name) == 0)
            names.push_back(name);
    return names;
}

// An input of the map writer (the link's debug file, its command file, a linked module's
// listing) where something other than a regular file stands: the map step ends at once,
// without waiting on a pipe or reading a device without end, and without a rebuild that would
// write into it; the Debug pane names the file and what it is, no map is written, and the start
// ends as it does without a map. Every entry of the project is left as it was.
TEST_F(DebugSessionTest, AMapInputThatIsNoRegularFileIsNamedAndNotRead)
{
    namespace fs = std::filesystem;
    struct Stand {
        const char* kind;
        void (*make)(const std::string& path);
    };
    const Stand stands[] = {
        {"a named pipe (FIFO)", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
        {"a character device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
    };
    for (const char* input : {"blinky.cdb", "blinky.lk", "delay.rst"}) {
        const std::string path = blinky.file(input);
        const std::string bytes = testsupport::readFile(path);
        for (const Stand& stand : stands) {
            SCOPED_TRACE(std::string(input) + " is " + stand.kind);
            fs::remove_all(path);
            stand.make(path);
            const auto before = folderContents(blinky.dir.path());
            host.texts.clear();
            host.builds = 0;
            EXPECT_EQ(CreateDebugSession(host, blinky.project, session), kDebugMapFailed);
            EXPECT_EQ(session, nullptr);
            session.reset();
            EXPECT_TRUE(host.HasText(path + " is " + stand.kind + ", not a regular file"))
                << ::testing::PrintToString(host.Texts());
            EXPECT_FALSE(host.HasText("Map file written"));
            EXPECT_EQ(host.builds, 0) << "a rebuild writes into what stands there";
            EXPECT_TRUE(host.HasText("cannot be located")) << "as without a map";
            EXPECT_THAT(changedEntries(before, folderContents(blinky.dir.path())), ::testing::IsEmpty());
            fs::remove_all(path);
            blinky.dir.write(input, bytes);
        }
    }
}

// The map writer's two files, the map and the whole program's listing, each named by a link
// to one of the project's files (a source, the project file, a header) or to a name where
// nothing stands yet. A link at the listing's name stops the map step before anything is
// written, naming the link and where it leads, without a rebuild, and every entry of the
// project stays as it was. A link at the map's name goes, as a map there would (what it leads
// to stays as it was), and the map is written in its place.
TEST_F(DebugSessionTest, NoMapFileIsWrittenThroughALink)
{
    namespace fs = std::filesystem;
    const std::string map = blinky.file("blinky.MAP"), listing = blinky.file("blinky_listing.rst");
    for (const char* target : {"blinky.c", "blinky.prj", "delay.h", "not-yet.txt"}) {
        SCOPED_TRACE(target);
        const bool there = fs::exists(blinky.file(target));
        const std::string bytes = there ? testsupport::readFile(blinky.file(target)) : std::string();
        fs::remove(map);
        fs::remove(listing);
        fs::create_symlink(target, listing);
        const auto before = folderContents(blinky.dir.path());
        host.texts.clear();
        host.builds = 0;
        EXPECT_EQ(CreateDebugSession(host, blinky.project, session), kDebugMapFailed);
        EXPECT_EQ(session, nullptr);
        session.reset();
        EXPECT_TRUE(host.HasText("The listing file " + listing + " is a link to " + blinky.file(target) +
                                 ": it is not written through, and no map is written."))
            << ::testing::PrintToString(host.Texts());
        EXPECT_EQ(host.builds, 0) << "a rebuild leaves the link as it is";
        EXPECT_THAT(changedEntries(before, folderContents(blinky.dir.path())), ::testing::IsEmpty());

        fs::remove(listing);
        fs::create_symlink(target, map);
        host.texts.clear();
        start(false);
        EXPECT_EQ(session->Stop(), 0);
        session.reset();
        EXPECT_FALSE(fs::is_symlink(map));
        EXPECT_TRUE(IsValidMapFile(map));
        EXPECT_EQ(fs::exists(blinky.file(target)), there);
        if (there)
            EXPECT_EQ(testsupport::readFile(blinky.file(target)), bytes);
    }
}

// The project's program in a folder of the user's own (named as it is, through a folder of
// the project that is a link to it, or by a ".." after a link to a folder below it), beside
// the user's own map and listing of its name and debug files an earlier build left there: the
// session makes its map in the project, from the program the link wrote there, runs, and
// leaves that folder as it was.
TEST_F(DebugSessionTest, AProgramOutsideTheProjectHasItsMapMadeInTheProject)
{
    namespace fs = std::filesystem;
    testsupport::TempDir mine;
    auto contents = [&] {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& e : fs::directory_iterator(mine.path()))
            if (e.is_regular_file())
                files[e.path().filename().string()] = testsupport::readFile(e.path().string());
        return files;
    };
    fs::create_directories(mine.path() / "sub");
    fs::copy_file(blinky.file("blinky.hex"), mine.file("blinky.hex"));
    for (const char* left : {"blinky.cdb", "blinky.lk"})
        fs::copy_file(blinky.file(left), mine.file(left));
    mine.write("blinky.MAP", "my own notes on the memory map\n");
    mine.write("blinky_listing.rst", "my own listing\n");
    const auto before = contents();
    fs::create_directory_symlink(mine.path(), blinky.file("outdir"));
    fs::create_directory_symlink(mine.path() / "sub", blinky.file("linkdir"));
    struct Case {
        const char* name;
        std::string outputFile;
    } cases[] = {
        {"a folder of the user's own", mine.file("blinky.hex")},
        {"a folder of the project that is a link to it", "./outdir/blinky.hex"},
        {"a .. after a folder of the project that is a link below it", "./linkdir/../blinky.hex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(blinky.file("blinky.MAP"));
        host.texts.clear();
        blinky.project.settings.outputFile = c.outputFile;
        start(false);
        EXPECT_EQ(execution(), std::make_pair(std::string("blinky.c"), 9));
        EXPECT_TRUE(host.HasText("The program lies outside the project")) << ::testing::PrintToString(host.Texts());
        EXPECT_EQ(session->Stop(), 0);
        session.reset();
        EXPECT_TRUE(IsValidMapFile(blinky.file("blinky.MAP")));
        EXPECT_TRUE(fs::is_regular_file(blinky.file("blinky_listing.rst")));
        EXPECT_EQ(contents(), before);
    }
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

// Go runs in slices of the simulator's limit. This program's delay and idle are written in
// instructions so that the test knows their steps and can end a slice anywhere: from the
// block's first instruction (SDCC gives the block the line of "__endasm") it loops through
// the counts the test sets (0 stands for 256), then comes to the line after it, or idles
// before that line until timer 0's interrupt, whose return comes to it.
constexpr const char* kSlicesSource = R"(#include <8051.h>

__data __at(0x30) volatile unsigned char ticks; /* timer 0's interrupts */
__data __at(0x31) unsigned char counts[3];      /* rounds, loops and steps of the delay */
__data __at(0x34) unsigned char idle;           /* then idle until timer 0's interrupt */
__data __at(0x35) unsigned char seen;           /* the line after the block sets it */

void tick(void) __interrupt(1)
{
    ticks++;
}

void main(void)
{
    TMOD = 0x01; /* timer 0 in mode 1: 65536 cycles from its start to its interrupt */
    ET0 = 1;
    EA = 1;
    for (;;) {
        __asm
            mov r5,_counts
            mov r6,_counts+1
            mov r7,_counts+2
        00001$:
            djnz r7,00001$
            djnz r6,00001$
            djnz r5,00001$
            mov a,_idle
            jz 00002$
            setb _TR0
            orl _PCON,#0x01
        00002$:
        __endasm;
        seen = ticks;
    }
}
)";
constexpr int kBlockLine = 32, kAfterLine = 33; // the block's first instruction; the line after it
constexpr uint32_t kTicks = 0x30, kCounts = 0x31;

// The counts that bring the program from the block's start to the line after it in `total`
// steps when it does not idle: three MOVs; the steps and DJNZ R6; each further loop's 256
// steps and DJNZ R6; each further round's 256 loops and DJNZ R5; the last DJNZ R5; MOV A
// and JZ.
std::array<uint8_t, 3> delayCounts(int64_t total)
{
    for (int64_t rounds = 1; rounds <= 256; ++rounds)
        for (int64_t loops = 1; loops <= 256; ++loops) {
            const int64_t steps = total - 3 - 1 - (loops - 1) * 257 - (rounds - 1) * (256 * 257 + 1) - 1 - 2;
            if (steps >= 1 && steps <= 256)
                return {static_cast<uint8_t>(rounds), static_cast<uint8_t>(loops), static_cast<uint8_t>(steps)};
        }
    ADD_FAILURE() << "no counts for " << total << " steps";
    return {};
}

class SlicedGoTest : public SessionTest {
protected:
    SlicedGoTest() : SessionTest(slices, "slices.c")
    {
        slices.dir.write("slices.c", kSlicesSource);
        slices.project.settings.simulateTimers = 1;
        slices.project.settings.simulateInterrupts = 1;
    }
    debugtest::SdccProject slices{"slices", {"slices.c"}};
};

// Go stops at the line after the block wherever a slice ends: also when a slice's limit runs
// out just as the program comes there, and when the device idles at that line's address
// across a slice's end, where the stop comes only with the return of the interrupt that
// ends idle.
TEST_F(SlicedGoTest, GoStopsWhereTheProgramComesToTheBreakpointWhereverASliceEnds)
{
    constexpr int64_t kSlice = CIdeDebug::kRunSlice;
    struct Case {
        const char* name;
        int64_t steps; // from the block's start to the line after it, or to the idle
        uint8_t idle;
        uint8_t ticks; // at the stop
    } cases[] = {
        {"the first slice ends a step before the program comes there", kSlice - 1, 0, 0},
        {"the first slice ends just as the program comes there", kSlice, 0, 0},
        {"the program comes there a step before the first slice ends", kSlice + 1, 0, 0},
        {"the device idles there across the first slice's end", kSlice - 30000, 1, 1},
    };
    ASSERT_EQ(f9("slices.c", kBlockLine), 0);
    ASSERT_EQ(f9("slices.c", kAfterLine), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(true);
        ASSERT_TRUE(settle(*session));
        ASSERT_EQ(execution(), std::make_pair(std::string("slices.c"), kBlockLine));
        const std::array<uint8_t, 3> counts = delayCounts(c.steps - (c.idle ? 2 : 0)); // SETB TR0, ORL PCON
        ASSERT_EQ(session->WriteMemory(kCounts, counts.data(), 3, simtest::kData, 0), 0);
        ASSERT_EQ(session->WriteMemory(kCounts + 3, &c.idle, 1, simtest::kData, 0), 0);
        ASSERT_EQ(session->Go(), 0);
        ASSERT_TRUE(settle(*session));
        EXPECT_EQ(execution(), std::make_pair(std::string("slices.c"), kAfterLine));
        uint8_t ticks = 0xFF;
        uint32_t read = 0;
        ASSERT_EQ(session->GetSimulator()->ReadMemory(kTicks, &ticks, 1, &read, simtest::kData), 0);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(session->Stop(), 0);
        session.reset();
    }
}

// Of a simulator that tells where its run ended the session takes the word: a slice that left
// the program counter on a breakpoint's address is a stop only when the simulator says so. Of
// one that does not tell, the address is all there is.
TEST(SlicedGoOnAFakeSimulator, TheSimulatorsWordOrElseTheAddressDecidesASlicesStop)
{
    using Run = debugtest::FakeSimulator::RunEnd;
    struct Case {
        const char* name;
        bool tells;
        std::vector<Run> runs;
    } cases[] = {
        {"it tells: idle at the address, then come to it", true, {{0x120, false}, {0x120, true}, {0x120, true}}},
        {"it does not tell", false, {{0x110, true}, {0x120, false}, {0x120, true}}},
    };
    const std::string source = "/project/main.c";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = std::make_unique<CIdeDebugMap>();
        map->SetFile(0, "/project/main.lst");
        map->SetFile(1, source);
        map->AddMapping({0x100, 0, 1, 5});
        map->AddMapping({0x120, 0, 1, 7});
        FakeHost host;
        host.documents.OpenDocument(source, false);
        host.documents.SetBreakpointLine(source, 7, true);
        debugtest::FakeSimulator simulator;
        simulator.tellsRunEnds = c.tells;
        simulator.runEnds = c.runs;
        CProject project;
        std::unique_ptr<CIdeDebug> session = debugtest::StartFakeSession(host, project, std::move(map), simulator);
        ASSERT_EQ(session->Go(), 0);
        ASSERT_TRUE(settle(*session));
        EXPECT_EQ(simulator.executes, 2);
        EXPECT_EQ(simulator.pc, 0x120u);
    }
}

// A two-file program whose main calls a loop of the other file twice, the second time with
// timer 0's interrupt, whose handler is in that file too, about due.
constexpr const char* kCallsSource = R"(/* Calls the loop of count.c twice, the second time with timer 0 running. */
#include <8051.h>

unsigned char count_up(unsigned char n);
void tick(void) __interrupt(1);

__data __at(0x32) unsigned char total;

void main(void)
{
    total = count_up(4);
    total += 1;
    TMOD = 0x02; /* mode 2: TL0 overflows a few cycles after TR0 is set, then every 256 */
    TL0 = 0xF8;
    ET0 = 1;
    EA = 1;
    TR0 = 1;
    total += count_up(4);
    total += 2;
    for (;;)
        ;
}
)";
constexpr const char* kCountSource = R"(/* A loop to stop in, and timer 0's handler. */
#include <8051.h>

__data __at(0x30) unsigned char passes; /* of the loop */
__data __at(0x31) unsigned char ticks;  /* timer 0's interrupts */

unsigned char count_up(unsigned char n)
{
    unsigned char i, sum = 0;
    for (i = 0; i < n; i++) {
        passes++;
        sum += i;
    }
    return sum;
}

void tick(void) __interrupt(1)
{
    ticks++;
}
)";
constexpr int kLoopLine = 11, kHandlerLine = 19; // of count.c
constexpr uint32_t kPasses = 0x30, kHandlerTicks = 0x31;

class StepThroughCallsTest : public SessionTest {
protected:
    StepThroughCallsTest() : SessionTest(calls, "calls.c")
    {
        calls.dir.write("calls.c", kCallsSource);
        calls.dir.write("count.c", kCountSource);
        calls.project.settings.simulateTimers = 1;
        calls.project.settings.simulateInterrupts = 1;
    }
    uint8_t data(uint32_t address)
    {
        uint8_t byte = 0xFF;
        uint32_t read = 0;
        EXPECT_EQ(session->GetSimulator()->ReadMemory(address, &byte, 1, &read, simtest::kData), 0);
        return byte;
    }
    uint32_t pc()
    {
        uint32_t value = CIdeDebugMap::kNoAddress;
        EXPECT_EQ(session->GetSimulator()->GetPC(&value), 0);
        return value;
    }
    // The session's command, and back idle.
    void command(int (CIdeDebug::*run)(), const std::string& name)
    {
        ASSERT_EQ((session.get()->*run)(), 0) << name;
        ASSERT_TRUE(settle(*session)) << name;
    }
    debugtest::SdccProject calls{"calls", {"calls.c", "count.c"}};
};

// Step Over and Step Out at source level from main's first line, one command after another:
// a breakpoint the program meets on the way ends the step there, marked as after Go, on each
// pass of the loop; without one they end where the call returns; the breakpoints that Step
// Into sets on every line start never stop them inside the call, nor in the interrupt
// handler that runs meanwhile.
TEST_F(StepThroughCallsTest, StepOverAndStepOutStopAtTheBreakpointsTheyMeet)
{
    struct Step {
        const char* key;
        int (CIdeDebug::*command)();
        const char* file;
        int line;
        int passes; // of the loop at the stop, -1 not looked at
    };
    constexpr auto F5 = &CIdeDebug::Go;
    constexpr auto F10 = &CIdeDebug::StepOver;
    constexpr auto F11 = &CIdeDebug::StepInto;
    constexpr auto ShiftF11 = &CIdeDebug::StepOut;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> breakpoints; // file, line
        std::vector<Step> steps;
    } cases[] = {
        {"a breakpoint in the loop: F10 over the call, then Shift+F11 on each pass",
         {{"count.c", kLoopLine}},
         {{"F10", F10, "count.c", kLoopLine, 0},
          {"Shift+F11", ShiftF11, "count.c", kLoopLine, 1},
          {"Shift+F11", ShiftF11, "count.c", kLoopLine, 2},
          {"Shift+F11", ShiftF11, "count.c", kLoopLine, 3},
          {"Shift+F11 after the last pass", ShiftF11, "calls.c", 12, 4},
          {"F10", F10, "calls.c", 13, 4}}},
        {"a breakpoint in the loop: F10 in the loop comes round to it",
         {{"count.c", kLoopLine}},
         {{"F10", F10, "count.c", kLoopLine, 0},
          {"F10", F10, "count.c", 12, 1},
          {"F10", F10, "count.c", 10, 1},
          {"F10", F10, "count.c", kLoopLine, 1}}},
        {"no breakpoint: F10 over the call", {}, {{"F10", F10, "calls.c", 12, 4}, {"F10", F10, "calls.c", 13, 4}}},
        {"no breakpoint: F11 into the call, F10 in it, Shift+F11 out",
         {},
         {{"F11", F11, "count.c", 7, 0},
          {"F10", F10, "count.c", 9, 0},
          {"F10", F10, "count.c", 10, 0},
          {"F10", F10, "count.c", kLoopLine, 0},
          {"Shift+F11", ShiftF11, "calls.c", 12, 4}}},
        {"F11's breakpoints on every line: then Shift+F11, and F10 over the call with the handler",
         {{"calls.c", 17}},
         {{"F11", F11, "count.c", 7, 0},
          {"Shift+F11", ShiftF11, "calls.c", 12, 4},
          {"F5", F5, "calls.c", 17, 4},
          {"F11", F11, "calls.c", 18, 4},
          {"F10 over the call, the handler running meanwhile", F10, "calls.c", 19, 8}}},
        {"a breakpoint in the interrupt handler: F10 over the call during which it is taken",
         {{"calls.c", 18}, {"count.c", kHandlerLine}},
         {{"F5", F5, "calls.c", 18, 4}, {"F10 over the call", F10, "count.c", kHandlerLine, -1}}},
    };
    // The steps of a case, up to the first that ends elsewhere: the next would start from a
    // place the case does not know.
    auto walk = [&](const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            const auto before = execution();
            command(step.command, step.key);
            ASSERT_EQ(execution(), std::make_pair(std::string(step.file), step.line))
                << step.key << " from " << before.first << ":" << before.second;
            EXPECT_EQ(host.documents.MarkedDocuments(), 1) << step.key;
            if (step.passes >= 0)
                EXPECT_EQ(data(kPasses), step.passes) << step.key << " to " << step.file << ":" << step.line;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [file, line] : c.breakpoints)
            ASSERT_EQ(f9(file, line), 0);
        host.documents.OpenDocument(calls.file("calls.c"), false);
        start(false);
        ASSERT_EQ(execution(), std::make_pair(std::string("calls.c"), 11));
        walk(c.steps);
        if (std::string(c.steps.back().file) == "count.c" && c.steps.back().line == kHandlerLine)
            EXPECT_EQ(data(kHandlerTicks), 0) << "the stop is before the handler's first count";
        EXPECT_EQ(session->Stop(), 0);
        session.reset();
        for (const auto& [file, line] : c.breakpoints)
            ASSERT_EQ(f9(file, line), 0);
        ASSERT_EQ(calls.project.breakpoints.GetCount(), 0);
    }
}

// In the listing (instruction level) Step Over of the call and Step Out of the function stop
// at the breakpoint in the loop on each pass too; without it Step Over of the call ends at
// its return address.
TEST_F(StepThroughCallsTest, InTheListingStepOverAndStepOutStopAtTheBreakpointsTheyMeet)
{
    for (const bool breakpoint : {true, false}) {
        SCOPED_TRACE(breakpoint ? "a breakpoint in the loop" : "no breakpoint");
        if (breakpoint)
            ASSERT_EQ(f9("count.c", kLoopLine), 0);
        host.documents.OpenDocument(calls.file("calls.c"), false);
        start(false);
        int line = kLoopLine;
        uint32_t loop = CIdeDebugMap::kNoAddress;
        ASSERT_TRUE(session->GetMap().FindCodeLine(calls.file("count.c"), line, loop));
        const uint32_t countUp = session->GetMap().FindFunction("count_up");
        ASSERT_NE(countUp, CIdeDebugMap::kNoAddress);
        host.documents.OpenDocument(session->GetMap().GetFile(0), true);
        ASSERT_TRUE(session->IsInstructionLevel());
        // One instruction at a time to the first call of count_up.
        auto atCall = [&] {
            uint8_t code[3] = {};
            uint32_t read = 0;
            session->GetSimulator()->ReadMemory(pc(), code, 3, &read, simtest::kCode);
            return code[0] == 0x12 && (uint32_t(code[1]) << 8 | code[2]) == countUp;
        };
        for (int i = 0; i < 10 && !atCall(); ++i)
            command(&CIdeDebug::StepOver, "F10 to the call");
        ASSERT_TRUE(atCall());
        const uint32_t back = pc() + 3;
        command(&CIdeDebug::StepOver, "F10 over the call");
        if (!breakpoint) {
            EXPECT_EQ(pc(), back);
            EXPECT_EQ(data(kPasses), 4);
        } else {
            ASSERT_EQ(pc(), loop);
            EXPECT_EQ(data(kPasses), 0);
            EXPECT_NE(host.documents.docs[session->GetMap().GetFile(0)].execution, 0) << "the listing's line is marked";
            for (int pass = 1; pass < 4; ++pass) {
                command(&CIdeDebug::StepOut, "Shift+F11");
                ASSERT_EQ(pc(), loop) << pass;
                EXPECT_EQ(data(kPasses), pass);
            }
            command(&CIdeDebug::StepOut, "Shift+F11 after the last pass");
            EXPECT_EQ(pc(), back);
            EXPECT_EQ(data(kPasses), 4);
            ASSERT_EQ(f9("count.c", kLoopLine), 0);
        }
        EXPECT_EQ(session->Stop(), 0);
        session.reset();
    }
}

} // namespace
