// The serial terminal on the real frame, over a pseudo-terminal pair mapped in the user hive
// as COM5: a fake board on the master side sends and reads bytes.
#include "ide/settings/ui/COptionPages.h"
#include "ide/settings/ui/COptionPropertyPage.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/terminal/CCommDebugger.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/terminal/CTermEdit.h"
#include "ide/shell/terminal/CTerminalBar.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "platform/comms/PortMapping.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/platform/SerialPortMap.h"
#include "tests/platform_ui/PrimarySelection.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/ide_shell/TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QTabWidget>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTextCursor>

#include <termios.h>
#include <thread>

using namespace ide;

namespace {

// Characters a keyboard layout gives beyond ASCII, as key presses with their text.
void typeText(QWidget* w, const QString& text)
{
    // ASCII characters get their upper-case key code, and others get Key_unknown. The event text
    // is always the character itself, and the event goes straight to the widget regardless of
    // focus.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

using testsupport::PtyBoard;
using platform::UiMessagePump;

// Each test gets a fresh pseudo-terminal board on port 4, and the app's terminal is set to that
// port at 115200 baud with its log in a temp folder. The window is created but the terminal is not
// connected; tests call connect when they need it.
class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qt_ = &testsupport::qtApp();
        platform::reloadRegistry();
        board_ = std::make_unique<PtyBoard>(kPort);
        app_ = std::make_unique<CIdeApp>((testsupport::binaryDir() / "bin").string());
        ASSERT_TRUE(app_->InitInstance({}));
        TerminalSettings& t = app_->GetOptions()->terminal;
        t.comm.port = kPort;
        t.comm.baud = 115200;
        t.LogFile = log_.file("terminal.log");
        window_ = std::make_unique<IdeMainWindow>(*app_);
        ASSERT_TRUE(window_->Create());
        bar_ = window_->Frame().Terminal();
        ASSERT_NE(bar_, nullptr);
    }
    // The window goes before the app exits, and the board last, so the terminal's port is closed
    // before the pseudo-terminal is.
    void TearDown() override
    {
        window_.reset();
        if (app_)
            app_->ExitInstance();
        app_.reset();
        board_.reset();
        platform::reloadRegistry();
    }

    void connect()
    {
        // The menu command is used rather than the bar itself, so the same path a user takes is
        // tested.
        window_->Frame().Router().execute(cmd::TERMINAL_CONNECT);
        ASSERT_TRUE(bar_->IsConnected());
    }
    QString shown() const { return bar_->Edit()->toPlainText(); }
    bool shows(const QString& text) const { return shown() == text; }
    // Waits until the window shows `text`; a long wait says what it shows instead.
    void waitUntilShown(const QString& text) const
    {
        // The second lambda only describes what the window shows, for the failure message on a
        // long wait.
        UiMessagePump::pumpUntil([&] { return shows(text); }, [&] { return shown().toStdString(); });
    }
    std::string buildPane() const
    {
        std::string all;
        // Rows are joined with newlines so a test can search for one message anywhere in the pane.
        CBuildOutput* pane = window_->Frame().GetBuildOutput();
        for (int i = 0; i < pane->RowCount(); ++i)
            all += pane->RowText(i) + "\n";
        return all;
    }
    QString connectionPane() const { return window_->Frame().StatusPane(cmd::PANE_CONNECTION)->text(); }

    static constexpr int kPort = 4; // COM5
    QApplication* qt_ = nullptr;
    testsupport::ScopedHives hives_;
    testsupport::TempDir log_;
    std::unique_ptr<PtyBoard> board_;
    std::unique_ptr<CIdeApp> app_;
    std::unique_ptr<IdeMainWindow> window_;
    CTerminalBar* bar_ = nullptr;
};

TEST_F(TerminalTest, WhatTheBoardSendsIsShownByTheFilterRules)
{
    connect();
    EXPECT_EQ(connectionPane(), "Connected");
    EXPECT_TRUE(app_->GetDownloads().GetRunMode());

    using namespace std::string_literals;
    // The std::string literal keeps the NUL byte. Expected result: the backspace removes B, and CR
    // LF becomes one newline. The NUL is dropped, and BEL rings instead of showing. The ESC before
    // "[2J" is dropped and "[2J" is shown, while "\x1b[J" vanishes whole.
    board_->Send("AB\bC\r\n"s + "n\0ul\a"s + "\x1b[2J" + "\x1b[J" + "end");
    waitUntilShown(QStringLiteral("AC\nnul[2Jend"));
    EXPECT_EQ(bar_->BellCount(), 1);

    // Backspaces at the start of a batch take what the window shows already.
    bar_->ClearWindow();
    // Example: "12345" then "\b\bX" in a new batch leaves "123X", so the backspaces reach into
    // text already shown.
    board_->Send("12345");
    waitUntilShown(QStringLiteral("12345"));
    board_->Send("\b\bX");
    waitUntilShown(QStringLiteral("123X"));
}

TEST_F(TerminalTest, TypedKeysReachTheBoardAsTheKeyMapSays)
{
    connect();
    CTermEdit* edit = bar_->Edit();
    // The window and the editor need focus, or QTest's key clicks would not reach the key handler.
    window_->Frame().activateWindow();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("hi"));
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_F1,
                        Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_Escape, Qt::Key_Return})
        QTest::keyClick(edit, key);
    typeText(edit, QStringLiteral("\u00e9\u20ac"));
    // Expected bytes: Ctrl+C is 0x03, and the arrows are ESC [A to [D. Home is ESC [H and End is
    // ESC [K, while F1 to F4 are ESC O P to S. Escape is a bare ESC and Return is CR. In the
    // default encoding é goes as the single byte 0xE9, while € goes as its three UTF-8 bytes.
    const std::string expected = "hi\x03\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[K\x1bOP\x1bOQ\x1bOR\x1bOS\x1b\r\xe9\xe2\x82\xac";
    EXPECT_EQ(board_->Receive(expected.size()), expected);
    // Without local echo nothing typed shows until the board echoes it.
    EXPECT_EQ(shown(), QString());

    // A copy is changed and applied, so the app's stored options stay as they were.
    TerminalSettings settings = app_->GetOptions()->terminal;
    settings.comm.echo = 1;
    settings.encoding = 1;
    bar_->ApplySettings(settings, false);
    typeText(edit, QStringLiteral("ok\u00e9"));
    // With encoding 1, é goes as the two bytes C3 A9, so four bytes in all, and local echo now
    // shows the text.
    EXPECT_EQ(board_->Receive(4), "ok\xc3\xa9");
    EXPECT_EQ(shown(), QStringLiteral("ok\u00e9"));
}

TEST_F(TerminalTest, APasteArrivesWhole)
{
    connect();
    std::string text;
    // The lines add up to at least 64 KiB, so the paste is far larger than one write of the port.
    for (int i = 0; text.size() < 64 * 1024; ++i)
        text += "line " + std::to_string(i) + " of the pasted text\r";
    QApplication::clipboard()->setText(QString::fromStdString(text));
    std::string received;
    // The reader drains the master side on another thread while paste() writes, so the pasted
    // bytes are read while they are still being sent.
    std::thread reader([&] { received = board_->Receive(text.size()); });
    bar_->Edit()->paste();
    reader.join();
    EXPECT_EQ(received, text);
}

TEST_F(TerminalTest, SelectedTextIsThePrimarySelectionAndAMiddleClickSendsItAsTyped)
{
    if (!testsupport::primarySelectionHere())
        return;
    connect();
    board_->Send("hello board\r\n");
    waitUntilShown(QStringLiteral("hello board\n"));
    CTermEdit* edit = bar_->Edit();
    // Maps a character position to the centre of its cursor rectangle, so the mouse lands on that
    // character.
    auto at = [edit](int position) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(position);
        return edit->cursorRect(cursor).center();
    };
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    // Dragging from position 6 to 11 of "hello board" selects "board".
    QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, at(6));
    QTest::mouseMove(edit->viewport(), at(11));
    QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, at(11));
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("board"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("on the clipboard"));

    // Another program's selection as well: sent, not shown (no local echo).
    QTest::mouseClick(edit->viewport(), Qt::MiddleButton, {}, at(2));
    QApplication::clipboard()->setText(QStringLiteral("ls\r"), QClipboard::Selection);
    QTest::mouseClick(edit->viewport(), Qt::MiddleButton, {}, at(2));
    EXPECT_EQ(board_->Receive(8), "boardls\r");
    EXPECT_EQ(shown(), QStringLiteral("hello board\n"));
}

TEST_F(TerminalTest, AMegabyteAtOnceArrivesWholeAndIsShownWithinTheCap)
{
    // Logging is turned off first, so the check after the command shows that Start Logging turned
    // it on.
    app_->GetOptions()->terminal.LogToFile = 0;
    window_->Frame().Router().execute(cmd::TERMINAL_START_LOGGING);
    ASSERT_EQ(app_->GetOptions()->terminal.LogToFile, 1);
    connect();
    std::string data;
    for (int i = 0; data.size() < 1024 * 1024; ++i)
        data += "0123456789 line " + std::to_string(i) + "\r\n";
    // Sending runs on its own thread, so the event loop here can read the port while Send is still
    // writing.
    std::thread writer([&] { board_->Send(data); });
    const std::string logPath = log_.file("terminal.log");
    const auto logged = [&] { return std::filesystem::exists(logPath) ? std::filesystem::file_size(logPath) : 0; };
    // The test waits for the whole megabyte in the log file, since the window keeps only part of
    // it.
    UiMessagePump::pumpUntil([&] { return logged() >= data.size(); },
                             [&] { return std::to_string(logged()) + " bytes logged of " + std::to_string(data.size()); });
    writer.join();
    bar_->OnTimer();
    EXPECT_EQ(testsupport::readFile(logPath), data);
    // The window holds less than twice kCapacity characters, yet its end matches the data's last
    // 40 characters with CR LF shown as a newline.
    EXPECT_LT(bar_->Edit()->CharacterCount(), 2 * CTermEdit::kCapacity);
    const QString tail = QString::fromStdString(data.substr(data.size() - 40)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(shown().endsWith(tail));
}

TEST_F(TerminalTest, StartLoggingWithoutAPathSaysSoAndChangesNothing)
{
    platform::MessageBoxAnswerer boxes;
    // With the log path cleared, Start Logging shows one message and leaves LogToFile at 0.
    app_->GetOptions()->terminal.LogFile.clear();
    window_->Frame().Router().execute(cmd::TERMINAL_START_LOGGING);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"No log file selected."});
    EXPECT_EQ(app_->GetOptions()->terminal.LogToFile, 0);
}

TEST_F(TerminalTest, APortThatDoesNotOpenIsNamedWithItsReasonAndStaysDisconnected)
{
    platform::MessageBoxAnswerer boxes;
    // Port index 5 is COM6, mapped to a file that does not exist, so opening fails and the build
    // pane and the message box both name the device.
    ASSERT_TRUE(testsupport::mapSerialPort(5, log_.file("no-such-device")));
    app_->GetOptions()->terminal.comm.port = 5;
    window_->Frame().Router().execute(cmd::TERMINAL_CONNECT);
    EXPECT_FALSE(bar_->IsConnected());
    EXPECT_EQ(connectionPane(), "Disconnected");
    const std::string device = log_.file("no-such-device");
    EXPECT_NE(buildPane().find("Error opening communication port for terminal. (COM6)"), std::string::npos) << buildPane();
    EXPECT_NE(buildPane().find("COM6 (" + device + "): no such device."), std::string::npos) << buildPane();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "The terminal cannot open COM6 (" + device + "): no such device.");
}

TEST_F(TerminalTest, ThePortIsNeverLeftLockedAndAGoneDeviceDisconnects)
{
    connect();
    window_->Frame().Router().execute(cmd::TERMINAL_DISCONNECT);
    EXPECT_FALSE(bar_->IsConnected());
    EXPECT_EQ(connectionPane(), "Disconnected");
    // New settings leave the closed port closed.
    bar_->ApplySettings(app_->GetOptions()->terminal, true);
    EXPECT_FALSE(bar_->IsConnected());
    // Another program can take the port now.
    CComms other;
    comm_settings link;
    link.port = kPort;
    // A separate CComms opens port 4 and releases it, which only works if the terminal's close
    // freed the device.
    ASSERT_EQ(other.SetCommPort(&link), 0);
    other.Deinstall();

    connect();
    board_->Send("bye\r");
    waitUntilShown(QStringLiteral("bye\n"));
    // Hanging up the master side makes the bar disconnect by itself and write "Terminal
    // disconnected: COM5" to the build pane.
    board_->HangUp();
    UiMessagePump::pumpUntil([&] { return !bar_->IsConnected(); });
    EXPECT_EQ(connectionPane(), "Disconnected");
    EXPECT_NE(buildPane().find("Terminal disconnected: COM5"), std::string::npos) << buildPane();
}

TEST_F(TerminalTest, TerminalPropertiesWithNewPortSettingsReopensTheConnectedTerminal)
{
    connect();
    platform::MessageBoxAnswerer boxes;
    bool onTerminalPage = false;
    // The single shot runs inside the sheet's modal loop. Index 8 of the combo named "1059" is the
    // rate the check after expects as 57600.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<COptionPages*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        onTerminalPage = sheet->Tabs()->currentIndex() == COptionPages::kTerminalPage;
        sheet->Page(COptionPages::kTerminalPage)->findChild<QComboBox*>(QStringLiteral("1059"))->setCurrentIndex(8);
        sheet->accept();
    });
    window_->Frame().Router().execute(cmd::TERMINAL_PROPERTIES);
    EXPECT_TRUE(onTerminalPage);
    EXPECT_EQ(app_->GetOptions()->terminal.comm.baud, 57600);
    ASSERT_EQ(boxes.texts().size(), 1u);
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // that text.
    EXPECT_EQ(boxes.texts()[0].rfind("The changes you make to global options apply", 0), 0u);
    EXPECT_TRUE(bar_->IsConnected());
    termios line{};
    // The handle of the reopened port shows the new output speed, so the device was reopened with
    // the new rate and not just kept open.
    ASSERT_EQ(tcgetattr(bar_->GetComms()->GetHandle(), &line), 0);
    EXPECT_EQ(cfgetospeed(&line), B57600); // opened again with the new rate
    board_->Send("still here\r");
    waitUntilShown(QStringLiteral("still here\n"));
}

// A debug session's serial port: records what is typed and can answer.
class FakeSerialSession : public IDebugSerialSession {
public:
    // The link field changes only through this override here, so after Detach it reads null only
    // if the link handed null back.
    void SetCommDebugger(IDebugTerminalLink* l) override { link = l; }
    int SendSerialData(int port, const uint8_t* data, uint32_t count) override
    {
        // Every byte typed is expected on serial port 0 of the session.
        EXPECT_EQ(port, 0);
        typed.append(reinterpret_cast<const char*>(data), count);
        return 0;
    }
    IDebugTerminalLink* link = nullptr;
    std::string typed;
};

TEST_F(TerminalTest, DuringADebugSessionTheTerminalTalksToTheSimulatedPort)
{
    FakeSerialSession session;
    // The session is set before connecting, so Connect opens the debugger link rather than the
    // board's port.
    app_->SetDebugSerialSession(&session);
    connect();
    EXPECT_TRUE(bar_->IsDebuggerLink());
    ASSERT_NE(session.link, nullptr);
    QTest::keyClicks(bar_->Edit(), QStringLiteral("go"));
    EXPECT_EQ(session.typed, "go");
    // The program's answer comes from the worker thread.
    std::thread worker([&] { session.link->Enqueue(reinterpret_cast<const uint8_t*>("OK\r\n"), 4); });
    worker.join();
    waitUntilShown(QStringLiteral("OK\n"));

    // The session ends first: it cuts the link, and typing reaches nothing.
    auto* link = dynamic_cast<CCommDebugger*>(bar_->GetComms());
    ASSERT_NE(link, nullptr);
    session.link->Detach();
    app_->SetDebugSerialSession(nullptr);
    EXPECT_EQ(session.link, nullptr);
    EXPECT_FALSE(bar_->IsConnected());
    QTest::keyClicks(bar_->Edit(), QStringLiteral("x"));
    EXPECT_EQ(session.typed, "go");
    // Once detached, the link refuses to send and returns 1010, as a link built without a session
    // does.
    EXPECT_EQ(link->SendData("y", 1), 1010);
}

TEST_F(TerminalTest, WithoutASessionTheDebuggerLinkDoesNotOpen)
{
    // Built with no session, the link cannot attach (1001), install or send, and does not count as
    // initialized.
    CCommDebugger link(nullptr);
    EXPECT_EQ(link.Attach(), 1001);
    EXPECT_NE(link.Install(), 0);
    EXPECT_EQ(link.IsInitialized(), 0);
    EXPECT_EQ(link.SendData("y", 1), 1010);
}

} // namespace
