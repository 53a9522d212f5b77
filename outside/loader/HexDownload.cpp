#include "outside/loader/HexDownload.h"

#include "outside/loader/IntelHexFile.h"
#include "outside/loader/LoaderProtocol.h"
#include "platform/comms/CComms.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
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
    std::string text;
    if (!readFile(path, text))
        return 2105;
    std::vector<HexDataRecord> records;
    std::string error;
    if (!ParseIntelHex(text, records, error)) {
        progress.say(path + ": " + error);
        return 2104;
    }
    const std::vector<HexDataRecord> packets = SplitIntoPackets(records);
    size_t total = 0;
    for (const HexDataRecord& packet : packets)
        total += packet.bytes.size();
    progress.say("Downloading " + std::to_string(total) + " bytes in " + std::to_string(packets.size()) + " packets");

    CComms port;
    if (port.SetCommPort(&link) != COMMS_OK)
        return 2160;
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
