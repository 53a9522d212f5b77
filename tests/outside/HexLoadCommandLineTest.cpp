// The loader program's port and speed arguments: a number out of range, or no plain decimal,
// is refused with the program's text for a bad port or speed before any port is opened,
// however large it is; the largest COM number and speed are taken and go on to the port. The
// ports that wrapped numbers would land on are mapped to a file whose openings are watched.
#include "platform/Process.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"
#include "tests/outside/RunProgram.h"
#include "tests/platform/SerialPortMap.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using outsidetest::RunProgram;
using platform::quoteCommandArgument;

constexpr const char* kBadPortOrSpeed = "hexload: bad port or baud rate\n";

struct ArgumentCase {
    const char* name;
    const char* com;
    const char* baud;
    const char* says; // how the output begins ({device}: the watched file); none: the bad port or speed text
    int openings;     // of the watched file
};

// Counts the openings of one file from the moment the watch is set.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& path)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), watch_(::inotify_add_watch(fd_, path.c_str(), IN_OPEN))
    {
    }
    ~OpenWatch() { ::close(fd_); }
    bool watching() const { return fd_ >= 0 && watch_ >= 0; }
    // The openings queued so far: the kernel queues each one as it happens, so once the
    // program has exited all of its openings are here.
    int openings() const
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += (event->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return count;
    }

private:
    int fd_;
    int watch_;
};

class HexLoadArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(HexLoadArguments, AreRefusedBeforeAnyPortIsOpenedOrGoOnToTheDevice)
{
    const ArgumentCase& c = GetParam();
    ASSERT_TRUE(testsupport::builtInBin({"hexload"}));
    testsupport::ScopedHives hives;
    platform::reloadRegistry();
    testsupport::TempDir dir;
    const std::string hex = dir.write("prog.hex", ":03000000020003F8\r\n:00000001FF\r\n");
    const std::string device = dir.write("device", "");
    // COM1 and COM5 are where 4294967297 and 4294967301 wrap to, COM257 the first number past
    // the map's range (written by hand, as the map itself refuses it); COM256 is the last.
    for (int port : {0, 4, 255, 256})
        ASSERT_TRUE(testsupport::mapSerialPort(port, device));
    OpenWatch watch(device);
    ASSERT_TRUE(watch.watching()) << std::strerror(errno);

    const std::string program = (testsupport::binaryDir() / "bin" / "hexload").string();
    const outsidetest::RunResult run =
        RunProgram(quoteCommandArgument(program) + " " + quoteCommandArgument(c.com) + " " +
                       quoteCommandArgument(c.baud) + " " + quoteCommandArgument(hex),
                   dir.str());
    ASSERT_TRUE(run.started) << run.output;
    EXPECT_EQ(run.exitCode, 1);
    if (c.says) {
        std::string says = c.says;
        says.replace(says.find("{device}"), 8, device);
        EXPECT_TRUE(run.output.starts_with(says)) << run.output;
    } else {
        EXPECT_EQ(run.output, kBadPortOrSpeed);
    }
    EXPECT_EQ(watch.openings(), c.openings) << run.output;
    platform::reloadRegistry();
}

// A port and speed that are taken end in the port's own failure: a file is no serial port.
const ArgumentCase kArgumentCases[] = {
    {"port 2^32 plus 1", "4294967297", "9600", nullptr, 0},
    {"port 2^32 plus 5", "4294967301", "9600", nullptr, 0},
    {"port 2^64 plus 1", "18446744073709551617", "9600", nullptr, 0},
    {"port minus 1", "-1", "9600", nullptr, 0},
    {"port 0", "0", "9600", nullptr, 0},
    {"port with a blank before", " 5", "9600", nullptr, 0},
    {"port with a plus sign", "+5", "9600", nullptr, 0},
    {"port with text behind", "5x", "9600", nullptr, 0},
    {"port empty", "", "9600", nullptr, 0},
    {"port past the map", "257", "9600", nullptr, 0},
    {"last port", "256", "9600", "Cannot open COM256 ({device}): it is no serial port", 1},
    {"speed 2^32 plus 10600", "5", "4294977896", nullptr, 0},
    {"speed 2^64 plus 1", "5", "18446744073709551617", nullptr, 0},
    {"speed minus 1", "5", "-1", nullptr, 0},
    {"speed 0", "5", "0", nullptr, 0},
    {"speed with a blank before", "5", " 9600", nullptr, 0},
    {"speed with a plus sign", "5", "+9600", nullptr, 0},
    {"speed with text behind", "5", "9600x", nullptr, 0},
    {"speed empty", "5", "", nullptr, 0},
    {"speed past 32 bits", "5", "2147483648", nullptr, 0},
    // Taken, then judged by the port: no line speed has this number.
    {"fastest speed", "5", "2147483647",
     "Cannot open COM5 ({device}): 2147483647 baud is not a speed a serial port can take", 0},
    {"usual port and speed", "5", "9600", "Cannot open COM5 ({device}): it is no serial port", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, HexLoadArguments, ::testing::ValuesIn(kArgumentCases), testsupport::CaseName{});

} // namespace
