// The windows of the real frame while a build's tool runs: blinky with a pre-build step that
// writes nothing and waits until the test lets it go. What the window system asks for while
// it waits (a repaint, a new size) is done before the tool ends, and the build then goes on
// to blinky.hex as before.
#include "ide/shell/CBuildOutput.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"
#include "tests/ide_shell/IdeFrameTest.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <string>

using namespace ide;

namespace fs = std::filesystem;

namespace {

// Watches one kind of event on a widget; the first one that comes while a tool runs lets the
// tool go, by making the file it waits for.
class SeenWhileToolRuns : public QObject {
public:
    SeenWhileToolRuns(CIdeApp& app, QEvent::Type type, std::string releaseFile)
        : app_(app), type_(type), releaseFile_(std::move(releaseFile))
    {
    }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_ && !seen && app_.GetBuildEngine().IsToolRunning()) {
            seen = true;
            testsupport::writeFile(releaseFile_, "");
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CIdeApp& app_;
    QEvent::Type type_;
    std::string releaseFile_;
};

struct WindowSystemCase {
    const char* name;
    // What the window system asks of the frame while the tool runs.
    std::function<void(CMainFrame&)> ask;
    // The widget that must see it done, and how.
    std::function<QWidget*(CMainFrame&)> widget;
    QEvent::Type answer;
};

const WindowSystemCase kCases[] = {
    {"PaintRequest", [](CMainFrame& f) { f.GetBuildOutput()->viewport()->update(); },
     [](CMainFrame& f) -> QWidget* { return f.GetBuildOutput()->viewport(); }, QEvent::Paint},
    // Through the frame's platform window, as a window manager resizes it: the widgets learn
    // of the new size only from the window system's event.
    {"Resize", [](CMainFrame& f) { f.windowHandle()->resize(f.size() + QSize(160, 90)); },
     [](CMainFrame& f) -> QWidget* { return f.GetBuildOutput(); }, QEvent::Resize},
};

class ToolRunWindowsTest : public IdeFrameTest, public ::testing::WithParamInterface<WindowSystemCase> {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        // Silent, and waiting for the release file; after a minute it gives up by itself, so
        // that a frame that never answers fails the test rather than hanging it, and it ends
        // with the test's process.
        const std::string project = dir.file("blinky/blinky.prj");
        std::string text = testsupport::readFile(project);
        const std::string key = "PREBUILD COMMAND=";
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + key.size(),
                    "sh -c \"end=$(($(date +%s) + 60)); while [ ! -e released ] && [ $(date +%s) -lt $end ] && "
                    "kill -0 $PPID; do sleep 0.02; done\"");
        testsupport::writeFile(project, text);
        StartFrame({project}, {1000, 700});
    }
};

TEST_P(ToolRunWindowsTest, IsDoneBeforeTheToolEnds)
{
    const WindowSystemCase& c = GetParam();
    SeenWhileToolRuns watcher(*app, c.answer, dir.file("blinky/released"));
    // The request comes once the build is under way: the first time the runner lets pending
    // messages through, which is while the pre-build step runs.
    platform::MessageTarget asker([&](const platform::Message&) -> intptr_t {
        EXPECT_TRUE(app->GetBuildEngine().IsToolRunning());
        c.widget(frame())->installEventFilter(&watcher);
        c.ask(frame());
        return 0;
    });
    ASSERT_TRUE(platform::postMessage(asker.handle(), 1, 0, 0));

    press(Qt::Key_F7);

    EXPECT_TRUE(watcher.seen);
    EXPECT_TRUE(fs::exists(dir.file("blinky/released")));
    EXPECT_TRUE(fs::exists(dir.file("blinky/blinky.hex")));
}

INSTANTIATE_TEST_SUITE_P(WhileAToolRuns, ToolRunWindowsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WindowSystemCase>& info) { return std::string(info.param.name); });

} // namespace
