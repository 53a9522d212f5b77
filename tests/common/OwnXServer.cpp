#include "tests/common/OwnXServer.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

constexpr const char* kChildMark = "TESSALY_OWN_X_SERVER";

std::string onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Starts the X server with the arguments, in this program's environment, standard input from
// /dev/null, its output thrown away and the descriptor `keep` left open in it; -1 when it
// could not be started.
pid_t spawnServer(const std::vector<std::string>& arguments, int keep)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ::fcntl(keep, F_SETFD, 0); // inherited across the exec
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::fcntl(keep, F_SETFD, FD_CLOEXEC);
    return failed ? -1 : pid;
}

// Everything until the other end closes.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// The X server of one run: started with a display number of its own choosing, which it
// writes when it is ready for clients; ended with the object.
class XServer {
public:
    explicit XServer(const std::string& program)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        pid_ = spawnServer({program, "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                           ready[1]);
        ::close(ready[1]);
        if (pid_ > 0) {
            const std::string number = readAll(ready[0]);
            if (!number.empty() && number.back() == '\n')
                display_ = ":" + number.substr(0, number.size() - 1);
        }
        ::close(ready[0]);
    }
    ~XServer()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        waitChild(pid_);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server did not come up.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace

bool onOwnXServer()
{
    return std::getenv(kChildMark) != nullptr;
}

OwnXServerRun runCurrentTestOnOwnXServer()
{
    OwnXServerRun run;
    const std::string xvfb = onPath("Xvfb");
    if (xvfb.empty()) {
        run.whyNot = "this test needs an X display (Qt's offscreen platform has no primary selection), and the "
                     "machine has no Xvfb to start one";
        return run;
    }
    // The server writes its number only once it takes clients, and closes the pipe when it
    // fails: either way the read above ends on an event of the server's.
    XServer server(xvfb);
    if (server.display().empty()) {
        run.whyNot = "Xvfb did not start, so there is no X display for this test (Qt's offscreen platform has no "
                     "primary selection)";
        return run;
    }
    run.available = true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    run.child = runProgramAt(std::filesystem::read_symlink("/proc/self/exe"),
                             {std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()},
                             {"WAYLAND_DISPLAY"},
                             {"DISPLAY=" + server.display(), "QT_QPA_PLATFORM=xcb", std::string(kChildMark) + "=1"});
    return run;
}

} // namespace testsupport
