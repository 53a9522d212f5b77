// Plinto: writes one text to a serial port with a given speed and character framing, prints one
// result line and tells through its exit code whether every byte went out. Meant for scripts.
#include "board/CommandLine.h"
#include "board/PortHandle.h"
#include "board/SerialPort.h"

#include <cstdio>
#include <cstring>

namespace board {

namespace {

struct Framing {
    int dataBits = 8;
    int parity = 0;
    int stopBits = 1;
};

// Options such as "8N1" or "7O2": data bits, parity letter, stop bits. A character that a
// shorter text lacks keeps its default; the serial-port module maps odd values to 8 and 1.
Framing parseFraming(const char* options)
{
    Framing framing;
    const size_t length = std::strlen(options);
    if (length >= 1)
        framing.dataBits = options[0] - '0';
    if (length >= 2) {
        const char letter = options[1];
        if (letter == 'E' || letter == 'e')
            framing.parity = 2;
        else if (letter == 'O' || letter == 'o')
            framing.parity = 1;
    }
    if (length >= 3)
        framing.stopBits = options[2] - '0';
    return framing;
}

void printUsage()
{
    std::printf("\r\nUsage:");
    std::printf("\r\nPlinto <port> <baud> <options> <text>");
    std::printf("\r\nPlinto /dev/ttyUSB0 9600 7E1 \"Sample Text\"");
    std::printf("\r\nPlinto /dev/ttyUSB1 4800 8N1 \"Sample Text\"");
    std::printf("\r\nPlinto /dev/ttyS1 115200 7O2 \"Sample Text\"");
}

} // namespace

} // namespace board

using namespace board;

int main(int argc, char** argv)
{
    std::printf("\r\n%s. Ver. %s", "Plinto", "1.01");
    if (argc != 5) {
        printUsage();
        return 1;
    }

    const char* port = argv[1];
    const int baud = LeadingInteger(argv[2]).value_or(9600); // unsupported speeds open at 9600
    const Framing framing = parseFraming(argv[3]);
    const char* text = argv[4];

    PortHandle handle(OpenSerialPort(port, baud, framing.dataBits, framing.stopBits, framing.parity));
    if (handle.fd() < 0) {
        std::printf("\r\nFailed open port: '%s'", port);
        return 1;
    }

    // Each write waits at most a second for room, so a far end that stops reading ends the
    // program with a report instead of holding it for ever.
    const int length = static_cast<int>(std::strlen(text));
    int written = WriteWithTimeout(handle.fd(), text, length, 1);
    while (written > 0 && written < length) {
        const int n = WriteWithTimeout(handle.fd(), text + written, length - written, 1);
        if (n < 0)
            break;
        written += n;
    }
    if (written != length) {
        std::printf("\r\nCannot send data to port (n=%d)", written);
        return 1;
    }
    std::printf("\r\nData was sent successfully");
    return 0;
}
