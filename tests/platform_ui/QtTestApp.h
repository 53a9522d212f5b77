// The one QApplication of a GUI test program (made on first use, under the offscreen
// platform CTest sets), with the user-interface thread's message queue driven by its loop.
// Both go when the test program's tests are done, before the thread's queue does.
#pragma once

#include "platform/ui/UiMessagePump.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace testsupport {

class QtTestApp : public ::testing::Environment {
public:
    void TearDown() override
    {
        pump.reset();
        app.reset();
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
