// Plinto as a real program: its command line, messages and exit codes, and the bytes and
// line settings it leaves on a pseudo-terminal.
#include "tests/board/BoardTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using boardtest::FakeBoard;
using boardtest::PseudoTerminal;
using boardtest::runBoardProgram;

namespace {

// Every expected output starts with this banner, and each message below is joined to it with no
// separator, so an extra or missing line end fails the exact comparison.
const std::string Banner = "\r\nPlinto. Ver. 1.01";
const std::string Usage = "\r\nUsage:"
                          "\r\nPlinto <port> <baud> <options> <text>"
                          "\r\nPlinto /dev/ttyUSB0 9600 7E1 \"Sample Text\""
                          "\r\nPlinto /dev/ttyUSB1 4800 8N1 \"Sample Text\""
                          "\r\nPlinto /dev/ttyS1 115200 7O2 \"Sample Text\"";
const std::string Sent = "\r\nData was sent successfully";

// Every refusal ends with status 1. The cases expect only exactly four arguments to pass: none,
// three and five all print the usage text. A path that opens but is no terminal (/dev/null) is
// refused just like one that does not exist.
TEST(Plinto, RefusesWrongCommandLinesAndPortsItCannotOpen)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"no arguments", {}, Banner + Usage},
        {"three arguments", {"/dev/ttyS1", "9600", "8N1"}, Banner + Usage},
        {"five arguments", {"/dev/ttyS1", "9600", "8N1", "a", "b"}, Banner + Usage},
        {"missing port", {"/nonexistent/ttyS9", "9600", "8N1", "x"},
         Banner + "\r\nFailed open port: '/nonexistent/ttyS9'"},
        {"not a terminal", {"/dev/null", "9600", "8N1", "x"}, Banner + "\r\nFailed open port: '/dev/null'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = runBoardProgram("Plinto", c.args);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, 1);
    }
}

TEST(Plinto, SendsTheTextWithTheSpeedAndFramingAsked)
{
    // Each row gives the speed the line should end with and the two flags the pseudo-terminal
    // keeps. A baud the program does not support (14400, or a number far beyond any speed) is
    // expected to leave 9600. "57600 baud" is expected to be read as 57600. Options that are too
    // short or carry an unknown parity letter keep one stop bit and no odd parity.
    const struct {
        const char* baud;
        const char* options;
        std::string text;
        speed_t speed;
        bool twoStopBits, oddParity;
    } cases[] = {
        {"9600", "7E1", "Sample Text", B9600, false, false},
        {"115200", "7O2", "line one\nline two\r\n", B115200, true, true},
        {"4800", "8x1", "x", B4800, false, false},
        {"14400", "8N1", "unsupported speed", B9600, false, false},
        {"99999999999", "8n2", "huge speed", B9600, true, false},
        {"57600 baud", "7", "short options", B57600, false, false},
        {"2400", "", "no options", B2400, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baud << " " << c.options);
        PseudoTerminal line;
        // The board is made before the program runs, so it is reading the line while the text goes
        // out; received() later stops it and hands back what came.
        FakeBoard board(line, std::nullopt);
        const auto result = runBoardProgram("Plinto", {line.path(), c.baud, c.options, c.text});
        EXPECT_EQ(result.out, Banner + Sent);
        EXPECT_EQ(result.exitCode, 0);
        // The text must arrive byte for byte with its line ends untranslated, as the 115200 case
        // carries "\n" and "\r\n".
        EXPECT_EQ(board.received(), c.text);

        // The pseudo-terminal keeps 8 data bits and no parity whatever is asked, but it keeps
        // the speed, the stop bits and the odd-parity flag the program set.
        const termios t = line.attributes();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_EQ((t.c_cflag & PARODD) != 0, c.oddParity);
    }
}

TEST(Plinto, ReportsATextThatDidNotGoOut)
{
    const struct {
        const char* name;
        std::string text;
        bool lineFull;
    } cases[] = {
        {"empty text", "", false},
        {"line that takes nothing", "Sample Text", true},
    };
    // The empty text and a line that takes nothing both report n=-1 with status 1; the far end is
    // drained and checked only for the empty text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal line;
        // The line is filled before the program opens the port, so its first write already finds
        // no room.
        if (c.lineFull)
            line.fillTowardsBoard();
        const auto result = runBoardProgram("Plinto", {line.path(), "9600", "8N1", c.text});
        EXPECT_EQ(result.out, Banner + "\r\nCannot send data to port (n=-1)");
        EXPECT_EQ(result.exitCode, 1);
        if (!c.lineFull) {
            EXPECT_EQ(line.drain(), "");
        }
    }
}

TEST(Plinto, SendsALongTextWholeToAFarEndThatReads)
{
    // Several times what the line holds at once: it goes out in many writes.
    std::string text;
    for (int i = 0; text.size() < 100 * 1024; ++i)
        text += "line " + std::to_string(i) + "\n";
    PseudoTerminal line;
    FakeBoard board(line, std::nullopt);
    const auto result = runBoardProgram("Plinto", {line.path(), "115200", "8N1", text});
    EXPECT_EQ(result.out, Banner + Sent);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(board.received(), text);
}

TEST(Plinto, ReportsALongTextThatAFarEndNeverReads)
{
    const std::string prefix = Banner + "\r\nCannot send data to port (n=";
    // There is no FakeBoard here, so the program's writes fill the line until it takes nothing
    // more; both sizes must report a count between 1 and size - 1.
    for (size_t size : {64u * 1024, 120u * 1024}) {
        SCOPED_TRACE(size);
        PseudoTerminal line; // nobody reads its far end
        const std::string text(size, 'x');
        const auto result = runBoardProgram("Plinto", {line.path(), "9600", "8N1", text});
        EXPECT_EQ(result.exitCode, 1);
        // rfind(prefix, 0) == 0 holds only when the output starts with the prefix; ASSERT ends the
        // case before stoi meets a message of another shape.
        ASSERT_EQ(result.out.rfind(prefix, 0), 0u) << result.out;
        ASSERT_EQ(result.out.back(), ')');
        // stoi reads the digits after "n=" and stops at the closing parenthesis, so "...(n=123)"
        // gives 123.
        const int n = std::stoi(result.out.substr(prefix.size()));
        EXPECT_GT(n, 0) << "what fitted went out";
        EXPECT_LT(n, static_cast<int>(size));
    }
}

} // namespace
