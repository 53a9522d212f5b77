// The application's download and mode switch end to end: the project's loader record, the
// loader library or program, the board emulator behind a pseudo-terminal mapped as COM5, and
// the texts that reach the Loader pane through the output entry.
#include "ide/build/BuildOutputText.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/download/DownloadProgress.h"
#include "ide/shell/core/IdeMessages.h"
#include "outside/loader/BoardEmulator.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "platform/comms/PortMapping.h"
#include "tests/common/TestSupport.h"
#include "tests/platform/SerialPortMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <pty.h>
#include <unistd.h>

using namespace ide;

namespace {

// Ports are counted from zero: index 4 reaches a loader program's command line as 5, as the
// template test below expects.
constexpr int kPort = 4; // COM5

// Each test gets a fresh pseudo-terminal whose slave device is mapped as port 4 and whose master
// end drives the board emulator. It also gets an app started in a temporary program folder with
// its loader on that port, and a current project whose output file is a small HEX file.
class CIdeAppLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin_ = testsupport::binaryDir() / "bin";
        ASSERT_TRUE(testsupport::builtInBin({"libhexloader.so", "hexload"}));
        // The registry is read again here and in TearDown, so each test sees only the hives that
        // hives_ sets up.
        platform::reloadRegistry();
        char name[128];
        // openpty writes the slave device's path into name; it is kept as device_ so the port can
        // be mapped back to it after a test maps it elsewhere.
        ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        device_ = name;
        ASSERT_TRUE(testsupport::mapSerialPort(kPort, device_));
        // The emulator holds the master end, so whatever a loader writes to COM5 reaches it, and
        // its answers come back on the port.
        board_ = std::make_unique<loader::BoardEmulator>(master_);

        app_ = std::make_unique<CIdeApp>(program_.str());
        // Options exist only after InitInstance, so it has to succeed before they are changed
        // below.
        ASSERT_TRUE(app_->InitInstance({}));
        app_->SetMainWindow(frame_.handle());
        COptions& options = *app_->GetOptions();
        options.loaderComm.port = kPort;
        // The terminal is kept off the loader's port; one test sets it to kPort to make the two
        // clash.
        options.terminal.comm.port = 0;
        options.iterpacketDelay = 0;
        // InitInstance may leave no project current, so one is made for the settings that follow.
        if (!app_->GetCurrentProject())
            app_->SetCurrentProject(std::make_unique<CProject>());
        CProject& project = *app_->GetCurrentProject();
        project.settings.projectName = "blinky";
        // This name has to match a user loader's record, which only useLoader adds; without one
        // the download reports an unknown loader.
        project.settings.loaderName = "HEX Loader";
        hex_ = dir_.file("blinky.hex");
        project.settings.outputFile = hex_;
        // Three data bytes at address 0, the first of them 0x02, then the end record: the board's
        // memory check and the three-byte message in the first test come from this file.
        testsupport::writeFile(hex_, ":0300000002003FBC\r\n:00000001FF\r\n");
    }
    void TearDown() override
    {
        // app_ is checked because SetUp may have stopped before making it; the main window is
        // detached before ExitInstance.
        if (app_) {
            app_->SetMainWindow({});
            app_->ExitInstance();
        }
        app_.reset();
        // The app goes before the emulator and the pseudo-terminal ends it reaches COM5 through,
        // and each end is closed only if openpty gave it.
        board_.reset();
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
        platform::reloadRegistry();
    }

    // Replaces the user loaders with one record named as the project's loader. An internal loader
    // takes a library path and any other type takes a command-line template; both get the run
    // command go, which the emulator reports back as RunCommand.
    void useLoader(const std::string& type, const std::string& libOrCommand)
    {
        LoaderOptions record;
        record.name = "HEX Loader";
        record.loaderType = type;
        (type == "internal" ? record.loaderLib : record.loaderCommandLine) = libOrCommand;
        record.loaderRunCmdStr = "go";
        COptions& options = *app_->GetOptions();
        options.userLoaderNames = {record.name};
        options.userLoaders = {record};
    }

    testsupport::ScopedHives hives_;
    testsupport::TempDir program_, dir_;
    std::filesystem::path bin_;
    int master_ = -1, slave_ = -1;
    std::string device_;
    std::unique_ptr<loader::BoardEmulator> board_;
    std::vector<std::string> loaderPane_;
    // Keeps only plain texts for the Loader pane and frees every other message's payload, so
    // nothing the app sends leaks. Declared before app_, it is destroyed after it.
    platform::MessageTarget frame_{[this](const platform::Message& m) {
        if (OutputOperation(m.wParam) == IDE_OUTPUT_TEXT && OutputPane(m.wParam) == IDE_PANE_LOADER)
            loaderPane_.push_back(*TakeOutputText(m.lParam));
        else
            FreeOutputPayload(m.wParam, m.lParam);
        return intptr_t(0);
    }};
    std::unique_ptr<CIdeApp> app_;
    std::string hex_;
};

TEST_F(CIdeAppLoaderTest, TheLibraryDownloadsAndItsTextsReachTheLoaderPane)
{
    useLoader("internal", (bin_ / "libhexloader.so").string());
    ASSERT_EQ(app_->GetDownloads().DownloadFile(hex_), 0);
    EXPECT_EQ(board_->CompletedDownloads(), 1);
    EXPECT_EQ(board_->Memory().at(0), 0x02);
    ASSERT_EQ(loaderPane_.size(), 3u);
    EXPECT_EQ(loaderPane_[0], "Tessaly HEX loader 1.0");
    EXPECT_EQ(loaderPane_[2], "Download complete: 3 bytes");
    EXPECT_FALSE(app_->GetDownloads().GetRunMode()); // the library said the board is in PROGRAM mode
}

// The flag starts in run mode, and each successful switch flips both the flag and the emulator's
// mode. Once the board is silent the switch fails, the flag stays, and the error text reaches the
// pane.
TEST_F(CIdeAppLoaderTest, SetModeFlipsTheFlagOnlyWhenTheBoardSwitched)
{
    useLoader("internal", (bin_ / "libhexloader.so").string());
    ASSERT_TRUE(app_->GetDownloads().GetRunMode());
    app_->GetDownloads().OnSetMode();
    EXPECT_FALSE(app_->GetDownloads().GetRunMode());
    EXPECT_EQ(board_->Mode(), 'P');
    app_->GetDownloads().OnSetMode();
    EXPECT_TRUE(app_->GetDownloads().GetRunMode());
    EXPECT_EQ(board_->Mode(), 'R');
    EXPECT_EQ(board_->RunCommand(), "go");

    platform::MessageBoxAnswerer boxes;
    board_->SetSilent(true);
    app_->GetDownloads().OnSetMode();
    EXPECT_TRUE(app_->GetDownloads().GetRunMode());
    ASSERT_FALSE(loaderPane_.empty());
    EXPECT_EQ(loaderPane_.back(), "Error putting board into PROGRAM mode.");
}

TEST_F(CIdeAppLoaderTest, TheLoaderProgramGetsThePortAsACOMNumber)
{
    // {PORT} becomes the port index plus one, {BAUD} the baud rate (19200 here) and {OUTFILE} the
    // file's path; the first pane text is the command line as run.
    useLoader("external", "\"" + (bin_ / "hexload").string() + "\" {PORT} {BAUD} \"{OUTFILE}\"");
    ASSERT_EQ(app_->GetDownloads().DownloadFile(hex_), 0);
    EXPECT_EQ(board_->CompletedDownloads(), 1);
    ASSERT_FALSE(loaderPane_.empty());
    EXPECT_EQ(loaderPane_[0], "\"" + (bin_ / "hexload").string() + "\" 5 19200 \"" + hex_ + "\"");

    // A blank and quotes in the program file's path: the template's quotes hold it whole.
    const std::string odd = dir_.write("my \"board\" files/blinky.hex", testsupport::readFile(hex_));
    app_->GetCurrentProject()->settings.outputFile = odd;
    ASSERT_EQ(app_->GetDownloads().DownloadFile(odd), 0);
    EXPECT_EQ(board_->CompletedDownloads(), 2);
}

TEST_F(CIdeAppLoaderTest, AFailingLoaderProgramIsReported)
{
    platform::MessageBoxAnswerer boxes;
    useLoader("external", "\"" + (bin_ / "hexload").string() + "\" {PORT} {BAUD} \"{OUTFILE}\"");
    board_->SetSilent(true);
    // With the board silent the loader program exits with 1, the download gives 2112, and the pane
    // ends with the exit code and then the general error.
    EXPECT_EQ(app_->GetDownloads().DownloadFile(hex_), 2112);
    ASSERT_GE(loaderPane_.size(), 3u);
    EXPECT_EQ(loaderPane_[loaderPane_.size() - 2], "Error in external loader execution: exit code=1");
    EXPECT_EQ(loaderPane_.back(), "Error executing 'HEX Loader' loader or external loader returned error.");
}

TEST_F(CIdeAppLoaderTest, ALoaderProgramThatFloodsItsOutputLeavesThePaneItsStartAndItsEnd)
{
    platform::MessageBoxAnswerer boxes;
    // seq prints 30000 rows, far more than the pane keeps. It never talks to the board, so the
    // download's result is not checked.
    useLoader("external", "seq 0 29999");
    app_->GetDownloads().DownloadFile(hex_);
    ASSERT_GE(loaderPane_.size(), 2u);
    const std::string& output = loaderPane_[1];
    // The pane keeps rows 0 to kKeptFirstRows-1 and 30000-kKeptLastRows to 29999, with one line
    // between them giving how many rows were left out: 30000 minus the kept ones.
    const std::string leftOut = LeftOutRowsText(30000 - kKeptFirstRows - kKeptLastRows);
    EXPECT_EQ(output.rfind("0\n1\n", 0), 0u) << output.substr(0, 100);
    EXPECT_TRUE(output.ends_with("\n29999\n")) << output.substr(output.size() - std::min<size_t>(output.size(), 100));
    EXPECT_NE(output.find("\n" + std::to_string(kKeptFirstRows - 1) + "\n" + leftOut + "\n" +
                          std::to_string(30000 - kKeptLastRows) + "\n"),
              std::string::npos);
    // Each kept row ends in a newline and so does the line between, hence the kept rows plus one.
    EXPECT_EQ(size_t(std::count(output.begin(), output.end(), '\n')), kKeptFirstRows + kKeptLastRows + 1);
}

// A port as the hive can hold it reaches the loader program's command line as its COM number
// without wrapping into a negative one, and the program refuses a number that names no port
// before it opens one: nothing reaches the board.
TEST_F(CIdeAppLoaderTest, TheLoaderProgramGetsEveryPortUnwrappedAndRefusesOnesOutOfRange)
{
    platform::MessageBoxAnswerer boxes;
    const std::string program = (bin_ / "hexload").string();
    useLoader("external", "\"" + program + "\" {PORT} {BAUD} \"{OUTFILE}\"");
    // INT32_MAX gives 2147483648, one more than the largest int32, so the number is formed without
    // wrapping; -1 gives 0. hexload refuses both before it opens any port, so each download gives
    // 2112.
    const struct {
        int32_t port;
        const char* com;
    } cases[] = {
        {INT32_MAX, "2147483648"}, // dword:7fffffff
        {-1, "0"},                 // no port chosen
    };
    for (const auto& c : cases) {
        loaderPane_.clear();
        app_->GetOptions()->loaderComm.port = c.port;
        EXPECT_EQ(app_->GetDownloads().DownloadFile(hex_), 2112) << c.com;
        ASSERT_GE(loaderPane_.size(), 2u) << c.com;
        EXPECT_EQ(loaderPane_[0], "\"" + program + "\" " + c.com + " 19200 \"" + hex_ + "\"");
        EXPECT_TRUE(loaderPane_[1].starts_with("hexload: bad port or baud rate")) << loaderPane_[1];
    }
    // The board's mode is still '?' and it holds no download, so neither case reached it.
    EXPECT_EQ(board_->Mode(), '?');
    EXPECT_EQ(board_->CompletedDownloads(), 0);
}

// Without useLoader no user loader carries the project's loader name: 2100 is returned, one pane
// text appears, and nothing is sent.
TEST_F(CIdeAppLoaderTest, AnUnknownLoaderIsReportedAndNothingIsSent)
{
    EXPECT_EQ(app_->GetDownloads().DownloadFile(hex_), 2100);
    EXPECT_EQ(loaderPane_, std::vector<std::string>{"Unknown loader."});
    EXPECT_EQ(board_->CompletedDownloads(), 0);
}

TEST_F(CIdeAppLoaderTest, AfterABuildTheBoardIsLoadedAndStartedThoughItsPortWasOpen)
{
    useLoader("internal", (bin_ / "libhexloader.so").string());
    CProject& project = *app_->GetCurrentProject();
    project.settings.downloadEnabled = "yes";
    project.settings.runModeEnabled = "yes";
    // The board port holds the loader's device: the download must have it released.
    ASSERT_EQ(app_->GetDownloads().OpenBoardPort(), 0);
    // With both download and run enabled, the board is loaded and put in run mode, and the board
    // port is open again afterwards.
    EXPECT_EQ(app_->GetDownloads().DownloadAfterBuild(hex_), 0);
    EXPECT_EQ(board_->CompletedDownloads(), 1);
    EXPECT_EQ(board_->Mode(), 'R');
    EXPECT_TRUE(app_->GetDownloads().GetRunMode());
    EXPECT_TRUE(app_->GetDownloads().GetBoardPort()->IsInitialized());
}

// Each way a download or switch does not happen is reported as what happened, and nothing
// that follows runs as though it had.
TEST_F(CIdeAppLoaderTest, WhatDidNotHappenIsNotReportedAsDone)
{
    useLoader("internal", (bin_ / "libhexloader.so").string());
    CProject& project = *app_->GetCurrentProject();
    project.settings.downloadEnabled = "yes";
    project.settings.runModeEnabled = "yes";
    // Answers the first two message boxes No; the last part expects exactly two boxes to be shown.
    platform::MessageBoxAnswerer boxes({platform::IDNO, platform::IDNO});

    // The loader's port is the terminal's (both COM5): the board is loaded, not started.
    app_->GetOptions()->terminal.comm.port = kPort;
    // 2121 is returned: the download took place, but the run switch could not open the terminal's
    // port.
    EXPECT_EQ(app_->GetDownloads().DownloadAfterBuild(hex_), 2121);
    EXPECT_EQ(board_->CompletedDownloads(), 1);
    EXPECT_NE(board_->Mode(), 'R');
    EXPECT_FALSE(app_->GetDownloads().GetRunMode());
    ASSERT_FALSE(loaderPane_.empty());
    EXPECT_EQ(loaderPane_.back(),
              "Error putting board into RUN mode. The terminal's port cannot be opened.");
    loaderPane_.clear();
    app_->GetDownloads().OnSetMode();
    EXPECT_FALSE(app_->GetDownloads().GetRunMode()) << "a switch that was not made leaves the flag";
    EXPECT_EQ(loaderPane_.back(), "Error putting board into RUN mode. The terminal's port cannot be opened.");
    app_->GetOptions()->terminal.comm.port = 0;

    // The board's own port maps to a device that is not there: the switch says which and why.
    const std::string unplugged = dir_.file("unplugged");
    // Maps the port to a path that does not exist, so the message names the port, the device and
    // the system's error text. The real device is mapped back afterwards.
    ASSERT_TRUE(testsupport::mapSerialPort(kPort, unplugged));
    app_->GetDownloads().OnSetMode();
    EXPECT_FALSE(app_->GetDownloads().GetRunMode());
    EXPECT_EQ(loaderPane_.back(),
              "Error putting board into RUN mode. Cannot open COM5 (" + unplugged + "): No such file or directory.");
    ASSERT_TRUE(testsupport::mapSerialPort(kPort, device_));

    // No program file and "Do you want to build the project?" answered No: nothing is
    // downloaded and the board is not switched, after a build or by the Download command.
    const char modeBefore = board_->Mode();
    std::filesystem::remove(hex_);
    loaderPane_.clear();
    // With the file removed and the build question answered No, 2105 is returned and only the open
    // error appears; OnDownload then adds a second text carrying that code.
    EXPECT_EQ(app_->GetDownloads().DownloadAfterBuild(hex_), 2105);
    EXPECT_EQ(loaderPane_, std::vector<std::string>{"Error opening '" + hex_ + "'."});
    loaderPane_.clear();
    app_->GetDownloads().OnDownload();
    EXPECT_EQ(loaderPane_, (std::vector<std::string>{"Error opening '" + hex_ + "'.",
                                                     "Error downloading " + hex_ + " to target board, ec=2105"}));
    EXPECT_EQ(board_->CompletedDownloads(), 1);
    EXPECT_EQ(board_->Mode(), modeBefore);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Error opening '" + hex_ + "' for download, file may not exist!\nDo you want to build the project?");
}

// Download is enabled and labelled with the output file's name; set mode is enabled only for an
// internal loader whose name the project selects.
TEST_F(CIdeAppLoaderTest, DownloadAndSetModeAreEnabledAsTheProjectAllows)
{
    useLoader("internal", (bin_ / "libhexloader.so").string());
    CProject& project = *app_->GetCurrentProject();
    const std::string target = std::filesystem::path(hex_).filename().string();
    EXPECT_EQ(app_->GetDownloads().OnUpdateDownload(), (CommandUpdate{"Do&wnload " + target, true}));
    EXPECT_TRUE(app_->GetDownloads().OnUpdateSetMode());

    useLoader("external", "hexload");
    EXPECT_FALSE(app_->GetDownloads().OnUpdateSetMode()) << "a loader program cannot switch the board";
    useLoader("internal", (bin_ / "libhexloader.so").string());
    project.settings.loaderName = "No Such Loader";
    EXPECT_FALSE(app_->GetDownloads().OnUpdateSetMode());
    project.settings.loaderName = "";
    EXPECT_FALSE(app_->GetDownloads().OnUpdateSetMode());

    project.settings.loaderName = "HEX Loader";
    // With no output file, extension or project name, and no document open, there is no target:
    // the label falls back and both commands are disabled.
    project.settings.outputFile.clear();
    project.settings.outputExtension.clear();
    project.settings.projectName.clear(); // unnamed, no active document: no target
    EXPECT_EQ(app_->GetDownloads().OnUpdateDownload(), (CommandUpdate{"Do&wnload...", false}));
    EXPECT_FALSE(app_->GetDownloads().OnUpdateSetMode());
}

// A cancel is answered once. After Cancel the next call returns 1 and marks the record, and later
// calls return 0 again; each call with a record puts its text in the Loader pane.
TEST_F(CIdeAppLoaderTest, CancelIsAnsweredOnceByTheNextCallback)
{
    CDownloadProgress& progress = CDownloadProgress::Current();
    progress.Start();
    DownloadProgressRecord record;
    record.text = "step";
    EXPECT_EQ(DownloadProgressCallback(0, &record), 0);
    EXPECT_EQ(record.result, 10);
    progress.Cancel();
    EXPECT_EQ(DownloadProgressCallback(40, &record), 1);
    EXPECT_EQ(record.cancel, 1);
    EXPECT_EQ(record.result, 40);
    EXPECT_EQ(DownloadProgressCallback(-1, nullptr), 0);
    EXPECT_EQ(loaderPane_, (std::vector<std::string>{"step", "step"}));
}

} // namespace
