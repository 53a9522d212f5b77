// What the terminal tests share: a fake board on the master side of a pseudo-terminal pair
// whose slave the user hive maps as a COM port, and the wait for the terminal window's text.
#pragma once

#include "ide/shell/terminal/CTerminalBar.h"
#include "ide/shell/terminal/CTermEdit.h"
#include "platform/ui/UiMessagePump.h"

#include "platform/Registry.h"
#include "platform/comms/PortMapping.h"
#include "tests/platform/SerialPortMap.h"

#include <gtest/gtest.h>

#include <string>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace testsupport {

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
            if (::poll(&p, 1, -1) <= 0)
                return;
        }
    }
    // count bytes, waiting for them however long they take; fewer only when the line fails.
    std::string Receive(std::size_t count)
    {
        std::string out;
        char buffer[4096];
        while (out.size() < count) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, -1) <= 0)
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

// Waits until the terminal window holds `part`; a wait that lasts long says what the window
// shows instead, so that a test ended by its runner tells why.
inline void waitUntilTerminalHolds(const ide::CTerminalBar& bar, const QString& part,
                                   platform::WaitPlace where = {})
{
    const auto shown = [&] { return bar.Edit()->toPlainText(); };
    platform::UiMessagePump::pumpUntil([&] { return shown().contains(part); },
                                       [&] { return shown().toStdString(); }, where);
}

} // namespace testsupport
