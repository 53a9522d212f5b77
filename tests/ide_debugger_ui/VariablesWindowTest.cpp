// The variables window on a debug session of a program built by the real SDCC, run on the
// kit's simulator: bit variables that share a byte each show and take 0 or 1 without
// touching the other, Return on a clicked value cell opens its editor, and a local whose
// bytes cannot be located shows neither value nor address.
#include "ide/debugger/BreakpointCommands.h"
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/CreateDebugSession.h"
#include "ide/debugger/ui/CDebugVarsBar.h"
#include "ide/settings/IdeStrings.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace ide;

namespace {

constexpr int kData = 2; // the simulator's internal RAM

// Lines (1-based) the test stops at.
constexpr int kInFact = 9, kInMain = 21;

const char* const kSource = "__bit ready = 1;\n"                    // 1
                            "__bit done;\n"                         // 2
                            "unsigned char flag;\n"                 // 3
                            "int total;\n"                          // 4
                            "\n"                                    // 5
                            "int fact(int n) __reentrant\n"         // 6
                            "{\n"                                   // 7
                            "    volatile int r = n;\n"             // 8
                            "    if (n <= 1)\n"                     // 9
                            "        return 1;\n"                   // 10
                            "    return r * fact(n - 1);\n"         // 11
                            "}\n"                                   // 12
                            "\n"                                    // 13
                            "void main(void)\n"                     // 14
                            "{\n"                                   // 15
                            "    __bit seen;\n"                     // 16
                            "    seen = ready;\n"                   // 17
                            "    flag = seen;\n"                    // 18
                            "    total = fact(2);\n"                // 19
                            "    while (1) {\n"                     // 20
                            "        done = !done;\n"               // 21
                            "        flag++;\n"                     // 22
                            "    }\n"                               // 23
                            "}\n";

class Windows : public debugtest::FakeWindows {
public:
    IDebugVariablesWindow* Variables() override { return variables; }
    CDebugVarsBar* variables = nullptr;
};

class Host : public debugtest::FakeHost {
public:
    IDebugWindows& GetWindows() override { return shown; }
    Windows shown;
};

class VariablesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so", "libsim51.so"}));
        RegisterIdeStrings();
        program.dir.write("bits.c", kSource);
        ASSERT_TRUE(program.Build());
        debugtest::SdccProject::UseKitRecords(host.options);
        platform::MessageQueue::current().setThreadMessageHandler([this](const platform::Message& m) -> intptr_t {
            if (m.id == kDebugDoneMessage && session) {
                // Only the report of the last command handed over shows its stop.
                const auto serial = static_cast<uint64_t>(m.wParam);
                const bool last = serial == session->GetCommandSerial();
                session->OnCommandDone(m.wParam, m.lParam);
                if (last)
                    shownCommand = serial;
            }
            return 0;
        });
        host.documents.OpenDocument(program.file("bits.c"), false);
        bar.SetSessionSource([this] { return session.get(); });
        bar.resize(500, 400);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        host.shown.variables = &bar;
        ASSERT_EQ(CreateDebugSession(host, program.project, session), 0) << ::testing::PrintToString(host.Texts());
        ASSERT_EQ(session->Start(false), 0); // runs to main
        settle();
    }
    void TearDown() override
    {
        session.reset();
        platform::MessageQueue::current().setThreadMessageHandler(nullptr);
    }
    // Waits until the last command handed to the worker is done and its stop shown.
    void settle()
    {
        platform::UiMessagePump::pumpUntil([this] { return shownCommand == session->GetCommandSerial(); });
    }
    // Runs to a breakpoint on the line, which is taken away again.
    void runTo(int line)
    {
        const std::string path = program.file("bits.c");
        auto& breakpoints = program.project.breakpoints;
        ASSERT_EQ(CheckBreakpointLine(session.get(), path, line), 0);
        ASSERT_EQ(ToggleBreakpoint(session.get(), breakpoints, path, line), 0);
        host.documents.SetBreakpointLine(path, line, true);
        ASSERT_EQ(session->Go(), 0);
        settle();
        ASSERT_EQ(host.documents.Execution().second, line);
        ASSERT_EQ(ToggleBreakpoint(session.get(), breakpoints, path, line), 0);
        host.documents.SetBreakpointLine(path, line, false);
    }
    CSuperGridCtrl::Item* item(const char* root, const char* name)
    {
        CDebugVariableGrid& grid = bar.Grid();
        return grid.FindChildItem(grid.FindRootItem(root), name);
    }
    QString cell(CSuperGridCtrl::Item* at, int column) { return bar.Grid().GetItemText(at, column); }
    uint8_t peek(uint32_t address)
    {
        uint8_t byte = 0;
        uint32_t read = 0;
        session->GetSimulator()->ReadMemory(address, &byte, 1, &read, kData);
        return byte;
    }
    void poke(uint32_t address, uint8_t byte)
    {
        ASSERT_EQ(session->WriteMemory(address, &byte, 1, kData, 0), 0);
    }
    // A value typed as a user does: the value cell clicked, Return, the text, Return.
    void type(CSuperGridCtrl::Item* at, const QString& text)
    {
        CDebugVariableGrid& grid = bar.Grid();
        grid.scrollTo(grid.IndexOf(at, CDebugVariableGrid::kValue));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(at, CDebugVariableGrid::kName).center());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(at, CDebugVariableGrid::kValue).center());
        QTest::keyClick(&grid, Qt::Key_Return);
        auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
        ASSERT_NE(edit, nullptr) << cell(at, 0).toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    QApplication& qt = testsupport::qtApp();
    debugtest::SdccProject program{"bits", {"bits.c"}};
    Host host;
    CDebugVarsBar bar;
    std::unique_ptr<CIdeDebug> session;
    uint64_t shownCommand = 0; // the serial of the last command whose stop was shown
};

TEST_F(VariablesWindowTest, BitsInOneByteEachShowAndTakeOnlyTheirOwnBit)
{
    runTo(kInMain);
    CSuperGridCtrl::Item* ready = item("Global Variables", "ready");
    CSuperGridCtrl::Item* done = item("Global Variables", "done");
    CSuperGridCtrl::Item* seen = item("Local Variables", "seen");
    ASSERT_TRUE(ready && done && seen);
    // SDCC packs them into one byte of the bit-addressable RAM: ready its bit 0.
    const uint8_t byte = peek(0x20);
    ASSERT_EQ(byte & 0x07, 0x05) << "ready, done and seen are bits 0, 1 and 2 of 0x20";
    EXPECT_EQ(cell(ready, CDebugVariableGrid::kValue), "1");
    EXPECT_EQ(cell(done, CDebugVariableGrid::kValue), "0");
    EXPECT_EQ(cell(seen, CDebugVariableGrid::kValue), "1");
    // The byte changed in the memory window: each bit shows its own.
    poke(0x20, 0x02);
    EXPECT_EQ(cell(ready, CDebugVariableGrid::kValue), "0");
    EXPECT_EQ(cell(done, CDebugVariableGrid::kValue), "1");
    EXPECT_EQ(cell(seen, CDebugVariableGrid::kValue), "0");
    EXPECT_EQ(bar.FormatValue(*bar.FindRow("done")), "1"); // what the source view's tool-tip shows

    struct Case {
        CSuperGridCtrl::Item* at;
        const char* typed;
        uint8_t byte;      // 0x20 after it
        const char* shown; // the cell after it
    } cases[] = {
        {ready, "1", 0x03, "1"},
        {done, "0", 0x01, "0"},
        {seen, "1", 0x05, "1"},
        {ready, "0", 0x04, "0"},
        {done, "5", 0x06, "1"}, // any other number sets the bit, as C's conversion to a bit does
    };
    for (const Case& c : cases) {
        const std::string what = cell(c.at, 0).toStdString() + " = " + c.typed;
        type(c.at, c.typed);
        EXPECT_EQ(peek(0x20), c.byte) << what;
        EXPECT_EQ(cell(c.at, CDebugVariableGrid::kValue).toStdString(), c.shown) << what;
    }
    EXPECT_EQ(cell(ready, CDebugVariableGrid::kValue), "0");
    EXPECT_EQ(cell(done, CDebugVariableGrid::kValue), "1");
    EXPECT_EQ(cell(seen, CDebugVariableGrid::kValue), "1");
    // The program reads what was written.
    runTo(kInMain);
    EXPECT_EQ(peek(0x20) & 0x07, 0x04) << "done toggled once more";
    EXPECT_EQ(cell(done, CDebugVariableGrid::kValue), "0");
}

TEST_F(VariablesWindowTest, ReturnOnAClickedValueCellOpensItsEditorAndOnlyThere)
{
    runTo(kInMain);
    CDebugVariableGrid& grid = bar.Grid();
    CSuperGridCtrl::Item* flag = item("Global Variables", "flag");
    ASSERT_NE(flag, nullptr);
    ASSERT_FALSE(cell(flag, CDebugVariableGrid::kValue).isEmpty());
    type(flag, "7");
    EXPECT_EQ(cell(flag, CDebugVariableGrid::kValue).toStdString(), "7");
    // The name cell clicked: Return opens nothing.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(flag, CDebugVariableGrid::kName).center());
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.GetEditor(), nullptr);
}

TEST_F(VariablesWindowTest, ALocalWhoseBytesCannotBeLocatedShowsNoValueAndNoAddress)
{
    runTo(kInFact);
    CSuperGridCtrl::Item* r = item("Local Variables", "r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(cell(r, CDebugVariableGrid::kValue).toStdString(), "");
    EXPECT_EQ(cell(r, CDebugVariableGrid::kAddress).toStdString(), "");
    // Nothing to type into either.
    EXPECT_FALSE(bar.Grid().IndexOf(r, CDebugVariableGrid::kValue).flags() & Qt::ItemIsEditable);
    // A global shows where it lies.
    EXPECT_TRUE(cell(item("Global Variables", "total"), CDebugVariableGrid::kAddress).startsWith("0x"));
}

} // namespace
