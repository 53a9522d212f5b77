// The editor on the real frame: blinky's sources opened through the document manager,
// edited with the keys (auto-indent, a block tabbed and undone in one step, a line cut in
// one view and pasted in another, a line dragged), saved with Ctrl+S into bytes that keep
// the file's own line ends; a save that fails, by every command that saves; and a file
// rewritten by another process (by rename) while open.
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/output/COutputListView.h"
#include "ide/shell/output/COutputTab.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/FileSizeLimit.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"
#include "tests/ide_shell/KitHivesTest.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace ide;

namespace fs = std::filesystem;

namespace {

class EditorInFrame : public KitHivesTest {
protected:
    EditorInFrame()
    {
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        // A source with Windows line ends stays so.
        std::string text = testsupport::readFile(dir.file("blinky/delay.h"));
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        testsupport::writeFile(dir.file("blinky/delay.h"), crlf);
        app = std::make_unique<CIdeApp>((testsupport::binaryDir() / "bin").string());
        EXPECT_TRUE(app->InitInstance({dir.file("blinky/blinky.prj")}));
        window = std::make_unique<IdeMainWindow>(*app);
        EXPECT_TRUE(window->Create());
        window->Frame().showNormal();
        window->Frame().resize(1200, 800);
    }
    ~EditorInFrame() override
    {
        window.reset();
        app->ExitInstance();
    }
    CSourceDoc* Open(const std::string& name)
    {
        return dynamic_cast<CSourceDoc*>(app->GetDocManager()->OpenDocumentFile(dir.file("blinky/" + name)));
    }
    static CSourceView* ViewOf(CSourceDoc* doc) { return doc ? doc->GetView() : nullptr; }
    static std::string Line(CSourceDoc* doc, int line)
    {
        const CTextBuffer& b = doc->GetTextBuffer();
        return std::string(b.GetLineText(line), static_cast<size_t>(b.GetLineLength(line)));
    }
    // Waits (pumping) until the watcher's message has been handled, however long a busy
    // machine takes to deliver it.
    void WaitForQuestions(int count)
    {
        platform::UiMessagePump::pumpUntil([&] {
            settle();
            return app->GetDocManager()->ReloadQuestionsAsked() >= count;
        });
        QTest::qWait(100); // a second message of the same change would come now
        settle();
    }
    // Another program saves the file as editors do: a new file renamed over it.
    void RewriteByRename(const std::string& name, const std::string& text)
    {
        const std::string path = dir.file("blinky/" + name);
        pid_t child = testsupport::forkChild([&] {
            testsupport::writeFile(path + ".tmp", text);
            return std::rename((path + ".tmp").c_str(), path.c_str()) == 0 ? 0 : 1;
        });
        ASSERT_EQ(testsupport::waitChild(child), 0);
    }

    QApplication& qt = testsupport::qtApp();
    std::unique_ptr<CIdeApp> app;
    std::unique_ptr<IdeMainWindow> window;
};

TEST_F(EditorInFrame, EditsAreSavedAsTypedWithTheFilesOwnLineEnds)
{
    CSourceDoc* header = Open("delay.h");
    CSourceDoc* source = Open("delay.c");
    ASSERT_TRUE(header && source);
    EXPECT_EQ(header->GetTextBuffer().GetLineEndStyle(), LINE_END_DOS);
    EXPECT_EQ(source->GetTextBuffer().GetLineEndStyle(), LINE_END_UNIX);
    EXPECT_EQ(Open("delay.h"), header) << "open twice: the same document";
    CSourceView* h = ViewOf(header);
    ASSERT_NE(h, nullptr);
    h->setFocus();

    // The header's lines as the file has them (it ends with a line end: an empty last line).
    const std::string original = testsupport::readFile(dir.file("blinky/delay.h"));
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        size_t end = original.find("\r\n", at);
        lines.push_back(original.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    const int last = static_cast<int>(lines.size()) - 1;
    ASSERT_EQ(lines[static_cast<size_t>(last)], "");
    auto place = [](CSourceView* v, TextPoint a, TextPoint b) {
        v->SetAnchor(a);
        v->SetSelection(a, b);
        v->SetCursorPos(b);
    };

    // Typing after an indented line keeps its indentation.
    place(h, {0, last}, {0, last});
    QTest::keyClicks(h, "    int a;");
    QTest::keyClick(h, Qt::Key_Return);
    QTest::keyClicks(h, "int b;");
    EXPECT_EQ(Line(header, last), "    int a;");
    EXPECT_EQ(Line(header, last + 1), "    int b;");
    EXPECT_TRUE(header->IsModified());
    EXPECT_EQ(window->Frame().MdiArea()->activeSubWindow()->windowTitle(), "delay.h*");

    // A block tabbed, and undone in one step.
    place(h, {0, last}, {10, last + 1});
    QTest::keyClick(h, Qt::Key_Tab);
    EXPECT_EQ(Line(header, last), "\t    int a;");
    EXPECT_EQ(Line(header, last + 1), "\t    int b;");
    QTest::keyClick(h, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Line(header, last), "    int a;");
    EXPECT_EQ(Line(header, last + 1), "    int b;");

    // The second new line cut here and pasted at the top of the other document.
    place(h, {0, last + 1}, {10, last + 1});
    QTest::keyClick(h, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Line(header, last + 1), "");
    CSourceView* s = ViewOf(source);
    s->setFocus();
    place(s, {0, 0}, {0, 0});
    QTest::keyClick(s, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Line(source, 0).substr(0, 10), "    int b;");

    // The header's first line dragged down before the new line.
    h->setFocus();
    place(h, {0, 0}, {0, 1});
    auto data = h->BeginDrag();
    ASSERT_TRUE(data);
    QPoint at = h->TextToClient({0, last}) + QPoint(1, h->GetLineHeight() / 2);
    QMimeData* offered = data.get();
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, offered, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted()) << at.x() << "," << at.y() << " lines " << last;
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &drop);
    ASSERT_TRUE(drop.isAccepted());
    h->EndDrag(Qt::MoveAction);
    EXPECT_EQ(Line(header, last - 1), lines[0]);

    // Ctrl+S: the bytes are the text with CR LF between the lines, as the file had them.
    window->Frame().Router().execute(57603);
    EXPECT_FALSE(header->IsModified());
    EXPECT_EQ(window->Frame().MdiArea()->activeSubWindow()->windowTitle(), "delay.h");
    std::string expected;
    for (int i = 1; i < last; ++i)
        expected += lines[static_cast<size_t>(i)] + "\r\n";
    expected += lines[0] + "\r\n    int a;\r\n";
    EXPECT_EQ(testsupport::readFile(dir.file("blinky/delay.h")), expected);
}

TEST_F(EditorInFrame, TheBuildSavesTheModifiedSourcesFirst)
{
    CSourceDoc* doc = Open("delay.c");
    ASSERT_NE(doc, nullptr);
    CSourceView* v = ViewOf(doc);
    const int last = doc->GetTextBuffer().GetLineCount() - 1;
    v->SetAnchor({0, last});
    v->SetSelection({0, last}, {0, last});
    v->SetCursorPos({0, last});
    QTest::keyClicks(v, "/* saved by the build */");
    ASSERT_TRUE(doc->IsModified());
    window->Frame().Router().execute(32786); // Build
    settle();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(testsupport::readFile(dir.file("blinky/delay.c")).find("/* saved by the build */"), std::string::npos);
}

// A save that fails says so, naming the file and the system's cause, and leaves the file as
// it was and the document modified and open, whichever command saved it; the build that
// saves first then runs no tool at all, so it never builds the old file.
TEST_F(EditorInFrame, AFailedSaveSaysWhyAndKeepsTheDocumentModified)
{
    CSourceDoc* doc = Open("delay.c");
    ASSERT_NE(doc, nullptr);
    QTest::keyClicks(ViewOf(doc), "x");
    ASSERT_TRUE(doc->IsModified());
    const std::string path = dir.file("blinky/delay.c");
    const std::string original = testsupport::readFile(path);
    CMainFrame& frame = window->Frame();
    const bool canBuild = sdcctest::MissingSdccToolkit().empty();

    struct Cause {
        const char* what;
        std::function<void()> spoil, mend;
        std::string text; // the system's text of it
    };
    rlimit fileSize {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &fileSize), 0);
    struct sigaction fileSizeSignal {};
    ::sigaction(SIGXFSZ, nullptr, &fileSizeSignal);
    std::vector<Cause> causes = {
        // As under "ulimit -f": no file of this process may grow to the size of the source.
        {"past the file-size limit",
         [&] {
             platform::failWritesPastFileSizeLimit();
             rlimit small = fileSize;
             small.rlim_cur = original.size() / 2;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &fileSize);
             ::sigaction(SIGXFSZ, &fileSizeSignal, nullptr);
         },
         "File too large"},
    };
    // The superuser writes into any folder. A file the user may write is saved in place where
    // its folder takes no new files, so neither may be written here.
    if (::geteuid() != 0)
        causes.push_back({"a file and a folder without write permission",
                          [&] {
                              fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
                              fs::permissions(dir.file("blinky"), fs::perms::owner_write, fs::perm_options::remove);
                          },
                          [&] {
                              fs::permissions(dir.file("blinky"), fs::perms::owner_write, fs::perm_options::add);
                              fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
                          },
                          "Permission denied"});

    struct Command {
        const char* what;
        std::function<void()> run;
        bool asks; // "Save changes to ...?", answered Yes
    };
    const Command commands[] = {
        {"Save", [&] { frame.Router().execute(cmd::FILE_SAVE); }, false},
        {"Save All", [&] { frame.Router().execute(cmd::SAVE_ALL); }, false},
        {"Close", [&] { frame.Router().execute(cmd::FILE_CLOSE); }, true},
        {"Close All", [&] { frame.Router().execute(cmd::CLOSE_ALL); }, true},
        {"closing the frame", [&] { EXPECT_FALSE(frame.close()); }, true},
        {"Build", [&] { frame.Router().execute(cmd::BUILD); }, false},
    };
    for (const Cause& cause : causes) {
        for (const Command& command : commands) {
            if (std::string(command.what) == "Build" && !canBuild)
                continue;
            SCOPED_TRACE(std::string(cause.what) + ", " + command.what);
            platform::MessageBoxAnswerer boxes({platform::IDYES});
            cause.spoil();
            frame.Router().updateAll();
            command.run();
            settle();
            cause.mend();
            std::vector<std::string> expected;
            if (command.asks)
                expected.push_back("Save changes to delay.c?");
            expected.push_back("Cannot write a file:\n" + path + "\nError description: " + cause.text);
            EXPECT_EQ(boxes.texts(), expected);
            if (!boxes.shown().empty())
                EXPECT_EQ(boxes.shown().back().style, platform::MB_OK | platform::MB_ICONERROR);
            EXPECT_EQ(app->GetDocManager()->GetDocuments(), std::vector<platform::Document*>{doc});
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(frame.MdiArea()->activeSubWindow()->windowTitle(), "delay.c*");
            EXPECT_TRUE(frame.isVisible());
            EXPECT_EQ(testsupport::readFile(path), original);
            for (const auto& entry : fs::directory_iterator(dir.file("blinky")))
                EXPECT_NE(entry.path().filename().string().rfind(".delay.c.", 0), 0u) << entry.path();
            COutputListView* build = frame.GetOutputTab()->View(IDE_PANE_BUILD);
            for (int row = 0; row < build->RowCount(); ++row)
                EXPECT_EQ(build->RowText(row).find("Compiling"), std::string::npos) << build->RowText(row);
            EXPECT_FALSE(fs::exists(dir.file("blinky/blinky.hex")));
        }
    }
    // Once the cause is gone, the same document saves.
    frame.Router().execute(cmd::FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(testsupport::readFile(path), "x" + original);
}

TEST_F(EditorInFrame, ClosingTheWindowAsksAboutUnsavedEditsAndCancelKeepsItOpen)
{
    CSourceDoc* doc = Open("delay.c");
    ASSERT_NE(doc, nullptr);
    QTest::keyClicks(ViewOf(doc), "x");
    {
        platform::MessageBoxAnswerer cancel({platform::IDCANCEL});
        EXPECT_FALSE(window->Frame().close());
        ASSERT_EQ(cancel.texts().size(), 1u);
        EXPECT_EQ(cancel.texts()[0], "Save changes to delay.c?");
        EXPECT_TRUE(doc->IsModified());
    }
    platform::MessageBoxAnswerer yes({platform::IDYES});
    EXPECT_TRUE(window->Frame().close());
    EXPECT_EQ(testsupport::readFile(dir.file("blinky/delay.c")).front(), 'x');
}

TEST_F(EditorInFrame, AFileRewrittenByRenameIsOfferedOnceAndReloaded)
{
    CSourceDoc* doc = Open("blinky.c");
    ASSERT_NE(doc, nullptr);
    app->GetDocManager()->Watcher().WaitUntilWatching();
    platform::MessageBoxAnswerer answers({platform::IDYES});
    RewriteByRename("blinky.c", "void main(void)\n{\n}\n");
    WaitForQuestions(1);
    EXPECT_EQ(app->GetDocManager()->ReloadQuestionsAsked(), 1);
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_NE(answers.texts()[0].find("was modified outside"), std::string::npos);
    EXPECT_EQ(Line(doc, 0), "void main(void)");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditorInFrame, UnsavedEditsSurviveAReloadWhateverTheAnswer)
{
    CSourceDoc* doc = Open("blinky.c");
    ASSERT_NE(doc, nullptr);
    app->GetDocManager()->Watcher().WaitUntilWatching();
    CSourceView* v = ViewOf(doc);
    v->setFocus();
    QTest::keyClicks(v, "mine");
    const std::string edited = Line(doc, 0);

    {
        platform::MessageBoxAnswerer no({platform::IDNO});
        RewriteByRename("blinky.c", "theirs\n");
        WaitForQuestions(1);
        EXPECT_EQ(Line(doc, 0), edited) << "No keeps the edits";
        EXPECT_TRUE(doc->IsModified());
    }
    {
        platform::MessageBoxAnswerer yes({platform::IDYES});
        RewriteByRename("blinky.c", "theirs again\n");
        WaitForQuestions(2);
        EXPECT_EQ(Line(doc, 0), "theirs again");
        EXPECT_TRUE(doc->IsModified());
        QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Line(doc, 0), edited) << "Undo brings the edits back";
    }
    EXPECT_EQ(app->GetDocManager()->ReloadQuestionsAsked(), 2);
}

} // namespace
