// The loader object over real loader libraries and the loader program, downloading to a
// board emulator on the far side of a pseudo-terminal that the user hive maps as COM5.
#include "ide/shell/download/CIdeLoader.h"
#include "ide/shell/download/LoaderErrorText.h"
#include "outside/loader/BoardEmulator.h"
#include "platform/Registry.h"
#include "platform/comms/CComms.h"
#include "platform/comms/PortMapping.h"
#include "tests/common/TestSupport.h"
#include "tests/outside/RunProgram.h"
#include "tests/platform/SerialPortMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using namespace ide;

namespace {

// Ports are counted from 0 here, so kPort 4 is COM5; the port test turns a port into its COM
// number by adding one.
constexpr int kPort = 4; // COM5

// Builds one Intel HEX record line in upper-case hex ending in CR LF. It holds the byte count, the
// address's low 16 bits (high byte first), the type, the data, and a checksum that makes all bytes
// sum to zero modulo 256. The count is cast to one byte, so data must stay under 256 bytes. For
// example, hexRecord(0, 1, {}) sums to 1, gets checksum 0xFF and yields :00000001FF.
std::string hexRecord(uint32_t address, uint8_t type, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes{uint8_t(data.size()), uint8_t(address >> 8), uint8_t(address), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = uint8_t(sum + b);
    // Negates the sum in eight bits: a sum of 0x01 gives 0xFF, and a sum of 0 gives 0.
    bytes.push_back(uint8_t(-sum));
    static const char* digits = "0123456789ABCDEF";
    std::string line = ":";
    for (uint8_t b : bytes) {
        line += digits[b >> 4];
        line += digits[b & 15];
    }
    return line + "\r\n";
}

// libraryPath("hexloader") gives <binary dir>/bin/libhexloader.so, the library SetUp requires to
// be built.
std::string libraryPath(const std::string& name)
{
    return (testsupport::binaryDir() / "bin" / ("lib" + name + ".so")).string();
}

// Texts and board-mode news the loader reports through the progress callback.
struct Reported {
    std::vector<std::string> texts;
    std::vector<int> positions;
    int mode = 0;
    // Set by the cancelled case: the callback then returns 1 from the first position of 50 or
    // more, and that download must end with 2143.
    bool cancelAt50 = false;
};
// The callback is a plain function with no user pointer, so it reaches the fixture's record
// through this global. SetUp sets it before any download and TearDown clears it.
Reported* reported = nullptr;

int recordingCallback(int position, DownloadProgressRecord* record)
{
    if (record && record->text)
        reported->texts.emplace_back(record->text);
    if (record && record->mode)
        reported->mode = int(record->mode);
    // Negative positions are not recorded as progress.
    if (position >= 0)
        reported->positions.push_back(position);
    return reported->cancelAt50 && position >= 50 ? 1 : 0;
}

class CIdeLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::builtInBin({"libhexloader.so"}));
        platform::reloadRegistry();
        char name[128];
        // The slave side's device name becomes what COM5 maps to. The loader opens the
        // pseudo-terminal as its serial port while the emulator answers on the master.
        ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        ASSERT_TRUE(testsupport::mapSerialPort(kPort, name));
        board_ = std::make_unique<loader::BoardEmulator>(master_);
        reported = &reported_;
        // 70 bytes at 0x0000 (two packets) and 3 at 0x0100.
        for (int i = 0; i < 70; ++i)
            image_.push_back(uint8_t(i * 7));
        hex_ = dir_.file("blinky.hex");
        // Three data records and an end record: 32 bytes at 0, the other 38 at 32 and three at
        // 0x100, 73 bytes in all. That is the count the completion text reports. The values are i
        // * 7 kept to eight bits, so they wrap past i = 36; i = 37 stores 3.
        testsupport::writeFile(hex_, hexRecord(0, 0, std::vector<uint8_t>(image_.begin(), image_.begin() + 32)) +
                                         hexRecord(32, 0, std::vector<uint8_t>(image_.begin() + 32, image_.end())) +
                                         hexRecord(0x100, 0, {0xAA, 0xBB, 0xCC}) + hexRecord(0, 1, {}));
    }
    void TearDown() override
    {
        // The emulator is destroyed first, so it is gone before its master descriptor is closed.
        board_.reset();
        reported = nullptr;
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
        platform::reloadRegistry();
    }

    // Defaults to the hexloader library with no prefix, the Internal type, the fixture's port, and
    // a run command the board emulator records.
    LoaderOptions internalRecord(const std::string& library = "hexloader", const std::string& prefix = "") const
    {
        LoaderOptions record;
        record.name = "HEX Loader";
        record.loaderLib = libraryPath(library);
        record.loaderPrefix = prefix;
        record.loaderType = "Internal";
        record.comm.port = kPort;
        record.loaderRunCmdStr = "go 0000";
        return record;
    }

    testsupport::ScopedHives hives_;
    testsupport::TempDir dir_;
    int master_ = -1, slave_ = -1;
    std::unique_ptr<loader::BoardEmulator> board_;
    Reported reported_;
    std::vector<uint8_t> image_;
    std::string hex_;
};

TEST_F(CIdeLoaderTest, ALibraryDownloadsTheHexFileToTheBoard)
{
    CIdeLoader loader(internalRecord());
    ASSERT_TRUE(loader.IsSetUp());
    ASSERT_TRUE(loader.IsLibraryLoaded());
    EXPECT_EQ(loader.Init(), 0);
    ASSERT_EQ(loader.Download(hex_, recordingCallback), 0);

    // The board must hold exactly these 73 addresses; the map comparison fails on any byte written
    // elsewhere.
    std::map<uint32_t, uint8_t> expected;
    for (size_t i = 0; i < image_.size(); ++i)
        expected[uint32_t(i)] = image_[i];
    expected[0x100] = 0xAA;
    expected[0x101] = 0xBB;
    expected[0x102] = 0xCC;
    EXPECT_EQ(board_->Memory(), expected);
    EXPECT_EQ(board_->CompletedDownloads(), 1);
    EXPECT_EQ(board_->Mode(), 'P');
    EXPECT_EQ(reported_.mode, -1); // the board stays in PROGRAM mode
    ASSERT_FALSE(reported_.positions.empty());
    EXPECT_EQ(reported_.positions.back(), 100);
    ASSERT_EQ(reported_.texts.size(), 2u);
    EXPECT_EQ(reported_.texts.back(), "Download complete: 73 bytes");
}

TEST_F(CIdeLoaderTest, TheModeSwitchGoesOverTheGivenPortWithTheRunCommand)
{
    // The mode switch goes over a port the caller opened, here through CComms on the same COM5
    // mapping.
    CComms port;
    comm_settings link;
    link.port = kPort;
    ASSERT_EQ(port.SetCommPort(&link), 0);
    CIdeLoader loader(internalRecord());
    EXPECT_EQ(loader.SetMode(LOADER_MODE_RUN, port.GetHandle()), 0);
    EXPECT_EQ(board_->Mode(), 'R');
    EXPECT_EQ(board_->RunCommand(), "go 0000");
    EXPECT_EQ(loader.SetMode(LOADER_MODE_PROGRAM, port.GetHandle()), 0);
    EXPECT_EQ(board_->Mode(), 'P');
    // With the board silent, the same switch fails with 2121 instead of 0.
    board_->SetSilent(true);
    EXPECT_EQ(loader.SetMode(LOADER_MODE_RUN, port.GetHandle()), 2121);
}

TEST_F(CIdeLoaderTest, APrefixedDownloadAloneIsEnough)
{
    CIdeLoader loader(internalRecord("hexloader_hx", "HX"));
    ASSERT_TRUE(loader.IsLibraryLoaded());
    EXPECT_EQ(loader.Init(), 0); // no Init: success
    EXPECT_EQ(loader.Download(hex_, recordingCallback), 0);
    EXPECT_EQ(board_->CompletedDownloads(), 1);
    // SetMode answers 2102 here, the code the last test words as not supported by the loader.
    EXPECT_EQ(loader.SetMode(LOADER_MODE_RUN, slave_), 2102);
    EXPECT_EQ(loader.Release(), 0);
}

TEST_F(CIdeLoaderTest, WithoutTheLibraryEveryOperationIsUnsupported)
{
    // The record is still taken (IsSetUp) though no library loads; only the operations that need
    // the library answer 2102.
    CIdeLoader loader(internalRecord("no_such_loader"));
    EXPECT_TRUE(loader.IsSetUp());
    EXPECT_FALSE(loader.IsLibraryLoaded());
    EXPECT_EQ(loader.Init(), 0);
    EXPECT_EQ(loader.Download(hex_, recordingCallback), 2102);
    EXPECT_EQ(loader.SetMode(LOADER_MODE_RUN, slave_), 2102);
}

TEST_F(CIdeLoaderTest, OnlyInternalAndExternalLoadersCanBeMade)
{
    // The type is matched without regard to case: internal and EXTERNAL are made, while serial and
    // the empty type give 2111 and leave the pointer null.
    for (const char* type : {"internal", "EXTERNAL", "serial", ""}) {
        LoaderOptions record = internalRecord();
        record.loaderType = type;
        CIdeLoader* loader = nullptr;
        const bool known = std::string(type) == "internal" || std::string(type) == "EXTERNAL";
        EXPECT_EQ(CIdeLoader::Create(record, loader), known ? 0 : 2111) << type;
        EXPECT_EQ(loader != nullptr, known) << type;
        // Deleting the null pointer left by a refused type does nothing.
        delete loader;
    }
}

// When says is null, only the returned code is checked.
struct FailureCase {
    const char* name;
    int expected;
    const char* says = nullptr; // a text reported, when the file is at fault: nothing is sent then
};

class CIdeLoaderFailureTest : public CIdeLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CIdeLoaderFailureTest, ADownloadThatCannotCompleteSaysWhy)
{
    const std::string name = GetParam().name;
    std::string path = hex_;
    // The case name picks what is spoiled before the download; anything it does not touch stays as
    // the fixture made it. The folder case assigns path inside the call, so the directory is made
    // at folder.hex and the download is given that path.
    if (name == "missing file")
        path = dir_.file("none.hex");
    else if (name == "bad checksum")
        testsupport::writeFile(path, ":0300000002003FBA\r\n:00000001FF\r\n");
    else if (name == "no end record")
        testsupport::writeFile(path, hexRecord(0, 0, {1, 2, 3}));
    else if (name == "address beyond the packets") // an ARM part's flash
        testsupport::writeFile(path, hexRecord(0, 0, {1}) + hexRecord(0, 4, {0x08, 0x00}) + hexRecord(0, 0, {2})
                                         + hexRecord(0, 1, {}));
    else if (name == "folder")
        std::filesystem::create_directory(path = dir_.file("folder.hex"));
    else if (name == "silent board")
        board_->SetSilent(true);
    else if (name == "packet refused")
        board_->RefuseAfter(1);
    else if (name == "cancelled")
        reported_.cancelAt50 = true;
    CIdeLoader loader(internalRecord());
    EXPECT_EQ(loader.Download(path, recordingCallback), GetParam().expected);
    if (GetParam().says == nullptr)
        return;
    EXPECT_NE(std::find(reported_.texts.begin(), reported_.texts.end(), path + ": " + GetParam().says),
              reported_.texts.end())
        << ::testing::PrintToString(reported_.texts);
    // For file faults the board must never have been switched or sent a packet, so the file is
    // judged before the port is used.
    EXPECT_EQ(board_->Mode(), '?');
    EXPECT_EQ(board_->Packets(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CIdeLoaderFailureTest,
                         ::testing::Values(FailureCase{"missing file", 2105, "cannot open it: No such file or directory"},
                                           FailureCase{"bad checksum", 2104, "line 1: checksum mismatch"},
                                           FailureCase{"no end record", 2104, "the end-of-file record is missing"},
                                           FailureCase{"address beyond the packets", 2104,
                                                       "line 3: address 0x8000000 lies beyond the 24-bit addresses of "
                                                       "the loader's packets"},
                                           FailureCase{"folder", 2105, "it is a folder, not a file"},
                                           FailureCase{"silent board", 2120},
                                           FailureCase{"packet refused", 2143}, FailureCase{"cancelled", 2143}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces of the case names become underscores.
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// A port that cannot be opened, or a speed it cannot take: the loader library and the loader
// program both say first which COM port, the device it maps to and why, and send nothing.
struct PortCase {
    const char* name;
    int port; // 0-based
    int baud;
    const char* maps; // the port's mapping: "board" (the fixture's), "missing" (a path that is not there) or none
    const char* says; // {device} stands for the device the port maps to
};

class CIdeLoaderPortTest : public CIdeLoaderTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(CIdeLoaderPortTest, TheCauseIsSaidBeforeAnythingIsSent)
{
    ASSERT_TRUE(testsupport::builtInBin({"hexload"}));
    const PortCase& c = GetParam();
    // Only missing adds a mapping here. The board case relies on SetUp's mapping of kPort, and
    // nothing maps the unmapped case's port 40.
    const std::string maps = c.maps ? c.maps : "";
    if (maps == "missing") {
        ASSERT_TRUE(testsupport::mapSerialPort(c.port, dir_.file("unplugged")));
    }
    std::string says = c.says;
    // The placeholder is filled with what platform::commPortDevice gives for the port. The
    // unmapped case's text has none and is compared as written.
    if (const std::size_t at = says.find("{device}"); at != std::string::npos)
        says.replace(at, 8, platform::commPortDevice(c.port));

    LoaderOptions record = internalRecord();
    record.comm.port = c.port;
    record.comm.baud = c.baud;
    CIdeLoader loader(record);
    // Every port fault gives 2160 from the library, with exactly one reported text.
    EXPECT_EQ(loader.Download(hex_, recordingCallback), 2160);
    EXPECT_EQ(reported_.texts, std::vector<std::string>{says});

    const std::string program = (testsupport::binaryDir() / "bin" / "hexload").string();
    // The program takes the 1-based COM number, so port 5 is passed as 6 and kPort as 5.
    const outsidetest::RunResult run = outsidetest::RunProgram(
        outsidetest::Quoted(program) + " " + std::to_string(c.port + 1) + " " + std::to_string(c.baud) + " " +
            outsidetest::Quoted(hex_),
        dir_.str());
    ASSERT_TRUE(run.started) << run.output;
    EXPECT_EQ(run.exitCode, 1);
    // The program's first line must be the library's text, and no download may begin.
    EXPECT_TRUE(run.output.starts_with(says + "\n")) << run.output;
    EXPECT_EQ(run.output.find("Downloading"), std::string::npos) << run.output;

    // Neither the library nor the program switched the board or sent it a packet.
    EXPECT_EQ(board_->Mode(), '?');
    EXPECT_EQ(board_->Packets(), 0);
}

// Port 40 has no mapping and port 5 maps to a path that is missing. The speed 12345 is refused on
// the board's own working port.
INSTANTIATE_TEST_SUITE_P(
    Cases, CIdeLoaderPortTest,
    ::testing::Values(PortCase{"unmapped COM number", 40, 19200, nullptr, "Cannot open COM41: it maps to no device"},
                      PortCase{"device not there", 5, 19200, "missing",
                               "Cannot open COM6 ({device}): No such file or directory"},
                      PortCase{"speed without a constant", kPort, 12345, "board",
                               "Cannot open COM5 ({device}): 12345 baud is not a speed a serial port can take"}),
    testsupport::CaseName());

// GetLoaderErrorText words a code with the file name. For 2111 and 2112 it uses the record's name
// when a loader is given, and generic words without one. A code with no text of its own, 2107
// here, gets a generic text that repeats the code.
TEST(LoaderErrorText, CodesNameTheFileOrTheLoader)
{
    LoaderOptions record;
    record.name = "Vantor/Orrin Loader";
    record.loaderType = "external";
    CIdeLoader loader(record);
    const struct {
        int code;
        const CIdeLoader* loader;
        const char* text;
    } cases[] = {
        {1022, nullptr, "Timeout error"},
        {2102, nullptr, "Operation not supported by the loader."},
        {2104, nullptr, "Invalid output file: 'a.hex'."},
        {2111, &loader, "Error loading 'Vantor/Orrin Loader' loader."},
        {2111, nullptr, "Error loading the loader."},
        {2112, &loader, "Error executing 'Vantor/Orrin Loader' loader or external loader returned error."},
        {2112, nullptr, "Error executing external loader or external loader returned error."},
        {2143, nullptr, "Error downloading 'a.hex'."},
        {2184, nullptr, "Bad parameter in loader function"},
        {2107, nullptr, "Unknown error loading 'a.hex' to the board. Error code: 2107."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLoaderErrorText(c.code, "a.hex", c.loader), c.text) << c.code;
}

} // namespace
