// Owns the descriptor of an open serial port and closes it when it goes.
#pragma once

#include <unistd.h>

namespace board {

class PortHandle {
public:
    explicit PortHandle(int fd) : fd_(fd) {}
    ~PortHandle()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    PortHandle(const PortHandle&) = delete;
    PortHandle& operator=(const PortHandle&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace board
