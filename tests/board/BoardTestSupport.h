// What the board tests share: a pseudo-terminal pair standing for a serial line, a fake
// switching board on its master side, and running the real board programs.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

namespace boardtest {

// A pseudo-terminal pair. The code under test opens the slave's path; the test keeps the slave
// open too, so the attributes a program applied can be read back after it has ended.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& path() const { return path_; }
    int master() const { return master_; }
    int slave() const { return slave_; }
    // The line's attributes as they stand now.
    termios attributes() const;
    // Writes bytes from the board's side and waits until the slave has them. On a line still
    // in line-editing mode (a fresh one) they count only with a line end.
    void sendFromBoard(const std::string& bytes) const;
    // Leaves the line towards the board taking nothing more, as a board that stopped reading
    // leaves it (its output is stopped, and a write to it would block).
    void fillTowardsBoard() const;
    // Everything that reaches the master side until the line is quiet.
    std::string drain() const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// Plays the switching board while it lives: records every byte that arrives and answers each
// ping byte (0x27) with `pingAnswer`, or stays silent when there is none.
class FakeBoard {
public:
    FakeBoard(const PseudoTerminal& line, std::optional<char> pingAnswer);
    ~FakeBoard();
    FakeBoard(const FakeBoard&) = delete;
    FakeBoard& operator=(const FakeBoard&) = delete;

    // Stops listening and returns every byte the board received.
    std::string received();

private:
    void listen();

    const PseudoTerminal& line_;
    std::optional<char> pingAnswer_;
    std::atomic<bool> stop_{false};
    std::string bytes_;
    std::thread thread_;
};

struct ProgramResult {
    int exitCode = -1;   // -signal when a signal ended it
    std::string out;     // standard output, byte for byte
    double seconds = 0;  // from start to end
};

// Runs a board program ("Plinto" or "tamsel") with its arguments and waits for it. The
// programs are taken from TESSALY_BOARD_BIN (default: this build's programs) and started
// through TESSALY_BOARD_LAUNCHER when it is set (e.g. "qemu-arm -L /usr/arm-linux-gnueabihf").
ProgramResult runBoardProgram(const std::string& name, const std::vector<std::string>& args);

// Number of descriptors this process has open.
int openDescriptorCount();

} // namespace boardtest
