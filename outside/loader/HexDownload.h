// The download that the kit's loader library and loader program share: reads an Intel HEX
// file, puts the board into PROGRAM mode over the serial link and sends the file's data in
// packets, each acknowledged by the board.
#pragma once

#include "platform/comms/comm_settings.h"

#include <functional>
#include <string>

namespace loader {

// Told the percentage done after every packet (a true result cancels) and texts to show.
struct HexDownloadProgress {
    std::function<bool(int percent)> step;
    std::function<void(const std::string& text)> say;
};

// 0, or a loader code: 2105 file missing or not a regular file, 2106 a read failed, 2104 not
// a HEX file of the packets' 24-bit addresses, 2160 port cannot be opened (no device, a speed
// it cannot take; each of these said through progress, before anything is sent) or written,
// 2120 board not in PROGRAM mode, 1022 no answer, 2143 packet refused or cancelled, 2183 a
// wrong answer.
int DownloadHexFile(const comm_settings& link, int packetDelayMs, const std::string& path,
                    const HexDownloadProgress& progress);

// Switches the board over the open link: 0, 2120 or 2121 when it did not answer as asked.
int SwitchBoardMode(int fd, int mode, const std::string& runCommand);

} // namespace loader
