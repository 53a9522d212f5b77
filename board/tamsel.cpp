// tamsel: sets one terminal (1 to 4) of a switching board on a serial port to position a or b,
// after checking that the board answers its ping. The outcome is in the exit code.
#include "board/CommandLine.h"
#include "board/PortHandle.h"
#include "board/SerialPort.h"

#include <cstdio>
#include <cstring>

namespace board {

namespace {

constexpr int TerminalUnset = 255;
constexpr int PositionUnset = 0;
constexpr int PositionA = 10;
constexpr int PositionB = 20;

// The port path has always had room for 254 characters on the board; a longer one is refused
// rather than cut, so a cut path never reaches some other device.
constexpr size_t MaxPortLength = 254;

constexpr unsigned char Ping = 0x27;
constexpr unsigned char PingAnswer = 'R';

struct Options {
    const char* port = "";
    int terminal = TerminalUnset;
    int position = PositionUnset;
};

// Each option is one argument with its value right behind the letters; a later option of
// the same kind wins, and anything unknown is passed over.
Options scanOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "-s", 2) == 0) {
            options.port = arg + 2;
        } else if (std::strncmp(arg, "-t", 2) == 0) {
            const auto number = LeadingInteger(arg + 2);
            options.terminal = number && *number >= 1 && *number <= 4 ? *number : TerminalUnset;
        } else if (std::strncmp(arg, "-p", 2) == 0 && std::strlen(arg) == 3) {
            if (arg[2] == 'a' || arg[2] == 'A')
                options.position = PositionA;
            else if (arg[2] == 'b' || arg[2] == 'B')
                options.position = PositionB;
        }
    }
    return options;
}

// The board's command byte for terminal code plus position code, or 0 when there is none.
unsigned char commandByte(int sum)
{
    if (sum >= PositionA + 1 && sum <= PositionA + 4)
        return "1234"[sum - PositionA - 1];
    if (sum >= PositionB + 1 && sum <= PositionB + 4)
        return "QWER"[sum - PositionB - 1];
    return 0;
}

void printUsage()
{
    std::printf("\r\ntamsel -s[port name] -t[1|2|3|4] -p[a|b]");
    std::printf("\r\n-s - set serial port name");
    std::printf("\r\n-t - set number of terminal");
    std::printf("\r\n-p - set new position of specified terminal");
    std::printf("\r\nExamples:");
    std::printf("\r\ntamsel -s/dev/ttyUSB0 -t1 -pa");
    std::printf("\r\ntamsel -s\"/dev/ttyUSB1\" -t2 -pb");
    std::printf("\r\n");
    std::fflush(stdout);
}

} // namespace

} // namespace board

using namespace board;

int main(int argc, char** argv)
{
    if (argc - 1 <= 2) {
        printUsage();
        return 0;
    }
    std::printf("\r\n%s utility. Version: %s (%s)", "tamsel", "1.01", "13 January 2010");
    std::fflush(stdout);

    const Options options = scanOptions(argc, argv);
    const size_t portLength = std::strlen(options.port);
    if (options.position == PositionUnset || portLength == 0 || portLength > MaxPortLength) {
        std::printf("\r\nThe parameters are wrong. Please see usage of the utility.\r\n");
        printUsage();
        return 1;
    }

    PortHandle port(OpenSerialPort(options.port, 9600, 8, 1, 0));
    if (port.fd() < 0) {
        std::printf("\r\nFailed open serial port: '%s'\r\n", options.port);
        return 1;
    }
    if (WriteWithTimeout(port.fd(), &Ping, 1, 1) != 1) {
        std::printf("\r\nFailed write PING command to port\r\n");
        return 1;
    }
    unsigned char answer = 0;
    if (ReadWithTimeout(port.fd(), &answer, 1, 1) != 1) {
        std::printf("\r\nFailed read PING command answer\r\n");
        return 1;
    }
    if (answer != PingAnswer) {
        std::printf("\r\nIncorrect PING command answer\r\n");
        return 1;
    }

    // The terminal is checked only now, after the board has answered.
    const int sum = options.terminal + options.position;
    const unsigned char command = commandByte(sum);
    if (command == 0) {
        std::printf("\r\nIncorrect combination Terminal/Position (%d). Exit.\r\n", sum);
        return 1;
    }
    if (WriteWithTimeout(port.fd(), &command, 1, 1) != 1) {
        std::printf("\r\nFailed write 0x%x command to port\r\n", command);
        return 1;
    }
    return 0;
}
