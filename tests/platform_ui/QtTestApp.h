// The one QApplication of a GUI test program (made on first use, under the offscreen
// platform CTest sets), with the user-interface thread's message queue driven by its loop.
// Both go when the test program's tests are done, before the thread's queue does.
#pragma once

#include "platform/ui/UiMessagePump.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

// True while one of Qt's pooled threads (the painting's and the global pool's) is still
// there, even one that has signalled that it ended.
inline bool qtPoolThreadsRemain()
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "Thread (pooled)")
            return true;
    }
    return false;
}

// The application waits for its pooled threads, but each still frees its own thread data
// after that wait returns. A leak check at the program's exit that does not wait for them
// to be gone takes the data of one still ending for a leak.
inline void waitForQtPoolThreadsToEnd()
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (qtPoolThreadsRemain() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class QtTestApp : public ::testing::Environment {
public:
    void TearDown() override
    {
        pump.reset();
        app.reset();
        waitForQtPoolThreadsToEnd();
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<platform::UiMessagePump> pump;
};

inline QApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "tessaly-tests";
    static char* argv[] = {name, nullptr};
    // gtest owns (and deletes) the environment it is given.
    static QtTestApp* env = static_cast<QtTestApp*>(::testing::AddGlobalTestEnvironment(new QtTestApp));
    if (!env->app) {
        env->app = std::make_unique<QApplication>(argc, argv);
        env->pump = std::make_unique<platform::UiMessagePump>();
    }
    return *env->app;
}

} // namespace testsupport
