/*
 * Plays the board's side of the loader protocol on a thread of its own. The thread reads the
 * descriptor one byte at a time, and each command byte selects a handler. What the board was sent
 * is stored under mutex_, for the test thread to read through Memory and RunCommand. The counters
 * and mode are atomics that the test reads without the lock.
 */
#include "outside/loader/BoardEmulator.h"

#include "outside/loader/LoaderProtocol.h"

#include <poll.h>
#include <unistd.h>
#include <vector>

namespace loader {

// thread_ is the last member declared, so every other member is already initialised when run()
// starts.
BoardEmulator::BoardEmulator(int fd) : fd_(fd), thread_([this] { run(); }) {}

BoardEmulator::~BoardEmulator()
{
    stop_ = true;
    // readByte polls every 50 ms, so run() notices stop_ within about that time and the join
    // returns.
    thread_.join();
}

std::map<uint32_t, uint8_t> BoardEmulator::Memory() const
{
    std::lock_guard lock(mutex_);
    return memory_;
}

std::string BoardEmulator::RunCommand() const
{
    std::lock_guard lock(mutex_);
    return runCommand_;
}

bool BoardEmulator::readByte(uint8_t& byte)
{
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // A read of 0 bytes (hang-up) or an error ends run(), since the loop then returns false.
        if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN))
            return ::read(fd_, &byte, 1) == 1;
    }
    return false;
}

void BoardEmulator::reply(uint8_t byte)
{
    // A silent board sends nothing, so the loader's wait for a reply times out.
    if (!silent_)
        WriteAll(fd_, &byte, 1);
}

void BoardEmulator::handlePacket()
{
    uint8_t header[4];
    for (uint8_t& b : header)
        if (!readByte(b))
            return;
    // Holds header[0] data bytes plus the trailing checksum, so a count of 0 still reads one byte.
    std::vector<uint8_t> body(size_t(header[0]) + 1);
    for (uint8_t& b : body)
        if (!readByte(b))
            return;
    // STX was already taken by run(), so the sum covers the count, the address and the data. For
    // example, count 1, address 00 00 10 and data 20 sum to 0x31, which gives the checksum 0xCF.
    std::vector<uint8_t> summed(header, header + 4);
    summed.insert(summed.end(), body.begin(), body.end() - 1);
    const bool good = PacketChecksum(summed.data(), summed.size()) == body.back();
    // With RefuseAfter(2), the third and every later packet get NAK. Refused packets do not raise
    // packets_.
    if (!good || (refuseAfter_ >= 0 && packets_ >= refuseAfter_)) {
        reply(kLinkNak);
        return;
    }
    const uint32_t address = uint32_t(header[1]) << 16 | uint32_t(header[2]) << 8 | header[3];
    {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i + 1 < body.size(); ++i)
            memory_[address + uint32_t(i)] = body[i];
    }
    ++packets_;
    reply(kLinkAck);
}

void BoardEmulator::run()
{
    uint8_t byte = 0;
    while (readByte(byte)) {
        switch (byte) {
        case kLinkProgramMode:
            mode_ = 'P';
            reply('p');
            break;
        case kLinkRunMode: {
            std::string command;
            // If the read stops before CR, the partial command is still stored.
            while (readByte(byte) && byte != '\r')
                command += char(byte);
            {
                std::lock_guard lock(mutex_);
                runCommand_ = command;
            }
            mode_ = 'R';
            reply('r');
            break;
        }
        case kLinkStx:
            handlePacket();
            break;
        case kLinkEot:
            ++completed_;
            reply(kLinkAck);
            break;
        default:
            break; // line noise
        }
    }
}

} // namespace loader
