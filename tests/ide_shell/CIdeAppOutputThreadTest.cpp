// The output entry called from a worker thread, as the debugger's callbacks call it: the text
// reaches the main window on the user-interface thread, and the worker goes on only after it
// has been handled.
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace ide;

TEST(CIdeAppOutputThread, AWorkerWaitsUntilTheMainWindowHasTheText)
{
    testsupport::ScopedHives hives;
    testsupport::TempDir program;
    platform::reloadRegistry();

    std::vector<std::string> received;
    platform::ThreadId handledOn;
    platform::MessageTarget frame([&](const platform::Message& m) {
        handledOn = platform::currentThreadId();
        received.push_back(*TakeOutputText(m.lParam));
        return intptr_t(0);
    });
    CIdeApp app(program.str());
    app.SetMainWindow(frame.handle());

    std::atomic<std::size_t> seenByWorker{0};
    platform::Thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_DEBUG), NewOutputText("line " + std::to_string(i)));
            seenByWorker = received.size(); // handled before the call returned
        }
    });
    EXPECT_EQ(platform::waitWithPump(worker.finished()), platform::WaitResult::Signaled);
    worker.join();
    EXPECT_EQ(received, (std::vector<std::string>{"line 0", "line 1", "line 2"}));
    EXPECT_EQ(seenByWorker, 3u);
    EXPECT_EQ(handledOn, platform::currentThreadId());
    platform::reloadRegistry();
}

TEST(CIdeAppOutputThread, TextForAWindowWhoseThreadEndsIsFreed)
{
    // Leak checkers (the sanitizer build) see a payload that nobody freed.
    testsupport::TempDir program;
    CIdeApp app(program.str());
    platform::Event windowMade, mayEnd;
    platform::WindowHandle window;
    platform::Thread uiThread([&] {
        platform::MessageTarget frame([](const platform::Message&) { return intptr_t(0); });
        window = frame.handle();
        windowMade.set();
        mayEnd.wait();
    });
    windowMade.wait();
    app.SetMainWindow(window);
    platform::Thread sender([&] {
        app.OnIdeOutput(MakeOutputWParam(IDE_OUTPUT_TEXT, IDE_PANE_BUILD), NewOutputText("never shown"));
    });
    mayEnd.set(); // the window's thread ends without handling the message
    uiThread.join();
    sender.join();
    EXPECT_FALSE(app.HasMainWindow());
}
