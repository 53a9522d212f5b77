// The wire protocol between the kit's HEX loaders and the board: a mode byte answered by its
// lower-case echo ('P' -> 'p' PROGRAM mode; 'R', the run command and CR -> 'r' RUN mode);
// data packets STX, count (1-64), address (three bytes, high first), the data and a checksum
// that makes the bytes from count to checksum sum to 0, each answered by ACK or NAK; EOT
// ends a download and is answered by ACK.
#pragma once

#include "outside/intelhex/IntelHexReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loader {

inline constexpr uint8_t kLinkStx = 0x02;
inline constexpr uint8_t kLinkEot = 0x04;
inline constexpr uint8_t kLinkAck = 0x06;
inline constexpr uint8_t kLinkNak = 0x15;
inline constexpr uint8_t kLinkProgramMode = 'P';
inline constexpr uint8_t kLinkRunMode = 'R';
inline constexpr size_t kLinkMaxData = 64;
inline constexpr int kLinkReplyTimeoutMs = 2000;
// A packet names its address in three bytes: the addresses a download can reach.
inline constexpr uint32_t kLinkLastAddress = 0xFFFFFF;

// Splits the records into pieces of at most kLinkMaxData bytes.
std::vector<intelhex::HexData> SplitIntoPackets(const std::vector<intelhex::HexData>& records);
std::vector<uint8_t> FrameDataPacket(const intelhex::HexData& packet);
// The checksum of the bytes from count to the last data byte.
uint8_t PacketChecksum(const uint8_t* bytes, size_t count);

// Writes the bytes to the descriptor and waits for one reply byte: 0 when it is the expected
// one, 1022 when none came in time, 2183 for another byte, 2160 when the write failed.
// reply (when given) receives the byte read.
int SendAndAwait(int fd, const std::vector<uint8_t>& bytes, uint8_t expected, int timeoutMs,
                 uint8_t* reply = nullptr);
// Reads exactly count bytes, waiting at most timeoutMs for each: false on time-out or error.
bool ReadExactly(int fd, uint8_t* buffer, size_t count, int timeoutMs);
bool WriteAll(int fd, const uint8_t* data, size_t count);

} // namespace loader
