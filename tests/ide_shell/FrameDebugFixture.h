// The set-up of a test that debugs on `ide`'s real frame a program built by the real SDCC
// toolkit (skipped when that toolkit is missing), and the steps of a user: a key pressed with
// the commands' states brought up to date, and the wait until the worker came back.
#pragma once

#include "ide/debugger/CIdeDebug.h"
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/frame/CMainFrame.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/Registry.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_debugger/SdccTestProgram.h"
#include "tests/ide_shell/KitHivesTest.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QSize>

#include <filesystem>
#include <optional>
#include <string>

namespace ide {

class FrameDebugFixture : public KitHivesTest {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so", "libsim51.so"}));
    }
    // The worker is idle and its done message handled.
    static bool settle(CIdeApp& app, platform::WaitPlace where = {})
    {
        auto idle = [&] { return !app.GetDebugSession() || !app.GetDebugSession()->IsBusy(); };
        platform::UiMessagePump::pumpUntil(idle, [] { return std::string("the debug session still runs a command"); }, where);
        KitHivesTest::settle();
        return idle();
    }
    // The frame shown and active, as a user finds it after the program started.
    static bool showActive(CMainFrame& frame)
    {
        frame.showNormal();
        frame.activateWindow();
        return QTest::qWaitForWindowActive(&frame);
    }
    // A key as the user presses it, the commands' states brought up to date first (the idle
    // updates do that between two presses of a person).
    static void press(CMainFrame& frame, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        frame.Router().updateAll();
        QTest::keyClick(&frame, key, modifiers);
    }

    // F9 on a line (1-based) of a source, as the user puts a breakpoint there or takes it away.
    static void ToggleBreakpointAt(CMainFrame& frame, CSourceDoc& doc, int line)
    {
        doc.GetView()->SetCursorPos({0, line - 1});
        press(frame, Qt::Key_F9);
    }
    // The line (1-based) of a source that the execution mark stands on, 0 for none.
    static int executionLine(CSourceDoc& doc)
    {
        const CTextBuffer& buffer = doc.GetTextBuffer();
        for (int line = 0; line < buffer.GetLineCount(); ++line)
            if (buffer.GetLineFlags(line) & LINEFLAG_EXECUTION)
                return line + 1;
        return 0;
    }
    // A file opened in the editor as a source document, or nullptr.
    static CSourceDoc* OpenSource(CIdeApp& app, const std::string& path)
    {
        return dynamic_cast<CSourceDoc*>(app.GetDocManager()->OpenDocumentFile(path));
    }
    // A source of the project opened in the editor, then F7 as the user builds: the document,
    // or nullptr (the reason added to the test's failures) when it did not open or the build
    // made no program file.
    class RunningIde;
    CSourceDoc* OpenAndBuild(RunningIde& ide, const std::string& source, const std::string& program);

    // ide started on a project with the build tree's debugger records, its main window made,
    // shown (at the size given) and active, as a user finds it; when it goes, the window is
    // closed and the application ended.
    class RunningIde {
    public:
        explicit RunningIde(const std::string& project, QSize size = {})
            : app((testsupport::binaryDir() / "bin").string())
        {
            if (!app.InitInstance({project}))
                return;
            initialised_ = true;
            debugtest::BlinkyProject::UseKitRecords(*app.GetOptions());
            window_.emplace(app);
            if (!window_->Create())
                return;
            if (size.isValid())
                Frame().resize(size);
            started = showActive(Frame());
        }
        RunningIde(const RunningIde&) = delete;
        RunningIde& operator=(const RunningIde&) = delete;
        ~RunningIde()
        {
            if (window_) {
                Frame().close();
                window_.reset();
            }
            if (initialised_)
                app.ExitInstance();
        }
        CMainFrame& Frame() { return window_->Frame(); }

        CIdeApp app;
        bool started = false;

    private:
        bool initialised_ = false;
        std::optional<IdeMainWindow> window_;
    };

    QApplication& qt = testsupport::qtApp();
};

inline CSourceDoc* FrameDebugFixture::OpenAndBuild(RunningIde& ide, const std::string& source,
                                                   const std::string& program)
{
    CSourceDoc* doc = OpenSource(ide.app, dir.file(source));
    if (!doc) {
        ADD_FAILURE() << source << " did not open";
        return nullptr;
    }
    press(ide.Frame(), Qt::Key_F7);
    if (!std::filesystem::exists(dir.file(program))) {
        ADD_FAILURE() << "F7 made no " << program;
        return nullptr;
    }
    return doc;
}

} // namespace ide
