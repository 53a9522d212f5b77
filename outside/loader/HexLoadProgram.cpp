// The kit's loader program: hexload <COM number> <baud> <file> downloads an Intel HEX file
// to the board over that serial port (8 data bits, no parity, one stop bit) and exits with 0,
// or prints the failure and exits with 1.
#include "outside/loader/HexDownload.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::printf("usage: hexload <COM number> <baud> <file>\n");
        return 1;
    }
    char* end = nullptr;
    const long com = std::strtol(argv[1], &end, 10);
    const bool comOk = *end == '\0' && com >= 1;
    const long baud = std::strtol(argv[2], &end, 10);
    if (!comOk || *end != '\0' || baud <= 0) {
        std::printf("hexload: bad port or baud rate\n");
        return 1;
    }
    comm_settings link;
    link.port = int32_t(com - 1);
    link.baud = int32_t(baud);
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
