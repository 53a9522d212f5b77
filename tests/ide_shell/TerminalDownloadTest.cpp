// A download on the real frame while the terminal is connected to the loader's own port: the
// terminal lets go of the device, the kit's loader library takes it and talks to the board
// emulator, the progress dialog follows the loader to 100, and the terminal connects again.
// Cancel in the progress dialog stops the download with the loader's text.
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/output/COutputListView.h"
#include "ide/shell/download/CProgressDlg.h"
#include "ide/shell/terminal/CTermEdit.h"
#include "ide/shell/terminal/CTerminalBar.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "outside/loader/BoardEmulator.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/TerminalTestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>

using namespace ide;

namespace {

// An Intel HEX file of count records of 16 bytes each.
std::string hexFile(int count)
{
    // Each record is ":10", a four-digit address and type 00, then 16 data bytes and a checksum.
    // Example: with count 400 the addresses run from 0x0000 to 0x18F0, 6400 bytes in all, which is
    // what the emulator's memory is checked against.
    std::string out;
    for (int r = 0; r < count; ++r) {
        const int address = r * 16;
        // The checksum covers the byte count (16) and both address bytes; type 00 adds nothing.
        // Example: record 1 has address 0x0010, so the sum starts at 16 + 0 + 16 = 32.
        int sum = 16 + (address >> 8) + (address & 0xFF);
        char line[64];
        std::snprintf(line, sizeof line, ":10%04X00", address);
        out += line;
        for (int i = 0; i < 16; ++i) {
            // Each record's bytes start at its own index, so records differ and a misplaced one
            // would show in the emulator's memory.
            const int byte = (r + i) & 0xFF;
            sum += byte;
            std::snprintf(line, sizeof line, "%02X", byte);
            out += line;
        }
        // The two's complement of the sum's low byte makes all bytes of the record add up to zero
        // mod 256. Example: for a sum of 0x1A5 this writes 0x5B, and 0xA5 + 0x5B = 0x100.
        std::snprintf(line, sizeof line, "%02X\r\n", (-sum) & 0xFF);
        out += line;
    }
    // The end-of-file record closes the file after the data records.
    return out + ":00000001FF\r\n";
}

// What the progress dialog showed while the download ran, sampled from the event loop that
// the loader's progress calls keep going.
struct ProgressWatch {
    // Starts below 0, so even a dialog seen only at 0 raises it.
    int highest = -1;
    QString lastText;
    // This is an OR over every sample: one sighting of a connected terminal during the download is
    // enough to fail the check.
    bool terminalConnectedMeanwhile = false;
    bool paneDisagreed = false; // the status bar's connection pane said otherwise than the link
    // When set, the watch rejects the dialog once, after the position passes 10.
    bool cancelOnce = false;
    QTimer timer;
};

// The board's pseudo-terminal and its emulator stand on the master side of port 4. The terminal
// and the loader are both set to that port, so a download only succeeds if the terminal lets go of
// the device first. The project's loader name matches the one user loader record, which points at
// the built libhexloader.so.
class TerminalDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qt_ = &testsupport::qtApp();
        bin_ = testsupport::binaryDir() / "bin";
        ASSERT_TRUE(testsupport::builtInBin({"libhexloader.so"}));
        platform::reloadRegistry();
        // The board comes first because the emulator is built on its master side.
        board_ = std::make_unique<testsupport::PtyBoard>(kPort);
        emulator_ = std::make_unique<loader::BoardEmulator>(board_->Master());
        app_ = std::make_unique<CIdeApp>(bin_.string());
        ASSERT_TRUE(app_->InitInstance({}));
        COptions& options = *app_->GetOptions();
        // The loader and the terminal share one port. That is the conflict the tests are about.
        options.loaderComm.port = kPort;
        options.terminal.comm.port = kPort;
        options.iterpacketDelay = 0;
        LoaderOptions record;
        record.name = "HEX Loader";
        record.loaderType = "internal";
        record.loaderLib = (bin_ / "libhexloader.so").string();
        options.userLoaderNames = {record.name};
        options.userLoaders = {record};

        auto project = std::make_unique<CProject>();
        project->settings.projectName = "blinky";
        project->settings.loaderName = "HEX Loader";
        // 400 records of 16 bytes give the 6400 bytes checked in the emulator's memory after a
        // full download.
        hex_ = dir_.write("blinky.hex", hexFile(400));
        project->settings.outputFile = hex_;
        app_->SetCurrentProject(std::move(project));

        window_ = std::make_unique<IdeMainWindow>(*app_);
        ASSERT_TRUE(window_->Create());
        bar_ = window_->Frame().Terminal();
        ASSERT_NE(bar_, nullptr);
        window_->Frame().Router().execute(cmd::BAR_TERMINAL); // View > Terminal: shown
        // The terminal is already connected before any download starts, so each test starts from
        // the state in which the terminal must give the port up.
        window_->Frame().Router().execute(cmd::TERMINAL_CONNECT);
        ASSERT_TRUE(bar_->IsConnected());
        ASSERT_TRUE(app_->IsTerminalShown());
    }
    void TearDown() override
    {
        // Teardown runs in reverse order of setup: the window closes before the app exits, and the
        // emulator goes before the board whose master it uses.
        window_.reset();
        if (app_)
            app_->ExitInstance();
        app_.reset();
        emulator_.reset();
        board_.reset();
        platform::reloadRegistry();
    }

    void watch(ProgressWatch& w)
    {
        // An interval of 0 fires whenever the event loop is idle. The loader's progress calls keep
        // that loop running while the download blocks the test.
        w.timer.setInterval(0);
        QObject::connect(&w.timer, &QTimer::timeout, [this, &w] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // Only a visible progress dialog is sampled, so ticks before or after the dialog
                // change nothing.
                auto* dialog = qobject_cast<CProgressDlg*>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                w.highest = std::max(w.highest, dialog->GetPos());
                // The label named "1004" holds the text that is expected to read "100%" at the
                // end.
                w.lastText = dialog->findChild<QLabel*>(QStringLiteral("1004"))->text();
                w.terminalConnectedMeanwhile = w.terminalConnectedMeanwhile || bar_->IsConnected();
                w.paneDisagreed = w.paneDisagreed || !paneAgrees();
                // Cancelling past 10 lets some packets go first, and clearing the flag keeps
                // reject from being sent again on later ticks.
                if (w.cancelOnce && dialog->GetPos() > 10) {
                    w.cancelOnce = false;
                    dialog->reject();
                }
            }
        });
        w.timer.start();
    }
    // After the commands' update, as at every idle time.
    bool paneAgrees() const
    {
        // The connection pane's text is set by the command update pass, so the pass runs before
        // the text is read.
        window_->Frame().Router().updateAll();
        const QString shown = window_->Frame().StatusPane(cmd::PANE_CONNECTION)->text();
        return shown == (bar_->IsConnected() ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
    }
    std::vector<std::string> loaderPane() const
    {
        std::vector<std::string> rows;
        // These are the rows of output view 4 in order; the cancel test reads its last two.
        COutputListView* view = window_->Frame().GetOutputView(4);
        for (int i = 0; i < view->RowCount(); ++i)
            rows.push_back(view->RowText(i));
        return rows;
    }

    // This is the zero-based port index, as in TerminalTest where 4 is COM5.
    static constexpr int kPort = 4;
    QApplication* qt_ = nullptr;
    std::filesystem::path bin_;
    testsupport::ScopedHives hives_;
    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::PtyBoard> board_;
    std::unique_ptr<loader::BoardEmulator> emulator_;
    std::unique_ptr<CIdeApp> app_;
    std::unique_ptr<IdeMainWindow> window_;
    CTerminalBar* bar_ = nullptr;
    std::string hex_;
};

TEST_F(TerminalDownloadTest, TheTerminalLetsGoForTheLoaderAndConnectsAgain)
{
    ProgressWatch w;
    watch(w);
    // OnDownload returns only when the download has ended. The samples were all taken by the timer
    // while it ran.
    app_->GetDownloads().OnDownload();
    w.timer.stop();
    EXPECT_EQ(emulator_->CompletedDownloads(), 1);
    EXPECT_EQ(emulator_->Memory().size(), 400u * 16u);
    EXPECT_EQ(w.highest, 100);
    EXPECT_EQ(w.lastText, QStringLiteral("100%"));
    EXPECT_FALSE(w.terminalConnectedMeanwhile);
    EXPECT_TRUE(bar_->IsConnected());
    EXPECT_FALSE(bar_->IsLoaderMode());
    EXPECT_FALSE(w.paneDisagreed);
    EXPECT_TRUE(paneAgrees());
    // The dialog is gone and the frame usable again.
    EXPECT_TRUE(window_->Frame().isEnabled());
}

TEST_F(TerminalDownloadTest, CancelInTheProgressDialogStopsTheDownload)
{
    platform::MessageBoxAnswerer boxes;
    ProgressWatch w;
    w.cancelOnce = true;
    watch(w);
    app_->GetDownloads().OnDownload();
    w.timer.stop();
    EXPECT_EQ(emulator_->CompletedDownloads(), 0);
    // Fewer than 400 packets reached the board, so the cancel stopped the download before its end.
    EXPECT_LT(emulator_->Packets(), 400);
    const std::vector<std::string> pane = loaderPane();
    ASSERT_GE(pane.size(), 2u);
    // The pane's last two rows are the loader error and the line carrying the loader's code. The
    // one message box shows the first of the two.
    EXPECT_EQ(pane[pane.size() - 2], "Error downloading '" + hex_ + "'.");
    EXPECT_EQ(pane.back(), "Error downloading " + hex_ + " to target board, ec=2143");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error downloading '" + hex_ + "'."});
    EXPECT_TRUE(bar_->IsConnected());
}

TEST_F(TerminalDownloadTest, SetModeGoesOverTheConnectedTerminalsPort)
{
    platform::MessageBoxAnswerer boxes;
    ASSERT_TRUE(app_->GetDownloads().GetRunMode());
    // SET_MODE alternates starting from run mode. Example: i = 0 sends 'P' and leaves run mode
    // off, and i = 1 sends 'R' and turns it back on. After five runs the board ends in 'P'.
    for (int i = 0; i < 5; ++i) {
        window_->Frame().Router().execute(cmd::SET_MODE);
        EXPECT_EQ(emulator_->Mode(), i % 2 == 0 ? 'P' : 'R') << i;
        EXPECT_EQ(app_->GetDownloads().GetRunMode(), i % 2 != 0) << i;
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
    EXPECT_TRUE(bar_->IsConnected());
    // What the board sends afterwards still reaches the terminal.
    board_->Send("after\r");
    // The board's trailing CR shows as a newline, which proves the terminal still reads the port
    // after the mode commands.
    platform::UiMessagePump::pumpUntil([&] { return bar_->Edit()->toPlainText() == QStringLiteral("after\n"); }, [&] { return bar_->Edit()->toPlainText().toStdString(); });
}

TEST_F(TerminalDownloadTest, TheDownloadAfterABuildConnectsTheTerminalAgain)
{
    CProject& project = *app_->GetCurrentProject();
    project.settings.downloadEnabled = "yes";
    project.settings.runModeEnabled = "yes";
    ProgressWatch w;
    watch(w);
    // With download and run mode both enabled, the download after a build also puts the board into
    // 'R' mode.
    EXPECT_EQ(app_->GetDownloads().DownloadAfterBuild(hex_), 0);
    w.timer.stop();
    EXPECT_EQ(emulator_->CompletedDownloads(), 1);
    EXPECT_EQ(w.highest, 100);
    EXPECT_FALSE(w.terminalConnectedMeanwhile);
    EXPECT_EQ(emulator_->Mode(), 'R');
    EXPECT_TRUE(app_->GetDownloads().GetRunMode());
    EXPECT_TRUE(bar_->IsConnected());
}

TEST(ProgressPercent, TextOfAPosition)
{
    // These pin the text for a position within a range. Example: 30 in 20..40 is halfway, so 50%.
    // A position of 150 in 0..100 also gives "50%".
    EXPECT_EQ(ProgressPercentText(100, 0, 100), "100%");
    EXPECT_EQ(ProgressPercentText(50, 0, 100), "50%");
    EXPECT_EQ(ProgressPercentText(150, 0, 100), "50%");
    EXPECT_EQ(ProgressPercentText(0, 0, 100), "0%");
    EXPECT_EQ(ProgressPercentText(30, 20, 40), "50%");
}

} // namespace
