// The registers list on the kit's simulator: a row per register with its bits, changed values
// in a red that reads on a light and a dark palette, edits in place and in the bit editor that
// write the one register edited, and no edit at all without a session or while its program
// runs.
#include "ide/debugger/ui/CEditExDlg.h"
#include "ide/debugger/ui/CInplaceEdit.h"
#include "ide/debugger/ui/CRegListCtrl.h"
#include "platform/ColourContrast.h"
#include "tests/ide_debugger_ui/StoppedSession.h"
#include "tests/platform_ui/PaintedContrast.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <map>

using namespace ide;

namespace {

class CRegListCtrlTest : public ::testing::Test {
protected:
    // The list is registered as the session's registers window so session refreshes reach it, and
    // the wait for exposure makes later clicks and grabs land on laid-out cells.
    void SetUp() override
    {
        std::string failure;
        ASSERT_TRUE(stopped.Start(failure)) << failure;
        window.setCentralWidget(list);
        window.resize(500, 600);
        stopped.host.shown.registers = list;
        list->SetSession([this] { return stopped.session.get(); });
        list->LoadRegisters(stopped.Sim());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // stopped is destroyed before the window deletes list, so the accessor is cleared first to
    // keep the list from reaching a destroyed session.
    void TearDown() override { list->SetSession({}); }

    // Rows without a shown name cell are skipped; -1 is returned when no row carries the name.
    int rowOf(const std::string& name) const
    {
        const CCell* cell = nullptr;
        for (int row = 0; row < list->rowCount(); ++row)
            if ((cell = list->Cells().ShownCell(CCell::kNameColumn, row)) && cell->text == name)
                return row;
        return -1;
    }
    // Empty text when the cell has no item.
    QString shown(int row, int column) const
    {
        const QTableWidgetItem* item = list->item(row, column);
        return item ? item->text() : QString();
    }
    // Gives viewport coordinates, which the mouse clicks on the viewport need.
    QPoint center(int row, int column) const { return list->visualRect(list->model()->index(row, column)).center(); }
    void click(int row, int column) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, center(row, column)); }
    // The editor's posted notices are handled.
    static void settle()
    {
        // Three rounds also handle notices posted while earlier ones are being handled, which one
        // round would leave queued.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Reads the simulator directly, not the list.
    uint32_t reg(const char* name) { return stopped.Sim().GetRegister(name); }
    // Every register by name, sub-registers such as PSW->CAFRSVUP included, so comparing snapshots
    // before and after an edit catches a write to any register besides the edited one.
    std::map<std::string, uint32_t> allRegisters()
    {
        std::map<std::string, uint32_t> values;
        for (int i = 0; i < stopped.Sim().GetRegisterCount(); ++i) {
            const char* name = stopped.Sim().GetRegisterName(i);
            values[name] = stopped.Sim().GetRegister(name);
        }
        return values;
    }

    QApplication& qt = testsupport::qtApp();
    QMainWindow window;
    CRegListCtrl* list = new CRegListCtrl;
    debugwindowstest::StoppedSession stopped;
};

TEST_F(CRegListCtrlTest, ARowPerRegisterWithItsBitsInExtended)
{
    // The sub-register has no row of its own, hence one register more than rows.
    ASSERT_EQ(stopped.Sim().GetRegisterCount(), list->Cells().RowCount() + 1); // one sub-register
    const int psw = rowOf("PSW");
    ASSERT_GE(psw, 0);
    EXPECT_EQ(shown(psw, CCell::kExtendedColumn), QStringLiteral("________"));
    // Opens a new stop; values are then marked changed against those of the previous stop.
    list->BeginStop();
    stopped.Sim().SetRegister("PSW", 0x88);
    stopped.Sim().SetRegister("DPTR", 0x1234);
    list->RefreshValues();
    EXPECT_EQ(shown(psw, CCell::kValueColumn), QStringLiteral("88"));
    // 0x88 has bits 7 and 3 set; with one letter per bit from bit 7 down, that shows C in the
    // first place and S in the fifth.
    EXPECT_EQ(shown(psw, CCell::kExtendedColumn), QStringLiteral("C___S___"));
    EXPECT_EQ(shown(rowOf("DPTR"), CCell::kValueColumn), QStringLiteral("1234"));
    // What changed since the last stop is marked, also when the stop is shown again.
    EXPECT_TRUE(list->IsChanged(psw, CCell::kValueColumn));
    EXPECT_FALSE(list->IsChanged(rowOf("B"), CCell::kValueColumn));
    // Refreshing within the same stop keeps the mark; only a new stop with no change clears it.
    list->RefreshValues();
    EXPECT_TRUE(list->IsChanged(psw, CCell::kValueColumn));
    list->BeginStop();
    list->RefreshValues();
    EXPECT_FALSE(list->IsChanged(psw, CCell::kValueColumn));
}

TEST_F(CRegListCtrlTest, AChangedValueStandsOutInItsRedOnALightAndADarkPalette)
{
    const int dptr = rowOf("DPTR");
    ASSERT_GE(dptr, 0);
    // Large enough that every digit has a stroke of whole pixels, whatever the font.
    const QFont large(QStringLiteral("Monospace"), 20);
    list->setFont(large);
    list->verticalHeader()->setDefaultSectionSize(QFontMetrics(large).height() + 6);
    list->scrollToItem(list->item(dptr, CCell::kValueColumn));
    // Each palette is applied for one pass and restored by its scope; DPTR moves by 0x1111, kept
    // to 16 bits, so every pass sees a change since the previous stop.
    for (const testsupport::DesktopPalette& desktop : testsupport::desktopPalettes()) {
        SCOPED_TRACE(desktop.name);
        testsupport::ScopedAppPalette palette(desktop.make());
        list->BeginStop();
        stopped.Sim().SetRegister("DPTR", (reg("DPTR") + 0x1111) & 0xFFFF);
        list->RefreshValues();
        ASSERT_TRUE(list->IsChanged(dptr, CCell::kValueColumn));
        ASSERT_FALSE(list->IsChanged(dptr, CCell::kNameColumn));
        // Converted to RGB32 so pixels can be read uniformly.
        const QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int column : {CCell::kValueColumn, CCell::kNameColumn}) {
            SCOPED_TRACE(column);
            // Inset by a pixel so grid lines are not counted as ink.
            const QRect cell = list->visualRect(list->model()->index(dptr, column)).adjusted(1, 1, -1, -1);
            const testsupport::PaintedInk painted = testsupport::paintedInk(shot, cell);
            EXPECT_GE(painted.contrast, platform::kPictureContrast) << painted.named;
            // Both cells must reach the contrast, but only the changed value is painted red; the
            // name in the same row is not.
            EXPECT_EQ(testsupport::isRed(painted.ink), column == CCell::kValueColumn) << painted.named;
        }
    }
}

TEST_F(CRegListCtrlTest, AValueTypedInPlaceWritesThatRegisterOnly)
{
    const int b = rowOf("B");
    click(b, CCell::kValueColumn);
    ASSERT_EQ(list->EditRow(), b);
    CInplaceEdit* editor = list->Editor();
    ASSERT_TRUE(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("5xZa")); // only hexadecimal digits are taken
    // The x and Z are dropped, leaving 5 and a.
    EXPECT_EQ(editor->text(), QStringLiteral("5a"));
    EXPECT_TRUE(editor->isModified());
    // Taken before Return, so only B may differ afterwards.
    std::map<std::string, uint32_t> expected = allRegisters();
    expected["B"] = 0x5A;
    stopped.host.shown.callStack.text = "<not refreshed>";
    // Return commits the edit; settle lets the posted notices end it and refresh the windows.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(list->EditRow(), -1);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(allRegisters(), expected);
    EXPECT_EQ(shown(b, CCell::kValueColumn), QStringLiteral("5A"));
    EXPECT_NE(stopped.host.shown.callStack.text, "<not refreshed>") << "the other windows follow";
}

TEST_F(CRegListCtrlTest, ALetterOfTheBitsTogglesItsBit)
{
    const int psw = rowOf("PSW");
    click(psw, CCell::kExtendedColumn);
    CInplaceEdit* editor = list->Editor();
    ASSERT_EQ(list->EditColumn(), CCell::kExtendedColumn);
    // q is not one of the bit letters, so the text and the modified flag stay unchanged.
    QTest::keyClicks(editor, QStringLiteral("q"));
    EXPECT_EQ(editor->text(), QStringLiteral("________"));
    EXPECT_FALSE(editor->isModified());
    // Each letter toggles its bit: c bit 7, f bit 5, s bit 3.
    QTest::keyClicks(editor, QStringLiteral("cfs"));
    EXPECT_EQ(editor->text(), QStringLiteral("C_F_S___"));
    // An upper-case S toggles the same bit, clearing it again.
    QTest::keyClicks(editor, QStringLiteral("S"));
    EXPECT_EQ(editor->text(), QStringLiteral("C_F_____"));
    std::map<std::string, uint32_t> expected = allRegisters();
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // C is bit 7, F bit 5: what was shown is what was written.
    EXPECT_EQ(reg("PSW"), 0xA0u);
    // The sub-register reads the same byte, so both entries expect 0xA0.
    expected["PSW"] = expected["PSW->CAFRSVUP"] = 0xA0;
    EXPECT_EQ(allRegisters(), expected);
    EXPECT_EQ(shown(psw, CCell::kExtendedColumn), QStringLiteral("C_F_____"));
}

TEST_F(CRegListCtrlTest, TheArrowsMoveTheEditWhereACellIs)
{
    const int first = 0, psw = rowOf("PSW");
    struct {
        const char* what;
        int row, column;
        Qt::Key key;
        int toRow, toColumn;
    } cases[] = {
        {"Up on the first row stays", first, CCell::kValueColumn, Qt::Key_Up, first, CCell::kValueColumn},
        {"Left in Value stays", first, CCell::kValueColumn, Qt::Key_Left, first, CCell::kValueColumn},
        {"Down to the next row", first, CCell::kValueColumn, Qt::Key_Down, first + 1, CCell::kValueColumn},
        {"Right where no bits are stays", first, CCell::kValueColumn, Qt::Key_Right, first, CCell::kValueColumn},
        {"Right to the bits", psw, CCell::kValueColumn, Qt::Key_Right, psw, CCell::kExtendedColumn},
        {"Left back to the value", psw, CCell::kExtendedColumn, Qt::Key_Left, psw, CCell::kValueColumn},
    };
    for (const auto& c : cases) {
        list->StartEdit(c.column, c.row);
        ASSERT_EQ(list->EditRow(), c.row) << c.what;
        CInplaceEdit* editor = list->Editor();
        // The cursor goes to the end for Right and the start otherwise, so the arrow leaves the
        // field instead of moving within the text.
        editor->setCursorPosition(c.key == Qt::Key_Right ? static_cast<int>(editor->text().size()) : 0);
        QTest::keyClick(editor, c.key);
        settle();
        EXPECT_EQ(list->EditRow(), c.toRow) << c.what;
        EXPECT_EQ(list->EditColumn(), c.toColumn) << c.what;
        // Each case starts from a closed edit.
        list->EndEdit();
    }
    // The name column starts no edit.
    click(psw, CCell::kNameColumn);
    EXPECT_EQ(list->EditRow(), -1);
}

TEST_F(CRegListCtrlTest, TheBitEditorWritesTheRegisterOfTheRow)
{
    const int psw = rowOf("PSW");
    stopped.Sim().SetRegister("PSW", 0x20);
    std::string title, names;
    // The hook replaces running the dialog: it records the title and bit names, clicks a bit and
    // returns the result without a modal loop.
    list->runBitEditor = [&](CEditExDlg& dialog) {
        title = dialog.windowTitle().toStdString();
        names = dialog.BitNameLabel(7)->text().toStdString() + dialog.BitNameLabel(0)->text().toStdString();
        QTest::mouseClick(dialog.BitButton(3), Qt::LeftButton); // RS0
        return static_cast<int>(QDialog::Accepted);
    };
    std::map<std::string, uint32_t> expected = allRegisters();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, center(psw, CCell::kNameColumn));
    settle();
    EXPECT_EQ(title, "Register: PSW");
    // Bit 7's label is C and bit 0's P.
    EXPECT_EQ(names, "CP");
    // Bit 3 set on 0x20 gives 0x28.
    expected["PSW"] = expected["PSW->CAFRSVUP"] = 0x28;
    EXPECT_EQ(allRegisters(), expected);
    EXPECT_EQ(shown(psw, CCell::kValueColumn), QStringLiteral("28"));

    // A double click on a value cell, whose first click starts an edit there, opens it too.
    title.clear();
    click(rowOf("SP"), CCell::kValueColumn);
    ASSERT_TRUE(list->Editor()->isVisible());
    QTest::mouseDClick(list->Editor(), Qt::LeftButton, {}, list->Editor()->rect().center());
    settle();
    EXPECT_EQ(title, "Register: SP");
    EXPECT_EQ(list->EditRow(), -1);
    // Bit 3 of SP is toggled whatever it was, hence the XOR.
    expected["SP"] ^= 0x08;
    EXPECT_EQ(allRegisters(), expected);

    // Cancel writes nothing.
    list->runBitEditor = [](CEditExDlg& dialog) {
        // The click still toggles bit 0 in the dialog, but Rejected means nothing is written.
        QTest::mouseClick(dialog.BitButton(0), Qt::LeftButton);
        return static_cast<int>(QDialog::Rejected);
    };
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, center(rowOf("SP"), CCell::kValueColumn));
    settle();
    EXPECT_EQ(allRegisters(), expected);
}

TEST_F(CRegListCtrlTest, NoEditWithoutASessionNorWhileItsProgramRuns)
{
    int opened = 0;
    list->runBitEditor = [&](CEditExDlg&) {
        ++opened;
        return static_cast<int>(QDialog::Accepted);
    };
    const int a = rowOf("A");
    // Go leaves the program running until Break, so the clicks below meet a busy session.
    ASSERT_EQ(stopped.session->Go(), 0);
    ASSERT_TRUE(stopped.session->IsBusy());
    click(a, CCell::kValueColumn);
    EXPECT_EQ(list->EditRow(), -1);
    EXPECT_EQ(debugwindowstest::statusText(window), kRegisterWhileRunningText);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, center(a, CCell::kValueColumn));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(stopped.session->Break(), 0);

    // An accessor that returns null stands for no session: neither an edit nor the bit editor may
    // open.
    list->SetSession([] { return nullptr; });
    click(a, CCell::kValueColumn);
    EXPECT_EQ(list->EditRow(), -1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, center(a, CCell::kValueColumn));
    EXPECT_EQ(opened, 0);
}

} // namespace
