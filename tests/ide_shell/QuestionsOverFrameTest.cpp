// The questions of `ide` stand over its frame, wherever they were asked from: the folder
// watcher's reload questions after an outside touch, a timer's, and those of a message a
// worker posted; whether the frame had the focus or another window was in front, the first
// question and the one after it (asked as the first is answered, when nothing has the focus)
// are boxes owned by the frame and transient for its window, so that the window manager
// keeps them on top of the window they block.
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/ui/QtMessagePresenter.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/ide_shell/IdeFrameTest.h"
#include "tests/platform_ui/WhenShown.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

using namespace ide;

namespace {

enum class Source { FolderWatcher, Timer, WorkersPost };
enum class Focus { Frame, AnotherWindow };

struct Case {
    const char* what;
    Source source;
    Focus focus;
};

const Case kCases[] = {
    {"reload questions after an outside touch, the frame in front", Source::FolderWatcher, Focus::Frame},
    {"reload questions after an outside touch, another window in front", Source::FolderWatcher, Focus::AnotherWindow},
    {"a timer's questions, the frame in front", Source::Timer, Focus::Frame},
    {"a timer's questions, another window in front", Source::Timer, Focus::AnotherWindow},
    {"the questions of a worker's message, the frame in front", Source::WorkersPost, Focus::Frame},
    {"the questions of a worker's message, another window in front", Source::WorkersPost, Focus::AnotherWindow},
};

// What a box was drawn over as it showed.
struct Shown {
    const QWidget* parent;
    const QWindow* transientParent;
};

class QuestionsOverFrame : public IdeFrameTest {
protected:
    void SetUp() override { StartFrame({}, QSize(1000, 700)); }

    // Every box is shown as a person meets it, and answered No once it is up.
    void RecordBoxes()
    {
        previous_ = platform::setMessagePresenter([this](const platform::MessageBoxRequest& request) {
            testsupport::whenShown<QMessageBox>([this](QMessageBox& box) {
                shown.push_back({box.parentWidget(), box.windowHandle() ? box.windowHandle()->transientParent() : nullptr});
                box.button(QMessageBox::No)->click();
            });
            return platform::QtMessagePresenter::show(request);
        });
    }
    void TearDown() override
    {
        platform::setMessagePresenter(std::move(previous_));
        IdeFrameTest::TearDown();
    }

    // As `touch` does: both of the file's times set (a change of its modification time alone
    // is no touch), here a little later than its own, as another program leaves them.
    static void Touch(const std::string& path)
    {
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        const timespec later = {status.st_mtim.tv_sec + 2, status.st_mtim.tv_nsec};
        const timespec times[2] = {later, later};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    static void AskTwo()
    {
        platform::messageBox("First question?", "Tessaly", platform::MB_YESNO | platform::MB_ICONQUESTION);
        platform::messageBox("Second question?", "Tessaly", platform::MB_YESNO | platform::MB_ICONQUESTION);
    }

    std::vector<Shown> shown;

private:
    platform::MessagePresenter previous_;
};

TEST_F(QuestionsOverFrame, EveryQuestionIsOwnedByTheFrameAndTransientForIt)
{
    CDocManagerEx& docs = *app->GetDocManager();
    const std::vector<std::string> files = {dir.write("src/util.c", "int util;\n"),
                                            dir.write("src/p.asm", "\tnop\n")};
    for (const std::string& file : files)
        ASSERT_NE(docs.OpenDocumentFile(file), nullptr);
    docs.Watcher().WaitUntilWatching();
    settle();
    RecordBoxes();
    platform::MessageTarget worker([](const platform::Message&) -> intptr_t {
        AskTwo();
        return 0;
    });

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        std::unique_ptr<QWidget> other;
        if (c.focus == Focus::AnotherWindow) {
            // Stands for the shell the user typed in.
            other = std::make_unique<QWidget>();
            other->setWindowTitle("shell");
            other->show();
            other->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
        } else {
            frame().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        }

        switch (c.source) {
        case Source::FolderWatcher:
            for (const std::string& file : files)
                Touch(file);
            break;
        case Source::Timer: QTimer::singleShot(0, &frame(), &AskTwo); break;
        case Source::WorkersPost: std::thread([&] { platform::postMessage(worker.handle(), 1, 0, 0); }).join(); break;
        }
        platform::UiMessagePump::pumpUntil([&] { return shown.size() >= 2; });
        settle();

        ASSERT_EQ(shown.size(), 2u);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].parent, &frame()) << "box " << i;
            EXPECT_EQ(shown[i].transientParent, frame().windowHandle()) << "box " << i;
        }
    }
}

} // namespace
