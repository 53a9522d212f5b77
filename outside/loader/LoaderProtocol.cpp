/*
 * Cuts records into packet-sized pieces, frames them with their checksum, and moves bytes over a
 * descriptor with time-outs. SendAndAwait joins WriteAll and ReadExactly into one request and its
 * reply, and maps the outcome to loader codes.
 */
#include "outside/loader/LoaderProtocol.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace loader {

std::vector<intelhex::HexData> SplitIntoPackets(const std::vector<intelhex::HexData>& records)
{
    std::vector<intelhex::HexData> packets;
    for (const intelhex::HexData& record : records) {
        // A 150-byte record at 0x100 gives 64 bytes at 0x100, 64 at 0x140 and 22 at 0x180. An
        // empty record gives no packet.
        for (size_t at = 0; at < record.bytes.size(); at += kLinkMaxData) {
            const size_t n = std::min(kLinkMaxData, record.bytes.size() - at);
            packets.push_back({record.address + uint32_t(at),
                               std::vector<uint8_t>(record.bytes.begin() + long(at), record.bytes.begin() + long(at + n))});
        }
    }
    return packets;
}

uint8_t PacketChecksum(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = uint8_t(sum + bytes[i]);
    // The negated sum makes the summed bytes plus the checksum come to 0 mod 256.
    return uint8_t(-sum);
}

std::vector<uint8_t> FrameDataPacket(const intelhex::HexData& packet)
{
    std::vector<uint8_t> frame{kLinkStx, uint8_t(packet.bytes.size()), uint8_t(packet.address >> 16),
                               uint8_t(packet.address >> 8), uint8_t(packet.address)};
    frame.insert(frame.end(), packet.bytes.begin(), packet.bytes.end());
    // Starts after STX, the same span the board checks.
    frame.push_back(PacketChecksum(frame.data() + 1, frame.size() - 1));
    return frame;
}

bool WriteAll(int fd, const uint8_t* data, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n > 0) {
            data += n;
            count -= size_t(n);
            continue;
        }
        // A would-block or interrupted write, or one that wrote nothing, waits up to
        // kLinkReplyTimeoutMs for room. A time-out there fails the write.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kLinkReplyTimeoutMs) <= 0)
            return false;
    }
    return true;
}

bool ReadExactly(int fd, uint8_t* buffer, size_t count, int timeoutMs)
{
    while (count > 0) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        // An interrupted wait restarts with the full timeout.
        if (ready < 0 && errno == EINTR)
            continue;
        // timeoutMs applies to each wait, so a read of several bytes can take longer in total.
        if (ready <= 0 || !(p.revents & POLLIN))
            return false;
        const ssize_t n = ::read(fd, buffer, count);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // A read of 0 bytes means end of file or hang-up, and fails.
        if (n <= 0)
            return false;
        buffer += n;
        count -= size_t(n);
    }
    return true;
}

int SendAndAwait(int fd, const std::vector<uint8_t>& bytes, uint8_t expected, int timeoutMs, uint8_t* reply)
{
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        return 2160;
    uint8_t got = 0;
    if (!ReadExactly(fd, &got, 1, timeoutMs))
        return 1022;
    // The byte is stored even when it is not the expected one, so a caller can tell NAK from other
    // bytes.
    if (reply)
        *reply = got;
    return got == expected ? 0 : 2183;
}

} // namespace loader
