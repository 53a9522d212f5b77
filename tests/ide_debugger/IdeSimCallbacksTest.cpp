// The three callback objects the program hands to every simulator: messages to the Debug
// pane, symbol names from the debug map, and the simulated serial port's bytes into the
// terminal's link.
#include "ide/debugger/CIdeDebugMap.h"
#include "ide/debugger/IdeSimDebugDataPort.h"
#include "ide/debugger/IdeSimDebugMessageCallback.h"
#include "ide/debugger/IdeSimDebugSymbolLookup.h"
#include "platform/comms/CComms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ide;

namespace {

// Each message reaches the sink as exactly one line, whatever its kind number (0, 3, 1), and a
// null text still yields a line, an empty one, so three calls give three entries. The callback is
// made with new and ended with Release, as every simulator object in this file is.
TEST(IdeSimDebugMessageCallback, EveryMessageIsOneLineWhateverItsKind)
{
    std::vector<std::string> lines;
    // The lambda captures lines by reference, so the vector must outlive every Message call made
    // before Release.
    auto* callback = new IdeSimDebugMessageCallback([&](const std::string& line) { lines.push_back(line); });
    callback->Message(0, "Program loaded.");
    callback->Message(3, "Illegal instruction");
    callback->Message(1, nullptr);
    callback->Release();
    EXPECT_EQ(lines, (std::vector<std::string>{"Program loaded.", "Illegal instruction", ""}));
}

// A terminal link without a device: opened as the debugger link opens.
class FakeLink : public CComms, public IDebugTerminalLink {
public:
    // Both bases declare these members; forwarding to CComms makes the port see the link's real
    // open state and real queue.
    int IsInitialized() const override { return CComms::IsInitialized(); }
    int Enqueue(const uint8_t* data, uint32_t count) override { return CComms::Enqueue(data, count); }
    void Detach() override {}
    // Opens the link without any device: marking it installed is what later turns a closed link
    // into an open one.
    int Install() override
    {
        MarkInstalled();
        return COMMS_OK;
    }
    // Drains at most 64 queued bytes; count starts at 0, so a read that yields nothing gives "".
    std::string received()
    {
        uint8_t buffer[64];
        uint32_t count = 0;
        Read(buffer, sizeof buffer, count);
        return std::string(reinterpret_cast<char*>(buffer), count);
    }
};

class FakeSession : public IdeSimDataPortSession {
public:
    // Hands over whatever link is set at the moment, null included, so the port is exercised both
    // with and without a link.
    void WithTerminalLink(const std::function<void(IDebugTerminalLink*)>& use) override { use(link); }
    IDebugTerminalLink* link = nullptr;
};

// Bytes written while there is no session, no link or a closed link are dropped, not held back for
// later.
TEST(IdeSimDebugDataPort, BytesReachOnlyAnOpenTerminalLink)
{
    FakeLink link;
    FakeSession session;
    auto* port = new IdeSimDebugDataPort;
    const uint8_t hello[] = {'h', 'i'};

    port->WriteData(0, hello, 2); // no session yet
    port->SetSession(&session);
    port->WriteData(0, hello, 2); // no terminal link
    session.link = &link;
    port->WriteData(0, hello, 2); // a link that is not open
    // None of the three earlier writes was queued.
    EXPECT_EQ(link.received(), "");

    ASSERT_EQ(link.Install(), COMMS_OK);
    port->WriteData(5, hello, 2); // the port number does not matter
    // A zero-count write adds nothing to the queue.
    port->WriteData(0, hello, 0);
    EXPECT_EQ(link.received(), "hi");
    // The link is closed before the port is released and before the link goes out of scope.
    link.Deinstall();
    port->Release();
}

class IdeSimDebugSymbolLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map.AddSymbol(function("_main", 0x0100, 0x013F, 1));
        // A 300-character name, used to check that answers are cut to 255 characters.
        map.AddSymbol(function(std::string(300, 'f'), 0x0200, 0x020F, 1));
        map.AddSymbol(function("_crt0", 0x0000, 0x0005, 0)); // the listing's own code
    }
    // The end goes in value2 and is inclusive: with _main at 0x0100..0x013F, 0x013F counts as
    // inside and 0x0140 does not.
    static IDE_SYMBOL function(const std::string& name, uint32_t start, uint32_t end, uint8_t file)
    {
        IDE_SYMBOL symbol;
        symbol.name = name;
        symbol.type = IDE_SYMBOL_KIND_FUNCTION;
        symbol.address = start;
        symbol.value2 = end;
        symbol.fileIndex = file;
        return symbol;
    }
    CIdeDebugMap map;
};

// inside is 1 only when both addresses fall in one function, e.g. 0x0120 with 0x013F. With 0x0140
// or 0x00FF it is 0, though the name and bounds still come from the first address. Outside every
// function the name is the address in hex with at least four digits and both bounds are
// kNoAddress.
TEST_F(IdeSimDebugSymbolLookupTest, NamesBoundsAndInside)
{
    struct Case {
        uint32_t address, second;
        std::string name;
        int inside;
        uint32_t start, end;
    };
    const uint32_t none = CIdeDebugMap::kNoAddress;
    const Case cases[] = {
        {0x0100, 0x0100, "_main", 1, 0x0100, 0x013F},
        {0x0120, 0x013F, "_main", 1, 0x0100, 0x013F},
        {0x0120, 0x0140, "_main", 0, 0x0100, 0x013F},
        {0x0120, 0x00FF, "_main", 0, 0x0100, 0x013F},
        {0x0204, 0x0204, std::string(255, 'f'), 1, 0x0200, 0x020F}, // cut to 255 characters
        {0x001A, 0x001A, "0x001A", 0, none, none},                 // inside no function
        {0x12345, 0x0, "0x12345", 0, none, none},
    };
    auto* lookup = new IdeSimDebugSymbolLookup(&map);
    for (const Case& c : cases) {
        // The sentinel values show that each out-parameter is written in every case, including
        // when no function is found.
        int inside = -5;
        uint32_t start = 7, end = 7;
        // Copied into a std::string at once, since the returned text lives in a buffer the next
        // look-up overwrites.
        const std::string name = lookup->GetSymbolName(c.address, c.second, &inside, &start, &end);
        EXPECT_EQ(name, c.name) << std::hex << c.address;
        EXPECT_EQ(inside, c.inside) << std::hex << c.address << " " << c.second;
        EXPECT_EQ(start, c.start) << std::hex << c.address;
        EXPECT_EQ(end, c.end) << std::hex << c.address;
    }
    lookup->Release();
}

TEST_F(IdeSimDebugSymbolLookupTest, WithoutMapEveryAddressIsItsNumber)
{
    auto* lookup = new IdeSimDebugSymbolLookup(nullptr);
    int inside = 1;
    uint32_t start = 0, end = 0;
    EXPECT_STREQ(lookup->GetSymbolName(0x0100, 0x0100, &inside, &start, &end), "0x0100");
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(end, CIdeDebugMap::kNoAddress);
    EXPECT_FALSE(lookup->IsFunctionStart(0x0100));
    lookup->Release();
}

// Only the exact first address of a function counts. The function must also belong to a source
// file: _crt0 has file index 0, the listing, so 0x0000 is no function start.
TEST_F(IdeSimDebugSymbolLookupTest, FunctionStartsOfSourceFilesOnly)
{
    auto* lookup = new IdeSimDebugSymbolLookup(&map);
    EXPECT_TRUE(lookup->IsFunctionStart(0x0100));
    EXPECT_FALSE(lookup->IsFunctionStart(0x0101));
    EXPECT_FALSE(lookup->IsFunctionStart(0x0000)); // its symbol belongs to the listing
    EXPECT_FALSE(lookup->IsFunctionStart(CIdeDebugMap::kNoAddress));
    lookup->Release();
}

// Answers share one buffer: an answer stands until the next look-up.
TEST_F(IdeSimDebugSymbolLookupTest, AnswersShareOneBuffer)
{
    auto* first = new IdeSimDebugSymbolLookup(&map);
    auto* second = new IdeSimDebugSymbolLookup(nullptr);
    int inside = 0;
    uint32_t start = 0, end = 0;
    const char* answer = first->GetSymbolName(0x0100, 0x0100, &inside, &start, &end);
    // The second object returns the same pointer as the first, and its text replaces the first
    // answer.
    EXPECT_EQ(second->GetSymbolName(0x0042, 0x0042, &inside, &start, &end), answer);
    EXPECT_STREQ(answer, "0x0042");
    first->Release();
    second->Release();
}

} // namespace
