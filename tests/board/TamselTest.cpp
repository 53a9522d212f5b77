// tamsel as a real program: its command line, messages and exit codes, and what it says to a
// fake switching board on a pseudo-terminal.
#include "tests/board/BoardTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using boardtest::FakeBoard;
using boardtest::PseudoTerminal;
using boardtest::runBoardProgram;

namespace {

const std::string Banner = "\r\ntamsel utility. Version: 1.01 (13 January 2010)";
const std::string Usage = "\r\ntamsel -s[port name] -t[1|2|3|4] -p[a|b]"
                          "\r\n-s - set serial port name"
                          "\r\n-t - set number of terminal"
                          "\r\n-p - set new position of specified terminal"
                          "\r\nExamples:"
                          "\r\ntamsel -s/dev/ttyUSB0 -t1 -pa"
                          "\r\ntamsel -s\"/dev/ttyUSB1\" -t2 -pb"
                          "\r\n";
// Wrong parameters print the banner, an error line and then the usage text; the usage cases with
// status 0 show the usage text alone.
const std::string WrongParameters =
    Banner + "\r\nThe parameters are wrong. Please see usage of the utility.\r\n" + Usage;
const std::string Ping = "\x27";

// This is the message for a terminal and position that make no valid pair; sum is the number the
// program prints in parentheses.
std::string combination(int sum)
{
    return "\r\nIncorrect combination Terminal/Position (" + std::to_string(sum) + "). Exit.\r\n";
}

// "<pty>" in an argument stands for the path of the test's line.
std::vector<std::string> withLine(std::vector<std::string> args, const PseudoTerminal& line)
{
    // Only the first "<pty>" in each argument is replaced; 5 is its length.
    for (std::string& arg : args)
        if (const auto at = arg.find("<pty>"); at != std::string::npos)
            arg.replace(at, 5, line.path());
    return args;
}

TEST(Tamsel, ShowsUsageAndRefusesBadCommandLinesWithoutTouchingThePort)
{
    // With "/dev/" these are 300 and 254 characters: the first is refused as a parameter error,
    // while the second passes the check and fails only when opening.
    const std::string longPath = "/dev/" + std::string(295, 'x');
    const std::string longestPath = "/dev/" + std::string(249, 'x');
    // Fewer than three arguments show the usage text with status 0. The option letter must be
    // lower case, and the position must be the single letter a or b.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string out;
        int exitCode;
    } cases[] = {
        {"no arguments", {}, Usage, 0},
        {"one argument", {"-s<pty>"}, Usage, 0},
        {"two arguments", {"-s<pty>", "-t1"}, Usage, 0},
        {"invalid position", {"-s<pty>", "-t2", "-pc"}, WrongParameters, 1},
        {"position too long", {"-s<pty>", "-t2", "-pab"}, WrongParameters, 1},
        {"upper-case option", {"-s<pty>", "-t2", "-Pa"}, WrongParameters, 1},
        {"no port", {"-t1", "-pa", "-x"}, WrongParameters, 1},
        {"empty port", {"-s", "-t1", "-pa"}, WrongParameters, 1},
        {"port of 300 characters", {"-s" + longPath, "-t1", "-pa"}, WrongParameters, 1},
        {"port of 254 characters", {"-s" + longestPath, "-t1", "-pa"},
         Banner + "\r\nFailed open serial port: '" + longestPath + "'\r\n", 1},
        {"missing port", {"-s/nonexistent/ttyS9", "-t1", "-pa"},
         Banner + "\r\nFailed open serial port: '/nonexistent/ttyS9'\r\n", 1},
        {"later port wins", {"-s<pty>", "-s/nonexistent/ttyS9", "-t1", "-pa"},
         Banner + "\r\nFailed open serial port: '/nonexistent/ttyS9'\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal line;
        // The board answers every ping, so an empty received() shows that nothing was written to
        // the line in any of these cases.
        FakeBoard board(line, 'R');
        const auto result = runBoardProgram("tamsel", withLine(c.args, line));
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(board.received(), "");
    }
}

TEST(Tamsel, PingsTheBoardThenSendsTheCommandForTerminalAndPosition)
{
    // Per the table, terminals 1 to 4 with position a send "1" to "4", and with b send Q, W, E, R.
    // The position's case does not matter, arguments may come in any order, and an unknown
    // argument or characters after the terminal digit are ignored.
    const struct {
        std::vector<std::string> args;
        std::string command; // what follows the ping; empty when nothing may
        std::string out;     // what follows the banner
        int exitCode;
    } cases[] = {
        {{"-s<pty>", "-t3", "-pb"}, "E", "", 0},
        {{"-s<pty>", "-t1", "-pa"}, "1", "", 0},
        {{"-t2", "-pa", "-s<pty>"}, "2", "", 0},
        {{"-s<pty>", "-t3", "-pA"}, "3", "", 0},
        {{"-s<pty>", "-t4", "-pa"}, "4", "", 0},
        {{"-s<pty>", "-t1", "-pB"}, "Q", "", 0},
        {{"-s<pty>", "-t2", "-pb"}, "W", "", 0},
        {{"-s<pty>", "-t4", "-pb"}, "R", "", 0},
        {{"-s<pty>", "-t4x", "-pb", "unknown"}, "R", "", 0},
        // A later option of the same kind wins; an invalid position is passed over.
        {{"-s<pty>", "-t1", "-t2", "-pa"}, "2", "", 0},
        {{"-s<pty>", "-t3", "-pa", "-pb"}, "E", "", 0},
        {{"-s<pty>", "-t3", "-pb", "-pc"}, "E", "", 0},
        // The terminal is checked only after the ping; a later invalid one unsets it.
        {{"-s<pty>", "-t2", "-t9", "-pa"}, "", combination(265), 1},
        {{"-s<pty>", "-t5", "-pa"}, "", combination(265), 1},
        {{"-s<pty>", "-t0", "-pa"}, "", combination(265), 1},
        {{"-s<pty>", "-t257", "-pa"}, "", combination(265), 1},
        {{"-s<pty>", "-t99999999999", "-pa"}, "", combination(265), 1},
        {{"-s<pty>", "-t-1", "-pb"}, "", combination(275), 1},
        {{"-s<pty>", "-pb", "-t"}, "", combination(275), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        PseudoTerminal line;
        FakeBoard board(line, 'R');
        const auto result = runBoardProgram("tamsel", withLine(c.args, line));
        EXPECT_EQ(result.out, Banner + c.out);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // The ping goes out whatever the combination, so every case expects it first.
        EXPECT_EQ(board.received(), Ping + c.command);
    }
}

TEST(Tamsel, TalksToTheBoardAt9600With8N1)
{
    PseudoTerminal line;
    termios used = line.attributes();
    // Two stop bits, odd parity and 115200 are all foreign to 9600 8N1, so each one must be seen
    // to change.
    used.c_cflag |= CSTOPB | PARODD;
    cfsetospeed(&used, B115200);
    cfsetispeed(&used, B115200);
    ASSERT_EQ(tcsetattr(line.slave(), TCSANOW, &used), 0);

    FakeBoard board(line, 'R');
    EXPECT_EQ(runBoardProgram("tamsel", {"-s" + line.path(), "-t1", "-pa"}).exitCode, 0);
    // The attributes are read back after the program has ended, through the slave the test keeps
    // open.
    const termios t = line.attributes();
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & (CSTOPB | PARODD), 0u);
}

// A board that does not answer as it should gets no command byte.
TEST(Tamsel, SendsNoCommandWhenThePingFails)
{
    const struct {
        const char* name;
        // 'X' answers the ping with a byte the program rejects; nullopt leaves it unanswered, so
        // the read times out.
        std::optional<char> answer;
        std::string out;
    } cases[] = {
        {"wrong answer", 'X', "\r\nIncorrect PING command answer\r\n"},
        {"silent board", std::nullopt, "\r\nFailed read PING command answer\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal line;
        FakeBoard board(line, c.answer);
        const auto result = runBoardProgram("tamsel", {"-s" + line.path(), "-t3", "-pb"});
        EXPECT_EQ(result.out, Banner + c.out);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(board.received(), Ping);
        // Only the silent board makes the program wait, so only that case has its time checked.
        if (!c.answer) {
            EXPECT_GT(result.seconds, 0.5) << "it waits about one second for the answer";
            EXPECT_LT(result.seconds, 5.0);
        }
    }
}

TEST(Tamsel, TakesNoAnswerThatCameBeforeItsPing)
{
    PseudoTerminal line;
    // "R" is the answer the program accepts, but it arrives before the port opens, which must
    // discard it; with the board silent, the ping then fails.
    line.sendFromBoard("R\n");
    line.drain(); // the line's echo of it
    FakeBoard board(line, std::nullopt);
    const auto result = runBoardProgram("tamsel", {"-s" + line.path(), "-t3", "-pb"});
    EXPECT_EQ(result.out, Banner + "\r\nFailed read PING command answer\r\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(board.received(), Ping);
}

TEST(Tamsel, ReportsAPingThatCannotBeSent)
{
    PseudoTerminal line;
    // There is no FakeBoard here: with the line full, the ping itself cannot be written.
    line.fillTowardsBoard();
    const auto result = runBoardProgram("tamsel", {"-s" + line.path(), "-t3", "-pb"});
    EXPECT_EQ(result.out, Banner + "\r\nFailed write PING command to port\r\n");
    EXPECT_EQ(result.exitCode, 1);
}

} // namespace
