// A board on the far side of a pseudo-terminal for the loader tests: it answers the HEX
// loaders' protocol (mode bytes, data packets, end of download) on a thread of its own and
// keeps what it was sent.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace loader {

class BoardEmulator {
public:
    // fd: the pseudo-terminal's master side, which stays the caller's.
    explicit BoardEmulator(int fd);
    ~BoardEmulator();
    BoardEmulator(const BoardEmulator&) = delete;
    BoardEmulator& operator=(const BoardEmulator&) = delete;

    // Packets after this many accepted ones are refused with NAK (negative: none).
    void RefuseAfter(int packets) { refuseAfter_ = packets; }
    // The board stops answering.
    void SetSilent(bool silent) { silent_ = silent; }

    std::map<uint32_t, uint8_t> Memory() const;
    char Mode() const { return mode_; } // 'P', 'R' or '?' before the first switch
    std::string RunCommand() const;
    int CompletedDownloads() const { return completed_; }
    int Packets() const { return packets_; }

private:
    void run();
    bool readByte(uint8_t& byte);
    void reply(uint8_t byte);
    void handlePacket();

    int fd_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    std::atomic<int> refuseAfter_{-1};
    std::atomic<char> mode_{'?'};
    std::atomic<int> completed_{0};
    std::atomic<int> packets_{0};
    mutable std::mutex mutex_;
    std::map<uint32_t, uint8_t> memory_;
    std::string runCommand_;
    std::thread thread_;
};

} // namespace loader
