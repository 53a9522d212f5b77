// A fake board on the master side of a pseudo-terminal pair whose slave the user hive maps
// as a COM port, and a wait that keeps the user-interface thread's events moving.
#pragma once

#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/comms/PortMapping.h"
#include "tests/platform/SerialPortMap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace testsupport {

// Runs the events and the message queue until the condition holds; false when it did not
// within the limit (a generous bound, no timing check).
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        platform::MessageQueue::current().processPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class PtyBoard {
public:
    // With port -1 the device is left for the test to map.
    explicit PtyBoard(int port)
    {
        char name[128];
        EXPECT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        device_ = name;
        if (port >= 0)
            EXPECT_TRUE(testsupport::mapSerialPort(port, name));
    }
    ~PtyBoard()
    {
        HangUp();
        if (slave_ >= 0)
            ::close(slave_);
    }
    PtyBoard(const PtyBoard&) = delete;
    PtyBoard& operator=(const PtyBoard&) = delete;

    int Master() const { return master_; }
    const std::string& Device() const { return device_; }

    void Send(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            pollfd p{master_, POLLOUT, 0};
            if (::poll(&p, 1, 20000) <= 0)
                return;
        }
    }
    // Up to count bytes, waiting at most 20 s for them.
    std::string Receive(std::size_t count)
    {
        std::string out;
        char buffer[4096];
        while (out.size() < count) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0)
                break;
            const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - out.size()));
            if (n <= 0)
                break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    // The board goes: the slave side sees a hang-up.
    void HangUp()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string device_;
};

} // namespace testsupport
