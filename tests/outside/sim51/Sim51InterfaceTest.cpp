// The stand-in simulator's interface around the core: loading HEX files (and refusing
// broken ones), its registers and memory spaces, and the register reports to plug-ins.
#include "tests/ide_debugger/SimTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace ide;

namespace {

using namespace simtest;

class Sim51Interface : public Sim51Fixture {
protected:
    int load(const std::string& hexText)
    {
        messages.clear();
        return sim->LoadHexFile(dir.write("program.hex", hexText).c_str());
    }
    testsupport::TempDir dir;
};

// 02 00 06 (LJMP 0x0006) at 0, and 0xA5 at 0x0006.
const char* const kGood = ":03000000020006F5\n:01000600A554\n:00000001FF\n";

TEST_F(Sim51Interface, LoadsAHexFileAndResets)
{
    sim->SetRegister("PC", 0x1234);
    ASSERT_EQ(load(kGood), 0);
    EXPECT_EQ(pc(), 0u);
    EXPECT_EQ(peek(kCode, 0), 0x02);
    EXPECT_EQ(peek(kCode, 2), 0x06);
    EXPECT_EQ(peek(kCode, 6), 0xA5);
    EXPECT_EQ(sim->GetRegister("SP"), 7u);
    EXPECT_TRUE(messages.empty());
    // CR LF lines, blank lines, lower-case digits and an extended address of 0 load the same.
    ASSERT_EQ(load(":020000040000FA\r\n\r\n:03000000020006f5\r\n:01000600a554\r\n:00000001ff\r\n"), 0);
    EXPECT_EQ(peek(kCode, 6), 0xA5);
}

TEST_F(Sim51Interface, BrokenHexFilesAreRefusedAndKeepTheProgram)
{
    struct Case {
        const char* text;
        const char* message; // what the message ends with
    };
    const Case cases[] = {
        {":03000000020006F6\n:00000001FF\n", "line 1: checksum mismatch."},
        {"03000000020006F5\n:00000001FF\n", "line 1: a record must begin with ':'."},
        {":03000000020006F5\n:0300000002G006F5\n", "line 2: not a record of hexadecimal digits."},
        {":0400000002000601\n:00000001FF\n", "line 1: the record's length does not match its byte count."},
        {":03000000020006F5\n", "the end-of-file record is missing."},
        {"", "the end-of-file record is missing."},
        {":03000600020006EF\n:00000001FF\n:garbage after the end is never read", nullptr},
        {":020000040001F9\n:0100000000FF\n:00000001FF\n", "address 0x10000 lies beyond the 64 KB code memory."},
        {":0100000900F6\n:00000001FF\n", "line 1: unknown record type."},
        {":0300000002000AF1\n:0100020007F6\n:00000001FF\n", "line 2: address 0x0002 was given before, on line 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(load(kGood), 0);
        const int result = load(c.text);
        if (!c.message) {
            EXPECT_EQ(result, 0);
            continue;
        }
        EXPECT_NE(result, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("Cannot load the program file '", 0), 0u) << messages[0];
        EXPECT_TRUE(messages[0].ends_with(c.message)) << messages[0];
        EXPECT_EQ(peek(kCode, 0), 0x02); // the loaded program stays
        EXPECT_EQ(peek(kCode, 6), 0xA5);
    }
    messages.clear();
    EXPECT_NE(sim->LoadHexFile(dir.file("missing.hex").c_str()), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cannot open the program file '" + dir.file("missing.hex") + "'.");
}

TEST_F(Sim51Interface, PathsThatAreNoFileAreRefusedAtOnceSayingWhatTheyAre)
{
    namespace fs = std::filesystem;
    const std::string device = dir.file("device.hex"), fifo = dir.file("fifo.hex"), folder = dir.file("folder.hex");
    fs::create_symlink("/dev/zero", device);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    const std::pair<std::string, const char*> cases[] = {
        {device, "it is a character device, not a file."},
        {fifo, "it is a named pipe (FIFO), not a file."},
        {folder, "it is a folder, not a file."},
    };
    for (const auto& [path, says] : cases) {
        ASSERT_EQ(load(kGood), 0);
        messages.clear();
        EXPECT_NE(sim->LoadHexFile(path.c_str()), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Cannot load the program file '" + path + "': " + says);
        EXPECT_EQ(peek(kCode, 6), 0xA5); // the loaded program stays
    }
}

TEST_F(Sim51Interface, RegistersByNameWithPswBits)
{
    std::vector<std::string> names;
    for (int i = 0; i < sim->GetRegisterCount(); ++i)
        names.push_back(sim->GetRegisterName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "PSW", "PSW->CAFRSVUP", "SP", "DPTR", "PC", "R0", "R1",
                                               "R2", "R3", "R4", "R5", "R6", "R7", "P0", "P1", "P2", "P3"}));
    EXPECT_EQ(sim->GetRegisterName(-1), nullptr);
    EXPECT_EQ(sim->GetRegisterName(sim->GetRegisterCount()), nullptr);
    EXPECT_EQ(sim->GetRegister("XYZ"), 0u);
    EXPECT_NE(sim->SetRegister("XYZ", 5), 0); // refused
    EXPECT_NE(sim->SetRegister(nullptr, 5), 0);
    EXPECT_EQ(sim->SetRegister("B", 5), 0);

    sim->SetRegister("A", 0x01);
    EXPECT_EQ(sim->GetRegister("PSW"), 0x01u); // parity follows A
    sim->SetRegister("PSW->CAFRSVUP", 0x88);   // carry, bank 1
    EXPECT_EQ(sim->GetRegister("PSW"), 0x89u);
    sim->SetRegister("R3", 0x44);
    EXPECT_EQ(peek(kData, 0x0B), 0x44);
    sim->SetRegister("DPTR", 0xBEEF);
    EXPECT_EQ(peek(kSfr, 0x82), 0xEF);
    EXPECT_EQ(peek(kSfr, 0x83), 0xBE);

    // A port register is its pins: the latch the program wrote, where the outside world
    // (a plug-in, the registers window) does not pull it low.
    EXPECT_EQ(sim->GetRegister("P1"), 0xFFu);
    EXPECT_EQ(sim->SetRegister("P1", 0x0F), 0);
    EXPECT_EQ(sim->GetRegister("P1"), 0x0Fu);
    EXPECT_EQ(peek(kSfr, 0x90), 0xFF); // the latch stays
    poke(kSfr, 0x90, {0x3C});
    EXPECT_EQ(sim->GetRegister("P1"), 0x0Cu);
}

TEST_F(Sim51Interface, AValueWiderThanItsRegisterIsMaskedToTheRegistersWidth)
{
    struct Case {
        const char* name;
        uint32_t written;
        uint32_t read;
    };
    // A visual plug-in's write arrives sign-extended from 16 bits: 0xFFFF8000 for 32768.
    for (const Case c : {Case{"B", 0x1FF, 0xFF}, Case{"R0", 0x100, 0x00}, Case{"P3", 0xFFFF8000u, 0x00},
                         Case{"P3", 0xFFFFFFFEu, 0xFE}, Case{"DPTR", 0x12345, 0x2345}, Case{"PC", 0x1ABCD, 0xABCD}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sim->SetRegister(c.name, c.written), 0);
        EXPECT_EQ(sim->GetRegister(c.name), c.read);
    }
}

TEST_F(Sim51Interface, MemorySpacesAndTheirLimits)
{
    struct Space {
        std::string name;
        uint32_t size;
    };
    std::vector<Space> spaces;
    ASSERT_EQ(sim->GetMemorySpaceCount(), 5);
    for (int i = 0; i < sim->GetMemorySpaceCount(); ++i) {
        const char* name = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(sim->GetMemorySpaceInfo(i, &name, &size), 1);
        spaces.push_back({name, size});
    }
    EXPECT_EQ(spaces[0].name, "CODE");
    EXPECT_EQ(spaces[1].name, "SFR");
    EXPECT_EQ(spaces[2].name, "DATA");
    EXPECT_EQ(spaces[3].name, "XDATA");
    EXPECT_EQ(spaces[4].name, "BIT");
    EXPECT_EQ(spaces[0].size, 0x10000u);
    EXPECT_EQ(spaces[1].size, 0x100u);
    EXPECT_EQ(spaces[2].size, 0x80u); // the 8051's internal RAM
    EXPECT_EQ(spaces[3].size, 0x10000u);
    EXPECT_EQ(spaces[4].size, 0x100u); // every bit address
    EXPECT_EQ(sim->GetMemorySpaceInfo(5, nullptr, nullptr), 0);

    // The SFR space is the direct address space: its low half is the low internal RAM.
    poke(kData, 0x30, {0x77});
    EXPECT_EQ(peek(kSfr, 0x30), 0x77);
    EXPECT_EQ(peek(kSfr, 0x81), 0x07); // SP after reset

    // A read as large as the memory window asks gives what the space holds.
    std::vector<uint8_t> buffer(0x10000);
    uint32_t count = 0;
    EXPECT_EQ(sim->ReadMemory(0, buffer.data(), 0x10000, &count, kData), 0);
    EXPECT_EQ(count, 0x80u);
    EXPECT_NE(sim->ReadMemory(0x80, buffer.data(), 1, &count, kData), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_NE(sim->ReadMemory(0, buffer.data(), 1, &count, 7), 0);

    // A write that does not fit changes nothing.
    const uint8_t bytes[] = {1, 2, 3};
    uint32_t written = kData;
    EXPECT_NE(sim->WriteMemory(0x7E, bytes, 3, &written, kData), 0);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(peek(kData, 0x7E), 0);
    EXPECT_NE(sim->WriteMemory(0xFFFF, bytes, 3, &written, kXdata), 0);
    EXPECT_NE(sim->WriteMemory(0, bytes, 3, &written, -1), 0);
    written = kXdata;
    EXPECT_EQ(sim->WriteMemory(0xFFFD, bytes, 3, &written, kXdata), 0);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(peek(kXdata, 0xFFFF), 3);
}

// The bit space reads every bit address as 0 or 1 from the byte that holds it, and a write
// changes that bit alone, as SETB and CLR do.
TEST_F(Sim51Interface, TheBitSpaceReadsAndWritesSingleBits)
{
    poke(kData, 0x20, {0x02});
    poke(kData, 0x2F, {0x80});
    poke(kSfr, 0x90, {0x00}); // P1's latch
    std::vector<uint8_t> bits(0x100, 0xEE);
    uint32_t count = 0;
    ASSERT_EQ(sim->ReadMemory(0, bits.data(), 0x100, &count, kBit), 0);
    EXPECT_EQ(count, 0x100u);
    EXPECT_EQ(std::vector<uint8_t>(bits.begin(), bits.begin() + 3), (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(bits[0x7F], 1); // bit 7 of 0x2F
    EXPECT_EQ(bits[0x81], 1); // P0.1: P0 is 0xFF after reset
    EXPECT_EQ(bits[0x91], 0); // P1.1, from P1's latch
    EXPECT_EQ(bits[0xD0 + 7], 0); // PSW.CY
    EXPECT_NE(sim->ReadMemory(0x100, bits.data(), 1, &count, kBit), 0);

    struct Write {
        uint32_t address;
        uint8_t value;
        int space;
        uint32_t byte;
        uint8_t after;
    } writes[] = {
        {0x00, 1, kData, 0x20, 0x03},
        {0x01, 0, kData, 0x20, 0x01},
        {0x02, 0x40, kData, 0x20, 0x05}, // any byte but 0 sets the bit
        {0x7F, 0, kData, 0x2F, 0x00},
        {0x94, 1, kSfr, 0x90, 0x10},     // P1.4
        {0xE0, 1, kSfr, 0xE0, 0x01},     // ACC.0: the parity follows
    };
    for (const Write& w : writes) {
        uint32_t written = kBit;
        ASSERT_EQ(sim->WriteMemory(w.address, &w.value, 1, &written, kBit), 0) << w.address;
        EXPECT_EQ(written, 1u);
        EXPECT_EQ(peek(w.space, w.byte), w.after) << w.address;
    }
    EXPECT_EQ(sim->GetRegister("PSW") & 1, 1u);
    const uint8_t two[] = {1, 1};
    uint32_t written = kBit;
    EXPECT_NE(sim->WriteMemory(0xFF, two, 2, &written, kBit), 0);
    EXPECT_EQ(peek(kSfr, 0xF8), 0);
}

TEST_F(Sim51Interface, BreakpointIdsAndSupportedFeatures)
{
    int first = 0, second = 0;
    EXPECT_EQ(sim->SetBreakpoint(0x0010, &first), 0);
    EXPECT_EQ(sim->SetBreakpoint(0x0010, &second), 0);
    EXPECT_NE(first, second);
    EXPECT_NE(sim->SetBreakpoint(0x10000, &first), 0); // beyond the code memory
    EXPECT_NE(sim->IsSupported(kSimFeatureStepOut), 0);
    EXPECT_EQ(sim->IsSupported(kSimFeatureOptions), 0);
    EXPECT_NE(sim->IsSupported(kSimFeatureVisualPlugins), 0);
}

class RecordingPlugins : public IPluginsDelegate {
public:
    void StartDebugging() override {}
    void EndDebugging() override {}
    void SetRegisters(const char* const* names, const int32_t* values, int count) override
    {
        reports.emplace_back();
        for (int i = 0; i < count; ++i)
            reports.back().emplace_back(names[i], values[i]);
    }
    bool HasPlugins() override { return listening; }
    bool listening = true;
    std::vector<std::vector<std::pair<std::string, int32_t>>> reports;
};

TEST_F(Sim51Interface, RegistersAreReportedToListeningPlugins)
{
    RecordingPlugins plugins;
    poke(kCode, 0, {0x74, 0x42, 0x00}); // MOV A,#0x42; NOP
    sim->SetPluginsDelegate(&plugins);
    ASSERT_EQ(sim->StepInstruction(), 0);
    ASSERT_EQ(plugins.reports.size(), 1u);
    ASSERT_EQ(plugins.reports[0].size(), static_cast<std::size_t>(sim->GetRegisterCount()));
    EXPECT_EQ(plugins.reports[0][0], (std::pair<std::string, int32_t>{"A", 0x42}));
    plugins.listening = false;
    ASSERT_EQ(sim->StepInstruction(), 0);
    EXPECT_EQ(plugins.reports.size(), 1u);
    sim->SetPluginsDelegate(nullptr);
    ASSERT_EQ(sim->Execute(2), 0);
}

} // namespace
