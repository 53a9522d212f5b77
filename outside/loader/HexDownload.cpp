#include "outside/loader/HexDownload.h"

#include "outside/intelhex/IntelHexReader.h"
#include "outside/loader/LoaderProtocol.h"
#include "platform/comms/CComms.h"

#include <chrono>
#include <thread>

namespace loader {

namespace {

// The loader codes of the reader's faults: a path that cannot be opened or is no file,
// a read that failed, a file that is no HEX file of the packets' addresses.
int loaderCodeOf(intelhex::HexReadStatus status)
{
    switch (status) {
    case intelhex::HexReadStatus::Ok:
        return 0;
    case intelhex::HexReadStatus::CannotOpen:
    case intelhex::HexReadStatus::NotAFile:
        return 2105;
    case intelhex::HexReadStatus::CannotRead:
        return 2106;
    case intelhex::HexReadStatus::TooLarge:
    case intelhex::HexReadStatus::BadRecord:
        break;
    }
    return 2104;
}

} // namespace

int SwitchBoardMode(int fd, int mode, const std::string& runCommand)
{
    std::vector<uint8_t> request;
    if (mode == 1) {
        request.push_back(kLinkRunMode);
        request.insert(request.end(), runCommand.begin(), runCommand.end());
        request.push_back('\r');
    } else {
        request.push_back(kLinkProgramMode);
    }
    const uint8_t expected = mode == 1 ? 'r' : 'p';
    if (SendAndAwait(fd, request, expected, kLinkReplyTimeoutMs) != 0)
        return mode == 1 ? 2121 : 2120;
    return 0;
}

int DownloadHexFile(const comm_settings& link, int packetDelayMs, const std::string& path,
                    const HexDownloadProgress& progress)
{
    // Every address is checked before anything is sent: one the packets cannot carry would
    // land on another, lower address.
    const intelhex::HexReadResult read =
        intelhex::ReadIntelHexFile(path, {kLinkLastAddress, "the 24-bit addresses of the loader's packets"});
    if (!read.ok()) {
        progress.say(path + ": " + read.message());
        return loaderCodeOf(read.status);
    }
    // The port is opened before the download is announced: a port that maps to no device, or
    // a speed it cannot take, is said as such and nothing is sent.
    CComms port;
    if (port.SetCommPort(&link) != COMMS_OK) {
        progress.say(port.GetOpenError());
        return 2160;
    }
    const std::vector<intelhex::HexData> packets = SplitIntoPackets(read.data);
    size_t total = 0;
    for (const intelhex::HexData& packet : packets)
        total += packet.bytes.size();
    progress.say("Downloading " + std::to_string(total) + " bytes in " + std::to_string(packets.size()) + " packets");

    const int fd = port.GetHandle();
    if (int rc = SwitchBoardMode(fd, 0, {}))
        return rc;
    for (size_t i = 0; i < packets.size(); ++i) {
        int rc = SendAndAwait(fd, FrameDataPacket(packets[i]), kLinkAck, kLinkReplyTimeoutMs);
        if (rc == 2183)
            rc = 2143; // the board refused the packet
        if (rc)
            return rc;
        if (progress.step(int((i + 1) * 100 / packets.size())))
            return 2143;
        if (packetDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(packetDelayMs));
    }
    if (int rc = SendAndAwait(fd, {kLinkEot}, kLinkAck, kLinkReplyTimeoutMs))
        return rc == 2183 ? 2143 : rc;
    progress.say("Download complete: " + std::to_string(total) + " bytes");
    return 0;
}

} // namespace loader
