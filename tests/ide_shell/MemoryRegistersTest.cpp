// The memory and registers windows of the real frame during a debug session of blinky,
// built by the real SDCC toolkit and stopped at a breakpoint in its delay loop: a register
// changed bit by bit and one typed in place are what the simulator holds and what the
// program goes on with; a byte typed in the memory window is in the simulator's memory;
// while the program runs, both windows refuse changes and say why; a dialog opened from the
// registers window leaves the document the user chose active.
#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CEditExDlg.h"
#include "ide/debugger/ui/CIdeHexEdit.h"
#include "ide/debugger/ui/CInplaceEdit.h"
#include "ide/debugger/ui/CMemoryBar.h"
#include "ide/debugger/ui/CRegListCtrl.h"
#include "ide/debugger/ui/CRegisterBar.h"
#include "ide/debugger/ui/DebugStatusText.h"
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/app/CIdeApp.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocumentFrame.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_shell/FrameDebugFixture.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace ide;
using testsupport::whenShown;

namespace fs = std::filesystem;

namespace {

constexpr int kXdata = 3; // the kit simulator's fourth space

class MemoryRegistersTest : public FrameDebugFixture {
protected:
    MemoryRegistersTest()
    {
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        project = dir.file("blinky/blinky.prj");
    }
    static int rowOf(const CRegListCtrl& list, const std::string& name)
    {
        for (int row = 0; row < list.rowCount(); ++row)
            if (const CCell* cell = list.Cells().ShownCell(CCell::kNameColumn, row); cell && cell->text == name)
                return row;
        return -1;
    }
    static QPoint cell(const CRegListCtrl& list, int row, int column)
    {
        return list.visualRect(list.model()->index(row, column)).center();
    }
    static uint32_t reg(CIdeApp& app, const char* name) { return app.GetDebugSession()->GetSimulator()->GetRegister(name); }
    static uint8_t peek(CIdeApp& app, int space, uint32_t address)
    {
        uint8_t byte = 0;
        uint32_t read = 0;
        app.GetDebugSession()->GetSimulator()->ReadMemory(address, &byte, 1, &read, space);
        return byte;
    }

    std::string project;
};

TEST_F(MemoryRegistersTest, ChangesInTheWindowsReachTheSimulatorAndTheProgram)
{
    RunningIde ide(project, {1200, 900});
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    ASSERT_NE(OpenAndBuild(ide, "blinky/blinky.c", "blinky/blinky.hex"), nullptr);

    // A breakpoint on the inner loop of delay_ms(ms), whose ms SDCC keeps in R7:R6.
    CSourceDoc* delay = OpenSource(app, dir.file("blinky/delay.c"));
    ASSERT_NE(delay, nullptr);
    ToggleBreakpointAt(frame, *delay, 8);
    press(frame, Qt::Key_F5);
    ASSERT_NE(app.GetDebugSession(), nullptr);
    ASSERT_TRUE(settle(app));
    ASSERT_EQ(executionLine(*delay), 8);
    frame.Bar(cmd::BAR_REGISTERS)->show();
    frame.Bar(cmd::BAR_MEMORY)->show();
    QCoreApplication::processEvents();

    // The first round of delay_ms(500): ms is 499 after the while's decrement.
    CRegListCtrl& list = *frame.RegisterBar()->List();
    const int r6 = rowOf(list, "R6"), r7 = rowOf(list, "R7");
    ASSERT_GE(r6, 0);
    ASSERT_GE(r7, 0);
    ASSERT_EQ(reg(app, "R7"), 0x01u);
    ASSERT_EQ(reg(app, "R6"), 0xF3u);
    EXPECT_EQ(list.item(r6, CCell::kValueColumn)->text(), QStringLiteral("F3"));
    const uint32_t ledBefore = reg(app, "P1") & 1;

    // R7's bit 0 cleared in the bit editor, as the user clicks it.
    QString title;
    QTimer::singleShot(0, &frame, [&] {
        auto* editor = qobject_cast<CEditExDlg*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        title = editor->windowTitle();
        QTest::mouseClick(editor->BitButton(0), Qt::LeftButton);
        QTest::mouseClick(editor->OkButton(), Qt::LeftButton);
    });
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell(list, r7, CCell::kNameColumn));
    EXPECT_EQ(title, QStringLiteral("Register: R7"));
    // The frame is the active window again once the dialog closed.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    EXPECT_EQ(reg(app, "R7"), 0x00u);
    EXPECT_EQ(list.item(r7, CCell::kValueColumn)->text(), QStringLiteral("00"));

    // R6 typed over in place.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell(list, r6, CCell::kValueColumn));
    ASSERT_TRUE(list.Editor()->isVisible());
    list.Editor()->selectAll();
    QTest::keyClicks(list.Editor(), QStringLiteral("00"));
    QTest::keyClick(list.Editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(reg(app, "R6"), 0x00u);
    EXPECT_EQ(reg(app, "R7"), 0x00u);

    // With ms 0 the program leaves delay_ms after this round, toggles the LED and comes
    // back with a fresh 500: the next stop is in a new call, not the next round.
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(settle(app));
    EXPECT_EQ(executionLine(*delay), 8);
    EXPECT_EQ(reg(app, "R6"), 0xF3u) << "a second round of the same call would have left 0xF2";
    EXPECT_EQ(reg(app, "P1") & 1, ledBefore ^ 1);
    EXPECT_EQ(list.item(r6, CCell::kValueColumn)->text(), QStringLiteral("F3"));

    // A byte typed in the memory window's XDATA.
    CMemoryBar& memory = *frame.MemoryBar();
    ASSERT_GT(memory.GetSpaceCount(), kXdata);
    ASSERT_EQ(memory.SpaceList()->itemText(kXdata), QStringLiteral("XDATA"));
    memory.SpaceList()->setCurrentIndex(kXdata);
    memory.OnSpaceChosen(kXdata);
    CIdeHexEdit& hex = *memory.HexView();
    QTest::mouseClick(hex.viewport(), Qt::LeftButton, {}, hex.CellCenter(hex.Model().HexColumn(), 4));
    ASSERT_EQ(hex.Model().GetCurrent(), 0x20u);
    QTest::keyClicks(&hex, QStringLiteral("3c"));
    EXPECT_EQ(peek(app, kXdata, 0x20), 0x3C);
    EXPECT_EQ(memory.GetSpace(kXdata).bytes[0x20], 0x3C);

    // Running (the breakpoint cleared): both windows refuse and say why.
    ToggleBreakpointAt(frame, *delay, 8);
    press(frame, Qt::Key_F5);
    ASSERT_TRUE(app.GetDebugSession()->IsBusy());
    QTest::keyClicks(&hex, QStringLiteral("7"));
    EXPECT_EQ(frame.statusBar()->currentMessage(), kMemoryWhileRunningText);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell(list, r6, CCell::kValueColumn));
    EXPECT_FALSE(list.Editor()->isVisible());
    EXPECT_EQ(frame.statusBar()->currentMessage(), kRegisterWhileRunningText);
    frame.Router().execute(cmd::BREAK);
    EXPECT_EQ(peek(app, kXdata, 0x21), 0x00);

    press(frame, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(app.GetDebugSession(), nullptr);
}

// A dialog opened from the registers window, the bit editor or Ctrl+O's file dialog, leaves the
// document the user chose active once it closed and the window manager made the frame the
// active window again: not the first document of the tab bar.
TEST_F(MemoryRegistersTest, ADialogFromTheRegistersLeavesTheChosenDocumentActive)
{
    enum class Opened { BitEditor, OpenFileDialog };
    enum class Closed { Escape, Ok };
    struct Case {
        const char* what;
        Opened opened;
        Closed closed;
    };
    const Case cases[] = {
        {"the bit editor closed with Escape", Opened::BitEditor, Closed::Escape},
        {"the bit editor closed with OK", Opened::BitEditor, Closed::Ok},
        {"Ctrl+O's file dialog closed with Escape", Opened::OpenFileDialog, Closed::Escape},
    };

    RunningIde ide(project, {1200, 900});
    ASSERT_TRUE(ide.started);
    CIdeApp& app = ide.app;
    CMainFrame& frame = ide.Frame();
    CSourceDoc* blinky = OpenAndBuild(ide, "blinky/blinky.c", "blinky/blinky.hex");
    ASSERT_NE(blinky, nullptr);
    CSourceDoc* delay = OpenSource(app, dir.file("blinky/delay.c"));
    ASSERT_NE(delay, nullptr);
    ToggleBreakpointAt(frame, *delay, 8);
    press(frame, Qt::Key_F5);
    ASSERT_NE(app.GetDebugSession(), nullptr);
    ASSERT_TRUE(settle(app));
    frame.Bar(cmd::BAR_REGISTERS)->show();
    QCoreApplication::processEvents();
    CRegListCtrl& list = *frame.RegisterBar()->List();
    const int psw = rowOf(list, "PSW");
    ASSERT_GE(psw, 0);
    const uint32_t pswBefore = reg(app, "PSW");

    c_MDITabs& tabs = frame.Tabs();
    auto tabOf = [&](CSourceDoc& doc) {
        for (int i = 0; i < tabs.count(); ++i)
            if (tabs.tabText(i).startsWith(QString::fromStdString(doc.GetFileName())))
                return i;
        return -1;
    };
    auto activeDocument = [&]() -> CSourceDoc* {
        QMdiSubWindow* sub = frame.MdiArea()->activeSubWindow();
        auto* frameOfDoc = qobject_cast<platform::DocumentFrame*>(sub);
        return frameOfDoc ? dynamic_cast<CSourceDoc*>(frameOfDoc->GetActiveDocument()) : nullptr;
    };
    ASSERT_EQ(tabOf(*blinky), 0);
    const int chosenTab = tabOf(*delay);
    ASSERT_GT(chosenTab, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The user clicks the other document's tab, then the PSW value in the registers.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(chosenTab).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(activeDocument(), delay);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell(list, psw, CCell::kValueColumn));
        ASSERT_TRUE(list.Editor()->hasFocus());

        bool shown = false;
        if (c.opened == Opened::BitEditor) {
            whenShown<CEditExDlg>([&](CEditExDlg& editor) {
                shown = true;
                if (c.closed == Closed::Ok)
                    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
                else
                    QTest::keyClick(&editor, Qt::Key_Escape);
            });
            QTest::mouseDClick(list.Editor(), Qt::LeftButton, {}, list.Editor()->rect().center());
        } else {
            whenShown<QFileDialog>([&](QFileDialog& dialog) {
                shown = true;
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            frame.Router().updateAll();
            QTest::keyClick(list.Editor(), Qt::Key_O, Qt::ControlModifier);
        }
        ASSERT_TRUE(shown);
        // The window manager gives the frame the focus back.
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        settle(app);

        EXPECT_EQ(activeDocument(), delay);
        EXPECT_EQ(tabs.currentIndex(), chosenTab);
        EXPECT_EQ(reg(app, "PSW"), pswBefore);
    }

    press(frame, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(app.GetDebugSession(), nullptr);
}

} // namespace
