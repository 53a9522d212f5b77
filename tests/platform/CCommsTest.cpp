// CComms against pseudo-terminal pairs: the port is mapped to the pair's slave through the
// user hive, and the test plays the board at the master.
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/comms/CComms.h"
#include "platform/comms/PortMapping.h"
#include "platform/comms/SerialFraming.h"
#include "tests/common/TestSupport.h"
#include "tests/platform/SerialPortMap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using platform::Message;
using platform::MessageQueue;
using platform::MessageTarget;

namespace {

// Exercises CComms against a pseudo-terminal pair: each fixture maps port 4 to the pair's slave
// through the user hive, CComms opens that slave, and the test writes and reads the master as the
// board would. In asynchronous mode a reader announces received bytes by posting kNotify with the
// byte count in wParam, either to a window or to the opening thread's queue, and the tests take
// those messages from MessageQueue::current() before reading. SetUp reloads the registry, maps the
// port and drains the queue, and TearDown drains and reloads again, so no test sees another's
// mapping or announcements.
constexpr unsigned kNotify = 0x407;

// A pseudo-terminal pair whose slave is mapped as COM<port+1>.
struct Pty {
    // Minus one means closed; closeMaster and the destructor test for it so that a descriptor is
    // never closed twice.
    int master = -1;
    int slave = -1;
    std::string slavePath;

    // openpty fills both descriptors and writes the slave's path into name, which then becomes the
    // device the port is mapped to.
    Pty()
    {
        char name[128];
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        slavePath = name;
    }
    ~Pty()
    {
        closeMaster();
        if (slave >= 0)
            ::close(slave);
    }
    // Closing the master is how a test makes the far end hang up; resetting it to -1 lets the
    // destructor run afterwards without closing it again.
    void closeMaster()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    void send(const std::string& bytes) const
    {
        // A fatal assertion here returns only from send, so the calling test goes on and fails at
        // its later checks.
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Reads from the master until `count` bytes came, however long they take, or it fails.
    std::string receive(std::size_t count) const
    {
        // Bytes arrive in pieces of any size, so it polls without a time limit and appends until
        // count is reached. For example, receive(12) gathers the 4 + 6 + 1 + 1 bytes of the write
        // test. A failed poll, or a read that returns 0 or less, ends the loop early, and the
        // shorter string then fails the caller's comparison.
        std::string got;
        while (got.size() < count) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, -1) <= 0)
                break;
            char buf[256];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, std::size_t(n));
        }
        return got;
    }
};

// Port numbers are zero-based: port 4 becomes COM5. The assertion stops only the helper, and the
// test's own checks then show the failure.
void mapPort(int port, const std::string& device)
{
    ASSERT_TRUE(testsupport::mapSerialPort(port, device));
}

class CCommsTest : public ::testing::Test {
protected:
    static constexpr int kPort = 4; // COM5

    // The registry is reloaded before the mapping is written, and the queue is drained, so that
    // announcements left over from an earlier test on this thread cannot be taken for this test's.
    void SetUp() override
    {
        platform::reloadRegistry();
        mapPort(kPort, pty.slavePath);
        drainQueue();
    }
    void TearDown() override
    {
        drainQueue();
        platform::reloadRegistry();
    }
    // Discards each message that peek hands back until it reports an empty queue.
    static void drainQueue()
    {
        Message m;
        while (MessageQueue::current().peek(m)) {
        }
    }

    // Only the port and the baud rate are set; the other fields keep comm_settings' defaults,
    // which the first framing case shows become 19200 baud, 8 data bits, no parity, one stop bit
    // and no flow control.
    comm_settings settings(int baud = 19200) const
    {
        comm_settings s;
        s.port = kPort;
        s.baud = baud;
        return s;
    }
    // Opens `comms` as the terminal does: asynchronous, announcing to `window`.
    void openAsync(CComms& comms, const platform::WindowHandle& window = {})
    {
        // The mode and the notify target are set before SetCommPort, so they are already in place
        // when the port opens.
        comms.SetAsyncMode();
        // An empty handle sends the announcements to the thread that opened the port rather than
        // to a window.
        comms.notifyWindow = window;
        comms.notifyMessage = kNotify;
        const comm_settings s = settings();
        ASSERT_EQ(comms.SetCommPort(&s), COMMS_OK);
        ASSERT_TRUE(comms.IsInitialized());
    }
    // The next notify message, waiting for it however long it takes, or one with id 0 when
    // none comes within a given time.
    static Message nextNotify(std::chrono::milliseconds timeout = platform::kWaitForever)
    {
        Message m;
        // A timeout yields a default Message, whose id of 0 is what tests compare against to show
        // that nothing came.
        if (!MessageQueue::current().get(m, timeout))
            return Message{};
        return m;
    }
    static std::string readAll(CComms& comms, uint32_t count)
    {
        // The buffer has 16 spare bytes, so a read that returns more than expected shows up as a
        // mismatch instead of being cut off at count.
        std::vector<uint8_t> buf(count + 16);
        uint32_t read = 0;
        EXPECT_EQ(comms.Read(buf.data(), uint32_t(buf.size()), read), COMMS_OK);
        return std::string(buf.begin(), buf.begin() + read);
    }

    // Declared before pty, so the hives exist when SetUp maps the slave, and the terminal pair is
    // closed before they go away.
    testsupport::ScopedHives hives;
    Pty pty;
};

// One settings value with the termios bits it must produce. The encodings come from the cases:
// parity 0, 1 and 2 are none, odd and even; stop 0 and 2 are one and two stop bits; flow 0, 1 and
// 2 are none, RTS/CTS and XON/XOFF.
struct FramingCase {
    comm_settings settings;
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;
    bool twoStops;
    bool rtsCts;
    bool xonXoff;
};

void PrintTo(const FramingCase& c, std::ostream* os)
{
    *os << c.settings.baud << " baud, " << c.settings.data << " data bits, parity " << c.settings.parity
        << ", stop " << c.settings.stop << ", flow " << c.settings.flow;
}

class SerialFramingTest : public ::testing::TestWithParam<FramingCase> {};

// Traced with the second case: {0, 9600, 7, 2, 2, 0, 0} gives B9600 both ways, CS7, PARENB without
// PARODD (even parity) and CSTOPB set.
TEST_P(SerialFramingTest, SettingsBecomeRawTerminalAttributes)
{
    const FramingCase& c = GetParam();
    termios t{};
    ASSERT_TRUE(platform::termiosFor(c.settings, t));
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    EXPECT_EQ(t.c_cflag & CSIZE, c.size);
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parity);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rtsCts);
    // XON/XOFF counts only when both IXON and IXOFF are set; either one alone fails the
    // comparison.
    EXPECT_EQ((t.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), c.xonXoff);
    // Both bits must be on: without CREAD nothing is received, and without CLOCAL the modem lines
    // would govern the port.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u); // bytes pass untouched
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Framings, SerialFramingTest,
    ::testing::Values(FramingCase{{}, B19200, CS8, 0, false, false, false},
                      FramingCase{{0, 9600, 7, 2, 2, 0, 0}, B9600, CS7, PARENB, true, false, false},
                      FramingCase{{0, 115200, 8, 1, 0, 1, 1}, B115200, CS8, PARENB | PARODD, false, true, false},
                      FramingCase{{0, 300, 5, 0, 2, 0, 2}, B300, CS5, 0, true, false, true}));

// Opening with 9600 baud, two stop bits and flow 1 must show up in the master's attributes, and
// every written byte must reach the master unchanged.
TEST_F(CCommsTest, SettingsReachTheDeviceAndWrittenBytesArriveUntouched)
{
    CComms comms;
    comm_settings s = settings(9600);
    s.stop = 2;
    s.flow = 1;
    ASSERT_EQ(comms.SetCommPort(&s), COMMS_OK);

    // What the far end of a pseudo-terminal sees of them (it keeps no parity or data bits).
    termios t{};
    ASSERT_EQ(tcgetattr(pty.master, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u);

    uint32_t written = 0;
    // A newline, a NUL and 0xff are included so that any output translation or truncation at a
    // zero byte would change what arrives.
    const uint8_t bytes[] = {'A', '\n', 0, 0xff};
    EXPECT_EQ(comms.Write(bytes, sizeof bytes, written), COMMS_OK);
    EXPECT_EQ(written, sizeof bytes);
    EXPECT_EQ(comms.SendData("hello\r", 6), COMMS_OK);
    EXPECT_EQ(comms.WriteByte('!'), COMMS_OK);
    EXPECT_EQ(comms.Write(uint8_t('?')), COMMS_OK);
    // Twelve is 4 + 6 + 1 + 1 bytes from the four write calls. The first part is built with an
    // explicit length because it holds a NUL.
    EXPECT_EQ(pty.receive(12), std::string("A\n\0\xff", 4) + "hello\r!?");
}

// Checks that SetBaud on an open port applies the new rate.
TEST_F(CCommsTest, SetBaudReopensWithTheNewRate)
{
    CComms comms;
    const comm_settings s = settings(9600);
    ASSERT_EQ(comms.SetCommPort(&s), COMMS_OK);
    ASSERT_EQ(comms.SetBaud(57600), COMMS_OK);
    termios t{};
    ASSERT_EQ(tcgetattr(pty.master, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B57600));
    // The data size is still CS8 after the switch, so the reopening keeps the other settings.
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
}

// The notify goes to the window when there is one, else to the thread that made the port.
class CCommsNotifyTest : public CCommsTest, public ::testing::WithParamInterface<bool> {};

// Runs once with a window target and once without; exactly one of the target checks holds in each
// run.
TEST_P(CCommsNotifyTest, ReceivedBytesAreAnnouncedOnceWithTheirCount)
{
    // Gives the test a real window handle to compare the message's target against; the handler
    // itself does nothing with the message.
    MessageTarget terminal([](const Message&) { return intptr_t(0); });
    const bool toWindow = GetParam();
    CComms comms;
    openAsync(comms, toWindow ? terminal.handle() : platform::WindowHandle());

    pty.send("0123456789");
    Message m = nextNotify();
    ASSERT_EQ(m.id, kNotify);
    EXPECT_EQ(m.target == terminal.handle(), toWindow);
    EXPECT_EQ(m.target.isNull(), !toWindow);
    // Ten is the length of "0123456789", announced in a single message.
    EXPECT_EQ(m.wParam, 10);

    pty.send("abc"); // arrives while the first announcement is unanswered: no second one yet
    EXPECT_EQ(nextNotify(200ms).id, 0u);
    // One read returns both pieces, 10 + 3 = 13 bytes, even though only the first 10 were
    // announced.
    EXPECT_EQ(readAll(comms, 13), "0123456789abc");
    EXPECT_EQ(nextNotify(200ms).id, 0u); // everything was read: nothing more to announce

    // Once everything has been read, fresh bytes bring a new announcement with their own count of
    // 2.
    pty.send("xy");
    m = nextNotify();
    EXPECT_EQ(m.wParam, 2);
    EXPECT_EQ(readAll(comms, 2), "xy");
}

INSTANTIATE_TEST_SUITE_P(Targets, CCommsNotifyTest, ::testing::Bool());

// A search can fill the user-interface thread's queue; the announcement must still come.
TEST_F(CCommsTest, AnnouncementRefusedByAFullQueueComesOnceThereIsRoom)
{
    // Fills this thread's queue to kCapacity, so the reader's announcement cannot be posted and
    // has to be tried again later.
    CComms comms;
    openAsync(comms);
    const platform::ThreadId self = platform::currentThreadId();
    for (std::size_t i = 0; i < MessageQueue::kCapacity; ++i)
        ASSERT_TRUE(platform::postThreadMessage(self, 0x8001, 0, 0));
    pty.send("late");
    std::this_thread::sleep_for(150ms); // the reader's post is refused meanwhile
    Message m;
    std::size_t filler = 0;
    // The range restricts peek to the filler id, so the announcement is not taken along with the
    // filler. A count equal to kCapacity shows that every filler message stayed in place.
    while (MessageQueue::current().peek(m, 0x8001, 0x8001))
        ++filler;
    EXPECT_EQ(filler, MessageQueue::kCapacity);
    // The announcement arrives only after the room was made, with the 4 bytes of "late".
    m = nextNotify();
    ASSERT_EQ(m.id, kNotify);
    EXPECT_EQ(m.wParam, 4);
    EXPECT_EQ(readAll(comms, 4), "late");
}

TEST_F(CCommsTest, ReadingLessThanWaitingAnnouncesTheRest)
{
    CComms comms;
    openAsync(comms);
    pty.send("abcdef");
    ASSERT_EQ(nextNotify().wParam, 6);
    uint8_t buf[4];
    uint32_t read = 0;
    // Reading 4 of the 6 announced bytes must bring a new announcement for the 2 that remain.
    ASSERT_EQ(comms.Read(buf, 4, read), COMMS_OK);
    EXPECT_EQ(std::string(buf, buf + read), "abcd");
    EXPECT_EQ(nextNotify().wParam, 2);
    EXPECT_EQ(readAll(comms, 2), "ef");
}

// The reader takes no more than the buffer size; the rest waits in the device, in order.
TEST_F(CCommsTest, ReaderQueuesUpToTheBufferSizeAndLosesNothing)
{
    CComms comms;
    // With a buffer of 16, the 40 bytes need at least three announcements, and none of them may
    // promise more than 16.
    comms.SetBufferSize(16);
    openAsync(comms);
    std::string sent;
    // A repeating A to Z pattern, so a lost, doubled or reordered byte changes the result.
    for (int i = 0; i < 40; ++i)
        sent += char('A' + i % 26);
    pty.send(sent);

    std::string got;
    while (got.size() < sent.size()) {
        const Message m = nextNotify();
        ASSERT_EQ(m.id, kNotify) << "after " << got.size() << " bytes";
        EXPECT_LE(m.wParam, 16);
        // Reads exactly what was announced, so the loop also fails if a promised byte is missing.
        got += readAll(comms, uint32_t(m.wParam));
    }
    EXPECT_EQ(got, sent);
}

TEST_F(CCommsTest, EnqueueFromAnotherThreadIsAnnouncedAndReadHere)
{
    CComms comms;
    comms.SetBufferSize(16);
    openAsync(comms);
    const std::string simulated(40, 'z');
    // Enqueue is called from another thread, which is joined before reading; the announcements
    // still reach this thread, which opened the port.
    platform::Thread worker([&] {
        EXPECT_EQ(comms.Enqueue(reinterpret_cast<const uint8_t*>("abc"), 3), COMMS_OK);
        EXPECT_EQ(comms.Enqueue(reinterpret_cast<const uint8_t*>(simulated.data()), 40), COMMS_OK);
    });
    worker.join();

    // Announcements never promise more than the buffer size, yet every byte comes through.
    std::string got;
    // 43 is the 3 bytes of "abc" plus the 40 simulated bytes.
    while (got.size() < 43) {
        const Message m = nextNotify();
        ASSERT_EQ(m.id, kNotify);
        EXPECT_LE(m.wParam, 16);
        got += readAll(comms, uint32_t(m.wParam));
    }
    EXPECT_EQ(got, "abc" + simulated);

    comms.Deinstall();
    // After Deinstall, Enqueue refuses with COMMS_ERROR_NOT_OPEN instead of queuing.
    EXPECT_EQ(comms.Enqueue(reinterpret_cast<const uint8_t*>("x"), 1), COMMS_ERROR_NOT_OPEN);
}

TEST_F(CCommsTest, FarEndClosingLosesNoQueuedByteAndDoesNotHang)
{
    CComms comms;
    openAsync(comms);
    pty.send("last words");
    ASSERT_EQ(nextNotify().wParam, 10);
    // The hang-up comes after the bytes were already queued by the reader.
    pty.closeMaster();
    std::this_thread::sleep_for(50ms); // the reader sees the hang-up
    // The port stays open after the far end closes: queued bytes can still be read, writing fails,
    // and Deinstall succeeds.
    EXPECT_TRUE(comms.IsInitialized());
    EXPECT_EQ(readAll(comms, 10), "last words");
    EXPECT_NE(comms.SendData("x", 1), COMMS_OK);
    EXPECT_EQ(comms.Deinstall(), COMMS_OK);
    EXPECT_FALSE(comms.IsInitialized());
}

// Here the reader is waiting with nothing queued when the far end closes; Deinstall must still
// return.
TEST_F(CCommsTest, FarEndClosingWhileTheReaderWaitsDoesNotHang)
{
    CComms comms;
    openAsync(comms);
    pty.closeMaster();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(comms.Deinstall(), COMMS_OK);
}

TEST_F(CCommsTest, PurgeDropsWhatWasReceived)
{
    CComms comms;
    openAsync(comms);
    pty.send("stale");
    ASSERT_EQ(nextNotify().wParam, 5);
    // The purge drops the 5 announced bytes, so the following read returns nothing, and bytes sent
    // later are announced and read as usual.
    EXPECT_EQ(comms.PurgeRcvBuffer(), COMMS_OK);
    EXPECT_EQ(readAll(comms, 5), "");
    pty.send("fresh");
    EXPECT_EQ(nextNotify().wParam, 5);
    EXPECT_EQ(readAll(comms, 5), "fresh");
}

// Without SetAsyncMode there is no reader and no announcement, so Read takes its bytes from the
// device.
TEST_F(CCommsTest, WithoutAsyncModeReadTakesWhatTheDeviceHolds)
{
    CComms comms;
    const comm_settings s = settings();
    ASSERT_EQ(comms.SetCommPort(&s), COMMS_OK);
    const int fd = comms.GetHandle();
    ASSERT_GE(fd, 0);
    pty.send("xyz");
    pollfd p{fd, POLLIN, 0};
    // Polls the handle until the bytes are there, so the first read does not race the terminal.
    ASSERT_EQ(::poll(&p, 1, -1), 1);
    EXPECT_EQ(readAll(comms, 3), "xyz");
    EXPECT_EQ(readAll(comms, 3), ""); // nothing waiting: answers at once
    comms.Deinstall();
    // After Deinstall the handle is -1.
    EXPECT_EQ(comms.GetHandle(), -1);
}

struct OpenFailure {
    const char* what;
    comm_settings settings;
    int expected;
    const char* says; // why, for the user; {device} stands for the device the port maps to
};

void PrintTo(const OpenFailure& c, std::ostream* os)
{
    *os << c.what;
}

class CCommsOpenFailureTest : public CCommsTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(CCommsOpenFailureTest, FailsWithItsCodeSaysWhyAndStaysClosed)
{
    // COM6 is mapped to a path that does not exist and COM7 to a regular file, giving the "mapped
    // to nothing" and "not a terminal" cases.
    mapPort(5, hives.dir().file("no-such-device"));
    mapPort(6, hives.dir().write("plain-file", "not a tty"));
    CComms comms;
    comms.SetAsyncMode();
    const comm_settings s = GetParam().settings;
    EXPECT_EQ(comms.SetCommPort(&s), GetParam().expected) << GetParam().what;
    std::string says = GetParam().says;
    // Replaces the first "{device}", which is 8 characters, with the path the port maps to, so the
    // expected text matches whatever device the mapping gives.
    if (const std::size_t at = says.find("{device}"); at != std::string::npos)
        says.replace(at, 8, platform::commPortDevice(s.port));
    EXPECT_EQ(comms.GetOpenError(), says);
    EXPECT_FALSE(comms.IsInitialized());
    EXPECT_EQ(comms.GetHandle(), -1);
    EXPECT_EQ(comms.SendData("x", 1), COMMS_ERROR_NOT_OPEN);
    // Preset to 7 so the test shows that a failed Read sets the count to 0.
    uint32_t read = 7;
    uint8_t b;
    EXPECT_EQ(comms.Read(&b, 1, read), COMMS_ERROR_NOT_OPEN);
    EXPECT_EQ(read, 0u);
}

// Both port-40 cases show the order of the checks: with a good speed the unmapped port fails with
// COMMS_ERROR_NO_PORT, but with 12345 baud the settings error wins, and its message names no
// device.
INSTANTIATE_TEST_SUITE_P(
    Cases, CCommsOpenFailureTest,
    ::testing::Values(
        OpenFailure{"no port chosen", {-1, 19200, 8, 0, 0, 0, 0}, COMMS_ERROR_NO_PORT, "No COM port is chosen"},
        OpenFailure{"beyond the default ports", {40, 19200, 8, 0, 0, 0, 0}, COMMS_ERROR_NO_PORT,
                    "Cannot open COM41: it maps to no device"},
        OpenFailure{"mapped to nothing", {5, 19200, 8, 0, 0, 0, 0}, COMMS_ERROR_NO_PORT,
                    "Cannot open COM6 ({device}): No such file or directory"},
        OpenFailure{"not a terminal", {6, 19200, 8, 0, 0, 0, 0}, COMMS_ERROR_CONFIG,
                    "Cannot open COM7 ({device}): it is no serial port (Inappropriate ioctl for device)"},
        OpenFailure{"odd speed", {4, 12345, 8, 0, 0, 0, 0}, COMMS_ERROR_BAD_SETTINGS,
                    "Cannot open COM5 ({device}): 12345 baud is not a speed a serial port can take"},
        OpenFailure{"odd speed on a port that maps to no device", {40, 12345, 8, 0, 0, 0, 0},
                    COMMS_ERROR_BAD_SETTINGS, "Cannot open COM41: 12345 baud is not a speed a serial port can take"},
        OpenFailure{"nine data bits", {4, 19200, 9, 0, 0, 0, 0}, COMMS_ERROR_BAD_SETTINGS,
                    "Cannot open COM5 ({device}): 9 data bits are not possible (5 to 8 are)"},
        OpenFailure{"mark parity", {4, 19200, 8, 3, 0, 0, 0}, COMMS_ERROR_BAD_SETTINGS,
                    "Cannot open COM5 ({device}): parity 3 is not possible (none, odd or even is)"},
        OpenFailure{"one and a half stop bits", {4, 19200, 8, 0, 1, 0, 0}, COMMS_ERROR_BAD_SETTINGS,
                    "Cannot open COM5 ({device}): stop bits 1 are not possible (one or two are)"},
        OpenFailure{"unknown flow", {4, 19200, 8, 0, 0, 0, 7}, COMMS_ERROR_BAD_SETTINGS,
                    "Cannot open COM5 ({device}): flow control 7 is not possible (none, RTS/CTS or XON/XOFF is)"}));

TEST_F(CCommsTest, APortIsOneOwnersAtATime)
{
    CComms first, second;
    const comm_settings s = settings();
    // While the first object holds the port, a second Install on it fails with
    // COMMS_ERROR_ALREADY_OPEN, and a second object's open fails with COMMS_ERROR_OPEN and a
    // message that names the slave's path.
    ASSERT_EQ(first.SetCommPort(&s), COMMS_OK);
    EXPECT_EQ(first.Install(), COMMS_ERROR_ALREADY_OPEN);
    EXPECT_EQ(second.SetCommPort(&s), COMMS_ERROR_OPEN);
    EXPECT_TRUE(second.GetOpenError().starts_with("Cannot open COM5 (" + pty.slavePath + "): "))
        << second.GetOpenError();
    first.Deinstall();
    // Once the first object lets go, the second can open the port, and its failure text is then
    // empty.
    EXPECT_EQ(second.SetCommPort(&s), COMMS_OK);
    EXPECT_EQ(second.GetOpenError(), "") << "an opened port has no failure to tell";
}

TEST_F(CCommsTest, ListCommPortsNamesExistingDevicesByComNumber)
{
    Pty other;
    // Ports 20 and up have no default device, so COM30 is listed only because of this mapping.
    mapPort(29, other.slavePath);                    // COM30, beyond the defaults
    mapPort(6, hives.dir().file("unplugged"));        // COM7 mapped to nothing: hidden
    auto key = platform::RegKey::open(platform::Hive::CurrentUser, platform::kSerialPortsKey);
    // A value that is not a COM name, and COM257, beyond the map's range, are both written into
    // the serial-ports key and must both be ignored.
    ASSERT_EQ(key->writeString("Modem", other.slavePath), platform::kRegOk); // not a port name
    // Past the map's range, written by hand: no port of the list.
    ASSERT_EQ(key->writeString("COM257", other.slavePath), platform::kRegOk);

    // Room for 256 numbers; the count returned tells how many were filled.
    int numbers[256] = {};
    const int count = CComms::ListCommPorts(numbers, 256);
    const std::vector<int> listed(numbers, numbers + count);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_NE(std::find(listed.begin(), listed.end(), 5), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), 30), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), 7), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), 257), listed.end());
    // Each listed number n refers to zero-based port n - 1, whose device must exist.
    for (int n : listed)
        EXPECT_TRUE(std::filesystem::exists(platform::commPortDevice(n - 1))) << "COM" << n;

    // The limit caps the count: 1 gives only the lowest number, and 0 writes nothing.
    EXPECT_EQ(CComms::ListCommPorts(numbers, 1), 1);
    EXPECT_EQ(numbers[0], listed.front());
    EXPECT_EQ(CComms::ListCommPorts(numbers, 0), 0);
}

TEST(PortMappingTest, UnmappedPortsNameTheDefaultDevices)
{
    testsupport::ScopedHives hives;
    platform::reloadRegistry();
    // The defaults follow from the cases: ports 0 to 3 are ttyS0 to ttyS3, 4 to 11 are ttyUSB0 to
    // ttyUSB7, 12 to 19 are ttyACM0 to ttyACM7, and port 20 and up, as well as -1, have no device.
    EXPECT_EQ(platform::commPortDevice(0), "/dev/ttyS0");
    EXPECT_EQ(platform::commPortDevice(3), "/dev/ttyS3");
    EXPECT_EQ(platform::commPortDevice(4), "/dev/ttyUSB0");
    EXPECT_EQ(platform::commPortDevice(11), "/dev/ttyUSB7");
    EXPECT_EQ(platform::commPortDevice(12), "/dev/ttyACM0");
    EXPECT_EQ(platform::commPortDevice(19), "/dev/ttyACM7");
    EXPECT_EQ(platform::commPortDevice(20), "");
    EXPECT_EQ(platform::commPortDevice(99), "");
    EXPECT_EQ(platform::commPortDevice(-1), "");
    platform::reloadRegistry();
}

TEST(PortMappingTest, TheSerialDevicesOfAFolderComeByKindAndNumberThenTheirLinks)
{
    testsupport::TempDir dev;
    // Only a known kind followed by digits counts: tty1, ttyS, ttySx, null and the .lock file must
    // all be left out.
    for (const char* name : {"ttyS10", "ttyS2", "ttyACM0", "ttyUSB1", "ttyUSB0", "tty1", "ttyS", "ttySx", "null",
                             "ttyUSB0.lock"})
        dev.write(name, "");
    dev.write("serial/by-id/usb-FTDI_FT232R-if00-port0", "");
    dev.write("serial/by-id/usb-Arduino_Uno-if00", "");
    const std::string d = dev.str();
    // The order is by kind (S, then USB, then ACM), then numerically within a kind, so ttyS2 comes
    // before ttyS10; the by-id links follow, sorted by name.
    EXPECT_EQ(platform::listSerialDevices(d),
              (std::vector<std::string>{d + "/ttyS2", d + "/ttyS10", d + "/ttyUSB0", d + "/ttyUSB1", d + "/ttyACM0",
                                        d + "/serial/by-id/usb-Arduino_Uno-if00",
                                        d + "/serial/by-id/usb-FTDI_FT232R-if00-port0"}));
    // A folder that does not exist yields an empty list.
    EXPECT_EQ(platform::listSerialDevices(dev.file("none")), std::vector<std::string>{});
}

// A name mapped here, or written into the hive's file by hand while the program runs (seen
// once the map is read again), names its device; bad names are refused.
TEST(PortMappingTest, AMappedNameOrOneWrittenByHandNamesItsDevice)
{
    testsupport::ScopedHives hives;
    platform::reloadRegistry();
    EXPECT_EQ(platform::commPortDevice(40), "");
    // mapCommPort takes the COM number (41), while commPortDevice takes the zero-based port (40).
    ASSERT_EQ(platform::mapCommPort(41, "/dev/pts/7"), platform::kRegOk);
    EXPECT_EQ(platform::commPortDevice(40), "/dev/pts/7");
    EXPECT_NE(testsupport::readFile(hives.user()).find("\"COM41\"=\"/dev/pts/7\""), std::string::npos);
    // COM0, COM257 and an empty device are refused with kRegBadName.
    const std::pair<int, const char*> refused[] = {{0, "/dev/x"}, {257, "/dev/x"}, {3, ""}};
    for (const auto& [number, device] : refused)
        EXPECT_EQ(platform::mapCommPort(number, device), platform::kRegBadName) << number << device;

    std::string text = testsupport::readFile(hives.user());
    // The line ending already used in the file is reused, so the entry written by hand matches the
    // rest of the file.
    const char* lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    text.insert(text.find("\"COM41\""), std::string("\"COM42\"=\"/dev/ttyX\"") + lineEnd);
    testsupport::writeFile(hives.user(), text);
    // The edit takes effect only after refreshCommPortMap, and the earlier mapping survives the
    // reread.
    EXPECT_EQ(platform::commPortDevice(41), "") << "not read again yet";
    platform::refreshCommPortMap();
    EXPECT_EQ(platform::commPortDevice(41), "/dev/ttyX");
    EXPECT_EQ(platform::commPortDevice(40), "/dev/pts/7");
    platform::reloadRegistry();
}

} // namespace

namespace {

TEST_F(CCommsTest, APausedReaderLeavesTheDevicesAnswersToAnotherUserOfTheHandle)
{
    CComms comms;
    openAsync(comms);
    // While reading is paused, the bytes stay in the device for whoever reads the handle; nothing
    // is queued, so readAll returns empty.
    comms.PauseReading();
    pty.send("ack");
    // The mode switch reads the answer itself, from the handle.
    std::string answer;
    char buffer[16];
    while (answer.size() < 3) {
        pollfd p{comms.GetHandle(), POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, -1), 1);
        const ssize_t n = ::read(comms.GetHandle(), buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(answer, "ack");
    EXPECT_EQ(readAll(comms, 16), "");
    // After ResumeReading the reader picks up new bytes and announces them as before.
    comms.ResumeReading();
    pty.send("more");
    EXPECT_EQ(nextNotify().wParam, 4);
    EXPECT_EQ(readAll(comms, 4), "more");
}

TEST_F(CCommsTest, AFarEndThatHangsUpIsAnnouncedOnceMore)
{
    CComms comms;
    openAsync(comms);
    EXPECT_FALSE(comms.HasHungUp());
    pty.closeMaster();
    // The hang-up brings one more announcement with a count of 0, after which HasHungUp reports
    // true.
    const Message m = nextNotify();
    EXPECT_EQ(m.id, kNotify);
    EXPECT_EQ(m.wParam, 0);
    EXPECT_TRUE(comms.HasHungUp());
    // A pause after the reader ended does not wait for it.
    comms.PauseReading();
    comms.ResumeReading();
}

} // namespace
