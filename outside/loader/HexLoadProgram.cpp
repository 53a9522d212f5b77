// The kit's loader program: hexload <COM number> <baud> <file> downloads an Intel HEX file
// to the board over that serial port (8 data bits, no parity, one stop bit) and exits with 0,
// or prints the failure and exits with 1.
#include "outside/loader/HexDownload.h"
#include "platform/comms/SerialNumberText.h"

#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::printf("usage: hexload <COM number> <baud> <file>\n");
        return 1;
    }
    // Refused before the file is read or a port opened: a number out of range must not wrap
    // into a port or speed the user never named.
    const std::optional<int> com = platform::parseComNumber(argv[1]);
    const std::optional<int32_t> baud = platform::parseBaudRate(argv[2]);
    if (!com || !baud) {
        std::printf("hexload: bad port or baud rate\n");
        return 1;
    }
    comm_settings link;
    link.port = *com - 1;
    link.baud = *baud;
    loader::HexDownloadProgress progress;
    progress.step = [](int) { return false; };
    progress.say = [](const std::string& text) { std::printf("%s\n", text.c_str()); };
    const int rc = loader::DownloadHexFile(link, 0, argv[3], progress);
    if (rc != 0) {
        std::printf("hexload: download of %s failed with code %d\n", argv[3], rc);
        return 1;
    }
    return 0;
}
