// The windows of the real frame while a build's tool runs, on blinky with a pre-build or
// post-build step that waits until the test lets it go. What the window system asks for
// while it waits (a repaint, a new size) is done before the tool ends, also once the tool has
// closed its output and the runner waits for its exit; the build then goes on to blinky.hex
// as before. What a message would ask or open meanwhile (the reload question of a changed
// source, the first error's file) comes once the build is over, and the build never waits
// for it.
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/MessageBox.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"
#include "tests/ide_shell/IdeFrameTest.h"
#include "tests/ide_shell/WhileToolRuns.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace ide;

namespace fs = std::filesystem;

namespace {

// Watches one kind of event on a widget; the first one that comes while a tool runs lets the
// tool go.
class SeenWhileToolRuns : public QObject {
public:
    SeenWhileToolRuns(CIdeApp& app, QEvent::Type type, std::function<void()> release)
        : app_(app), type_(type), release_(std::move(release))
    {
    }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_ && !seen && app_.GetBuildEngine().IsToolRunning()) {
            seen = true;
            release_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CIdeApp& app_;
    QEvent::Type type_;
    std::function<void()> release_;
};

// blinky in the test's folder, its project's steps set before the frame starts.
class ToolRunFrameTest : public IdeFrameTest {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
    }
    // Sets the project file's key to the value, its line end kept.
    void SetKey(const std::string& key, const std::string& value)
    {
        const std::string project = dir.file("blinky/blinky.prj");
        std::string text = testsupport::readFile(project);
        const size_t at = text.find("\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        const size_t from = at + key.size() + 2;
        text.replace(from, text.find_first_of("\r\n", from) - from, value);
        testsupport::writeFile(project, text);
    }
    void Start() { StartFrame({dir.file("blinky/blinky.prj")}, {1000, 700}); }
    std::string BuildPaneText()
    {
        COutputListView* pane = frame().GetBuildOutput();
        std::string text;
        for (int row = 0; row < pane->RowCount(); ++row)
            text += pane->RowText(row) + "\n";
        return text;
    }
    testsupport::Gate MakeGate() { return testsupport::Gate(dir.file("gate")); }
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

class ToolRunWindowsTest : public ToolRunFrameTest, public ::testing::WithParamInterface<WindowSystemCase> {
protected:
    void SetUp() override
    {
        ToolRunFrameTest::SetUp();
        if (IsSkipped())
            return;
        // Silent, and waiting for the release file; after a minute it gives up by itself, so
        // that a frame that never answers fails the test rather than hanging it, and it ends
        // with the test's process.
        SetKey("PREBUILD COMMAND",
               "sh -c \"end=$(($(date +%s) + 60)); while [ ! -e released ] && [ $(date +%s) -lt $end ] && "
               "kill -0 $PPID; do sleep 0.02; done\"");
        Start();
    }
};

TEST_P(ToolRunWindowsTest, IsDoneBeforeTheToolEnds)
{
    const WindowSystemCase& c = GetParam();
    const std::string releaseFile = dir.file("blinky/released");
    SeenWhileToolRuns watcher(*app, c.answer, [&] { testsupport::writeFile(releaseFile, ""); });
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
    EXPECT_TRUE(fs::exists(releaseFile));
    EXPECT_TRUE(fs::exists(dir.file("blinky/blinky.hex")));
}

INSTANTIATE_TEST_SUITE_P(WhileAToolRuns, ToolRunWindowsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WindowSystemCase>& info) { return std::string(info.param.name); });

// The pre-build step closes its output, then says so with a file and waits at the gate: the
// runner has read to the end and waits for the exit. A repaint asked for once the file is
// there is done before the tool ends, so the step ends well and the build goes on.
TEST_F(ToolRunFrameTest, APaintAskedForWhileTheRunnerWaitsForTheExitIsDone)
{
    testsupport::Gate gate = MakeGate();
    const std::string closed = dir.file("closed");
    SetKey("PREBUILD COMMAND", "sh -c \"exec >&- 2>&-; : > " + closed + "; read line < " + gate.path() + "\"");
    Start();
    SeenWhileToolRuns watcher(*app, QEvent::Paint, [&] { gate.release(); });
    // The request is made in a pump that saw the file. The read after that pump meets the
    // output's end, so the paint can come only from a pump of the waits.
    WhileToolRuns asker(*app, [&] {
        if (!fs::exists(closed))
            return false;
        QWidget* viewport = frame().GetBuildOutput()->viewport();
        viewport->installEventFilter(&watcher);
        viewport->update();
        return true;
    });

    press(Qt::Key_F7);

    EXPECT_TRUE(watcher.seen);
    EXPECT_TRUE(gate.released());
    EXPECT_EQ(BuildPaneText().find("Error in pre-build step."), std::string::npos) << BuildPaneText();
    EXPECT_TRUE(fs::exists(dir.file("blinky/blinky.hex")));
}

// Every box shown, with whether a tool ran and whether the build had made its program by then.
struct AskedBox {
    std::string text;
    bool toolRunning;
    bool programMade;
};

class QuestionsAfterTheRunTest : public ToolRunFrameTest {
protected:
    // Answers as `answers` does and notes the moment of every box.
    void RecordBoxes()
    {
        forward_ = platform::setMessagePresenter([this](const platform::MessageBoxRequest& request) {
            asked.push_back({request.text, app->GetBuildEngine().IsToolRunning(),
                             fs::exists(dir.file("blinky/blinky.hex"))});
            return forward_(request);
        });
    }
    void WaitForBoxes(size_t count)
    {
        platform::UiMessagePump::pumpUntil([&] { return asked.size() >= count; },
                                           [&] { return std::to_string(asked.size()) + " boxes shown"; });
    }
    CSourceDoc* Open(const std::string& name)
    {
        return dynamic_cast<CSourceDoc*>(app->GetDocManager()->OpenDocumentFile(dir.file("blinky/" + name)));
    }
    bool IsOpen(const std::string& name)
    {
        for (platform::Document* doc : app->GetDocManager()->GetDocuments())
            if (doc->GetPathName() == dir.file("blinky/" + name))
                return true;
        return false;
    }
    // The first posted message of the id still queued for a window (or, with `thread`, for
    // the thread).
    static bool Queued(unsigned id, bool thread)
    {
        platform::Message m;
        return platform::MessageQueue::current().peek(m, id, id, platform::PeekMode::Keep) &&
               m.target.isNull() == thread;
    }

    platform::MessageBoxAnswerer answers;
    std::vector<AskedBox> asked;

private:
    platform::MessagePresenter forward_;
};

// The pre-build step adds a line to blinky.c, which is open, and waits at the gate, which
// opens once the watcher's message has come (handled or still queued). The build runs to
// its end; then the user is asked, and Yes reloads the source.
TEST_F(QuestionsAfterTheRunTest, TheReloadQuestionOfAChangedSourceComesAfterTheBuild)
{
    testsupport::Gate gate = MakeGate();
    SetKey("PREBUILD COMMAND", "sh -c \"echo '/* added */' >> blinky.c; read line < " + gate.path() + "\"");
    Start();
    CSourceDoc* doc = Open("blinky.c");
    ASSERT_NE(doc, nullptr);
    app->GetDocManager()->Watcher().WaitUntilWatching();
    answers.answer(platform::IDYES);
    RecordBoxes();
    WhileToolRuns releaser(*app, [&] {
        if (!asked.empty() || Queued(WM_IDE_DOCS_CHANGED, true))
            gate.release();
        return gate.released();
    });

    press(Qt::Key_F7);
    WaitForBoxes(1);

    EXPECT_TRUE(gate.released());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("blinky.c' was modified outside"), std::string::npos) << asked[0].text;
    EXPECT_FALSE(asked[0].toolRunning);
    EXPECT_TRUE(asked[0].programMade) << BuildPaneText();
    const CTextBuffer& buffer = doc->GetTextBuffer();
    std::vector<std::string> lines;
    for (int line = 0; line < buffer.GetLineCount(); ++line)
        lines.emplace_back(buffer.GetLineText(line), static_cast<size_t>(buffer.GetLineLength(line)));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "/* added */"), lines.end());
}

// delay.c does not compile, and the post-build step, which always runs, waits at the gate
// until the Build pane's go-to-first-error has come. The first error's file opens once the
// build is over, not while the step runs.
TEST_F(QuestionsAfterTheRunTest, TheFirstErrorsFileOpensAfterTheBuild)
{
    testsupport::Gate gate = MakeGate();
    testsupport::writeFile(dir.file("blinky/delay.c"),
                           testsupport::readFile(dir.file("blinky/delay.c")) + "\nthis is no C\n");
    SetKey("POSTBUILD COMMAND", "sh -c \"read line < " + gate.path() + "\"");
    SetKey("POSTBUILD ALWAYS EXECUTE", "yes");
    Start();
    ASSERT_EQ(app->GetOptions()->GotoFirstError, 1);
    ASSERT_FALSE(IsOpen("delay.c"));
    // Whether a tool ran as each window came up.
    std::vector<bool> openedWhileToolRan;
    QObject listening; // the connection ends with the test
    QObject::connect(frame().MdiArea(), &QMdiArea::subWindowActivated, &listening, [&](QMdiSubWindow* window) {
        if (window)
            openedWhileToolRan.push_back(app->GetBuildEngine().IsToolRunning());
    });
    WhileToolRuns releaser(*app, [&] {
        if (!openedWhileToolRan.empty() || Queued(WM_IDE_GOTO_FIRST_ERROR, false))
            gate.release();
        return gate.released();
    });

    press(Qt::Key_F7);
    platform::UiMessagePump::pumpUntil([&] { return IsOpen("delay.c"); });

    EXPECT_TRUE(gate.released());
    ASSERT_FALSE(openedWhileToolRan.empty());
    EXPECT_EQ(std::count(openedWhileToolRan.begin(), openedWhileToolRan.end(), true), 0);
    EXPECT_NE(BuildPaneText().find("Running post-build command..."), std::string::npos) << BuildPaneText();
    EXPECT_FALSE(app->GetBuildEngine().IsToolRunning());
}

} // namespace
