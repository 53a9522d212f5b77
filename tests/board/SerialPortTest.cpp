// The serial-port module: speeds, the attributes it builds and applies, and writing and
// reading with a time-out on a pseudo-terminal.
#include "board/PortHandle.h"
#include "board/SerialPort.h"
#include "tests/board/BoardTestSupport.h"

#include <chrono>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace board;
using boardtest::PseudoTerminal;

namespace {

TEST(BaudToSpeed, MapsTheSupportedBaudsAndNothingElse)
{
    // The ten standard bauds map to their speed constants. Every other value is expected to give
    // B9600: one between them (14400), zero, a negative one, or one above the table (230400).
    const struct {
        int baud;
        speed_t speed;
    } cases[] = {
        {300, B300}, {600, B600}, {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600},
        {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
        {14400, B9600}, {0, B9600}, {-9600, B9600}, {230400, B9600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaudToSpeed(c.baud), c.speed) << c.baud;
}

// Attributes as another program may have left a port: even parity, two stop bits, hardware
// flow control, line editing, echo, output translation.
termios usedAttributes()
{
    // The struct is zero-initialised, so every flag not set below is known to be off before the
    // builder runs.
    termios t{};
    // Of these control flags, HUPCL is the only one the builder is expected to keep; the size,
    // parity, mark/space and flow-control bits must all be replaced or cleared.
    t.c_cflag = CS6 | PARENB | CMSPAR | CSTOPB | CRTSCTS | HUPCL;
    t.c_iflag = ICRNL | IXON | IXOFF | INPCK | ISTRIP | BRKINT;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    // VMIN 0, VTIME 50 and 19200 below all differ from what every case expects afterwards, so each
    // change is visible.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 50;
    cfsetispeed(&t, B19200);
    cfsetospeed(&t, B19200);
    return t;
}

TEST(BuildSerialAttributes, SetsFramingAndRawModeWhateverThePortHadBefore)
{
    // Per the expectations, parity 0 is none, 1 odd and 2 even, while 3 or -1 give none. Data bits
    // outside 5..8 fall back to CS8, and any stop-bit count other than 2 gives one stop bit.
    const struct {
        int baud, dataBits, stopBits, parity;
        tcflag_t size;
        bool twoStopBits, parityOn, parityOdd;
    } cases[] = {
        {9600, 8, 1, 0, CS8, false, false, false},
        {115200, 7, 2, 2, CS7, true, true, false},
        {300, 5, 1, 1, CS5, false, true, true},
        {4800, 6, 2, 0, CS6, true, false, false},
        {57600, 9, 3, 3, CS8, false, false, false},
        {14400, 0, 0, -1, CS8, false, false, false},
    };
    for (const auto& c : cases) {
        // The trace runs data bits, parity and stop bits together, as in "9600 801".
        SCOPED_TRACE(testing::Message() << c.baud << " " << c.dataBits << c.parity << c.stopBits);
        termios t = usedAttributes();
        BuildSerialAttributes(t, c.baud, c.dataBits, c.stopBits, c.parity);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_EQ((t.c_cflag & PARENB) != 0, c.parityOn);
        EXPECT_EQ((t.c_cflag & PARODD) != 0, c.parityOdd);
        EXPECT_EQ(t.c_cflag & CMSPAR, 0u) << "mark or space parity left from before";
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
        EXPECT_NE(t.c_cflag & HUPCL, 0u) << "control flags it does not own stay";
        EXPECT_EQ(t.c_iflag, tcflag_t(IGNBRK));
        EXPECT_EQ(t.c_oflag, 0u);
        EXPECT_EQ(t.c_lflag, 0u);
        // Under termios, VMIN 1 with VTIME 1 makes a read wait for a first byte, then return once
        // a tenth of a second passes with no more.
        EXPECT_EQ(t.c_cc[VMIN], 1);
        EXPECT_EQ(t.c_cc[VTIME], 1);
        EXPECT_EQ(cfgetispeed(&t), BaudToSpeed(c.baud));
        EXPECT_EQ(cfgetospeed(&t), BaudToSpeed(c.baud));
    }
}

// A port opened on a pseudo-terminal. The pseudo-terminal itself forces 8 data bits and no
// parity, so framing beyond stop bits is checked on the builder above.
class OpenPortTest : public testing::Test {
protected:
    // Each test gets a new line, whose slave the test uses to set foreign attributes before the
    // port opens.
    PseudoTerminal line;
};

TEST_F(OpenPortTest, AppliesSpeedStopBitsAndRawModeOverWhatThePortHad)
{
    const struct {
        int baud, stopBits;
        speed_t speed;
        bool twoStopBits;
    } cases[] = {
        {9600, 1, B9600, false},
        {115200, 2, B115200, true},
        {14400, 1, B9600, false},
        {1200, 3, B1200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        termios before = usedAttributes();
        // This goes through the test's own slave descriptor, so the port opens on a line already
        // carrying these settings.
        ASSERT_EQ(tcsetattr(line.slave(), TCSANOW, &before), 0);

        PortHandle port(OpenSerialPort(line.path().c_str(), c.baud, 8, c.stopBits, 0));
        ASSERT_GE(port.fd(), 0);
        termios t{};
        ASSERT_EQ(tcgetattr(port.fd(), &t), 0);
        // 14400 is expected to come out as 9600, and a stop-bit count of 3 as one stop bit.
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
        // Mark/space and odd parity and hardware flow control, all set by usedAttributes, must be
        // gone.
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR | CRTSCTS), 0u);
        EXPECT_EQ(t.c_iflag, tcflag_t(IGNBRK));
        EXPECT_EQ(t.c_oflag, 0u);
        EXPECT_EQ(t.c_lflag, 0u);
        EXPECT_EQ(t.c_cc[VMIN], 1);
        EXPECT_EQ(t.c_cc[VTIME], 1);
    }
}

TEST_F(OpenPortTest, DropsWhatArrivedBeforeItWasOpened)
{
    // The fresh line is still in line-editing mode, so the line end makes "stale" readable;
    // opening the port must discard it, leaving a zero-second read to report -2.
    line.sendFromBoard("stale\n");
    PortHandle port(OpenSerialPort(line.path().c_str(), 9600, 8, 1, 0));
    ASSERT_GE(port.fd(), 0);
    char c = 0;
    EXPECT_EQ(ReadWithTimeout(port.fd(), &c, 1, 0), -2);
}

TEST(OpenSerialPort, FailsWithNothingLeftOpenWhenThePathIsNoTerminal)
{
    // The line is made before the first count, so its descriptors are counted both times.
    const boardtest::PseudoTerminal line; // its descriptors are open before the count
    char file[] = "/tmp/board-serial-XXXXXX";
    const int fileFd = mkstemp(file);
    ASSERT_GE(fileFd, 0);
    close(fileFd);
    // The three paths are one that does not exist, a regular file and a directory. Each must fail
    // with a negative value and leave the descriptor count unchanged, so any descriptor opened and
    // then refused is closed again.
    for (const char* device : {"/nonexistent/ttyS9", static_cast<const char*>(file), "/tmp"}) {
        SCOPED_TRACE(device);
        const int before = boardtest::openDescriptorCount();
        EXPECT_LT(OpenSerialPort(device, 9600, 8, 1, 0), 0);
        EXPECT_EQ(boardtest::openDescriptorCount(), before);
    }
    // This removes the temporary file that mkstemp made.
    unlink(file);
}

class PortIoTest : public testing::Test {
protected:
    PseudoTerminal line;
    // Members initialise in declaration order, so line exists before its path is used here; SetUp
    // ends a test early if the open failed.
    PortHandle port{OpenSerialPort(line.path().c_str(), 9600, 8, 1, 0)};

    void SetUp() override { ASSERT_GE(port.fd(), 0); }
};

TEST_F(PortIoTest, BadArgumentsTouchNothing)
{
    // The buffer keeps its "abcd" fill, so any case that read into it would show below.
    char buffer[4] = {'a', 'b', 'c', 'd'};
    // A null buffer, a zero or negative length, a negative descriptor, and FD_SETSIZE (the first
    // descriptor an fd_set cannot hold) must each give -1 for both writing and reading.
    const struct {
        int fd;
        char* buffer;
        int length;
    } cases[] = {
        {port.fd(), nullptr, 4}, {port.fd(), buffer, 0}, {port.fd(), buffer, -1}, {-1, buffer, 4},
        {FD_SETSIZE, buffer, 4},
    };
    // Bytes wait on the line, so a read that went ahead would take them.
    line.sendFromBoard("xyz");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fd << " " << c.length);
        EXPECT_EQ(WriteWithTimeout(c.fd, c.buffer, c.length, 1), -1);
        EXPECT_EQ(ReadWithTimeout(c.fd, c.buffer, c.length, 1), -1);
    }
    EXPECT_EQ(line.drain(), "") << "nothing went out";
    EXPECT_EQ(std::string(buffer, 4), "abcd") << "nothing came in";
}

TEST_F(PortIoTest, WritesTheBytesAsTheyStand)
{
    // The explicit length 14 keeps the "\0" and the bytes after it in the string; "\n", "\r\n" and
    // 0x27 must arrive untranslated.
    const std::string text("one\ntwo\r\n\x27\0end", 14);
    EXPECT_EQ(WriteWithTimeout(port.fd(), text.data(), static_cast<int>(text.size()), 1),
              static_cast<int>(text.size()));
    EXPECT_EQ(line.drain(), text);
}

TEST_F(PortIoTest, WriteGivesUpWhenTheLineTakesNothing)
{
    line.fillTowardsBoard();
    const char c = 'x';
    // With the line full, a zero time and a negative time both give -1 at once instead of waiting.
    EXPECT_EQ(WriteWithTimeout(port.fd(), &c, 1, 0), -1);
    EXPECT_EQ(WriteWithTimeout(port.fd(), &c, 1, -3), -1);
}

// In a child that an alarm ends, so that a write that blocks fails the test instead of
// holding it: the count written, or -100 - signal.
int countWrittenInChild(int fd, const std::string& bytes)
{
    // A pipe carries the count back, because the child's memory is its own; -200 stands for a pipe
    // or read that failed.
    int result[2];
    if (pipe(result) != 0)
        return -200;
    const pid_t child = fork();
    if (child == 0) {
        // If the write blocks, the alarm ends the child with a signal, and the parent reports -100
        // minus that signal's number.
        alarm(20);
        const int n = WriteWithTimeout(fd, bytes.data(), static_cast<int>(bytes.size()), 1);
        // _exit ends the child without running the atexit handlers and stdio flushing it inherited
        // from the test process.
        _exit(write(result[1], &n, sizeof n) == sizeof n ? 0 : 1);
    }
    // The parent closes its write end so the read below sees end of file, instead of waiting, when
    // the child dies before writing.
    close(result[1]);
    int n = -200, status = 0;
    const bool got = read(result[0], &n, sizeof n) == sizeof n;
    close(result[0]);
    waitpid(child, &status, 0);
    return got ? n : WIFSIGNALED(status) ? -100 - WTERMSIG(status) : -200;
}

TEST_F(PortIoTest, AWriteTakesWhatTheLineHasRoomForAndNeverWaitsForMore)
{
    // Far more than a line holds, towards a far end that never reads.
    const std::string text(256 * 1024, 'x');
    // This runs in a child so a write that blocks ends the child, not the test.
    const int n = countWrittenInChild(port.fd(), text);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, static_cast<int>(text.size()));
    // The port is left as it was opened: a blocking descriptor.
    EXPECT_EQ(fcntl(port.fd(), F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(PortIoTest, ReadsAtMostTheGivenLength)
{
    line.sendFromBoard("abcdef");
    char buffer[8] = {};
    ASSERT_EQ(ReadWithTimeout(port.fd(), buffer, 4, 1), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // A negative time counts as no wait at all, not as a failed wait.
    ASSERT_EQ(ReadWithTimeout(port.fd(), buffer, 8, -5), 2);
    EXPECT_EQ(std::string(buffer, 2), "ef");
}

TEST_F(PortIoTest, ReadWaitsAboutTheGivenTimeWhenNothingComes)
{
    char c = 0;
    const auto start = std::chrono::steady_clock::now();
    // -2 marks a timed-out read, kept apart from -1 for bad arguments and -3 for a failed read.
    EXPECT_EQ(ReadWithTimeout(port.fd(), &c, 1, 1), -2);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bounds are loose enough for a busy machine, yet a read that returned at once or waited
    // far too long fails them.
    EXPECT_GT(seconds, 0.5);
    EXPECT_LT(seconds, 5.0);
}

TEST(ReadWithTimeout, ReportsAFailedReadWhenTheLineHangsUp)
{
    // The line is held through a unique_ptr so it can be destroyed while the port stays open.
    auto line = std::make_unique<PseudoTerminal>();
    PortHandle port(OpenSerialPort(line->path().c_str(), 9600, 8, 1, 0));
    ASSERT_GE(port.fd(), 0);
    line.reset(); // the other end goes away
    char c = 0;
    // With the master gone, the read must report -3 rather than a timeout's -2.
    EXPECT_EQ(ReadWithTimeout(port.fd(), &c, 1, 1), -3);
}

} // namespace
