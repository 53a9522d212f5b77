// The hex edit controls under the mouse and the keyboard: clicks past the data, selecting
// and the clipboard in both directions, the keys the control keeps from the window around
// it, what the memory window's view refuses, and its changed bytes in a red that reads on a
// light and a dark palette.
#include "ide/debugger/ui/CHexEditCtrl.h"
#include "ide/debugger/ui/CIdeHexEdit.h"
#include "platform/ColourContrast.h"
#include "tests/platform_ui/PaintedContrast.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <vector>

using namespace ide;

namespace {

QByteArray binaryOnClipboard()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    return mime ? mime->data(QString::fromLatin1(CHexEditCtrl::kBinaryDataFormat)) : QByteArray();
}

template <class Control>
class HexEditWidgetTest : public ::testing::Test {
protected:
    HexEditWidgetTest()
    {
        // A window shortcut on Ctrl+C, as the frame's Edit menu has.
        QAction* copy = window.addAction(QStringLiteral("Copy"));
        copy->setShortcut(QKeySequence::Copy);
        QObject::connect(copy, &QAction::triggered, [this] { ++windowCopies; });
        window.setCentralWidget(hex);
        window.resize(600, 300);
        const std::vector<uint8_t> bytes = {0x41, 0x0A, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49};
        hex->SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        hex->setFocus();
        QApplication::clipboard()->clear();
    }
    void clickCell(int column, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(hex->viewport(), Qt::LeftButton, modifiers, hex->CellCenter(column, row));
    }
    const HexEditModel& model() const { return hex->Model(); }

    QApplication& qt = testsupport::qtApp();
    QMainWindow window;
    Control* hex = new Control;
    int windowCopies = 0;
};

using CHexEditCtrlTest = HexEditWidgetTest<CHexEditCtrl>;
using CIdeHexEditTest = HexEditWidgetTest<CIdeHexEdit>;

TEST_F(CHexEditCtrlTest, AClickPastTheDataTakesTheLastByte)
{
    // Ten bytes: a full row and two; a click right of the short row, and one below it.
    const int charColumn = model().CharColumn();
    clickCell(charColumn + 7, 1);
    EXPECT_EQ(model().GetCurrent(), 9u);
    EXPECT_EQ(model().GetMode(), HexEditModel::kCharColumn);
    clickCell(model().HexColumn(), 0);
    clickCell(model().HexColumn() + 3, 5);
    EXPECT_EQ(model().GetCurrent(), 9u);
    EXPECT_EQ(model().GetMode(), HexEditModel::kHighNibble);
    // The address column takes the row's first byte.
    clickCell(2, 1);
    EXPECT_EQ(model().GetMode(), HexEditModel::kAddressColumn);
    EXPECT_EQ(model().GetCurrent(), 8u);
}

TEST_F(CHexEditCtrlTest, ABackwardsSelectionIsCopiedAndCutInOrder)
{
    // From byte 3 back to byte 0 in the character column, with Shift and a click.
    const int charColumn = model().CharColumn();
    clickCell(charColumn + 3, 0);
    clickCell(charColumn, 0, Qt::ShiftModifier);
    int64_t start = 0, end = 0;
    hex->GetSel(start, end);
    ASSERT_EQ(start, 3);
    ASSERT_EQ(end, 0);
    QTest::keyClick(hex, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(windowCopies, 0) << "the control keeps Ctrl+C";
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A.B"));
    EXPECT_EQ(binaryOnClipboard(), QByteArray("\x41\x0A\x42", 3));

    QTest::keyClick(hex, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(model().GetData(), (std::vector<uint8_t>{0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49}));
    EXPECT_EQ(model().GetCurrent(), 0u);

    // Pasted over a selection of the same size, in the hex column.
    QTest::keyClick(hex, Qt::Key_Tab);
    ASSERT_EQ(model().GetMode(), HexEditModel::kHighNibble);
    QTest::keyClick(hex, Qt::Key_End);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(hex, Qt::Key_Left, Qt::ShiftModifier);
    hex->GetSel(start, end);
    ASSERT_EQ(start - end, 3);
    QTest::keyClick(hex, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(model().GetData(), (std::vector<uint8_t>{0x43, 0x44, 0x45, 0x41, 0x0A, 0x42, 0x49}));
}

TEST_F(CHexEditCtrlTest, DraggingSelectsAndTheHexColumnCopiesDigits)
{
    const int hexColumn = model().HexColumn();
    QTest::mousePress(hex->viewport(), Qt::LeftButton, {}, hex->CellCenter(hexColumn, 0));
    QTest::mouseMove(hex->viewport(), hex->CellCenter(hexColumn + 3 * 2, 0));
    QTest::mouseRelease(hex->viewport(), Qt::LeftButton, {}, hex->CellCenter(hexColumn + 3 * 2, 0));
    int64_t start = 0, end = 0;
    hex->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    hex->OnEditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("41 0A 42 "));
    // A plain click clears it.
    clickCell(hexColumn, 1);
    EXPECT_FALSE(hex->IsSelected());
}

TEST_F(CIdeHexEditTest, CopiesButNeitherCutsNorPastes)
{
    const std::vector<uint8_t> before = model().GetData();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(hex, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(hex, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(binaryOnClipboard(), QByteArray("\x41\x0A\x42", 3));
    QTest::keyClick(hex, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(hex, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(hex, Qt::Key_Delete);
    QTest::keyClick(hex, Qt::Key_Insert);
    EXPECT_EQ(model().GetData(), before);

    std::unique_ptr<QMenu> menu(hex->MakeContextMenu());
    ASSERT_NE(menu, nullptr);
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text();
    // Copy shows the key the control takes for it.
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("&Copy\tCtrl+C"), QStringLiteral("Select &All")}));

    // No data: no menu at all.
    hex->SetData(nullptr, 0);
    EXPECT_EQ(hex->MakeContextMenu(), nullptr);
}

TEST_F(CIdeHexEditTest, ChangedBytesStandOutInTheirRedOnALightAndADarkPalette)
{
    // Large enough that every digit has a stroke of whole pixels, whatever the font.
    hex->setFont(QFont(QStringLiteral("Monospace"), 20));
    hex->resize(hex->size() + QSize(1, 0));
    hex->SetBytesPerRow(4); // a row that fits the window in that font
    std::vector<uint8_t> bytes = model().GetData();
    for (const testsupport::DesktopPalette& desktop : testsupport::desktopPalettes()) {
        SCOPED_TRACE(desktop.name);
        testsupport::ScopedAppPalette palette(desktop.make());
        hex->BeginStop();
        bytes[2] = bytes[2] == 'Z' ? 'W' : 'Z';
        hex->SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_TRUE(model().IsChanged(2));
        ASSERT_FALSE(model().IsChanged(3));
        hex->clearFocus(); // no caret over the bytes
        const QImage shot = hex->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int w = hex->CharWidth(), lh = hex->LineHeight();
        const struct {
            const char* name;
            int column;
            bool red;
        } cells[] = {
            {"changed byte's digits", model().HexColumn() + 3 * 2, true},
            {"changed byte's character", model().CharColumn() + 2, true},
            {"unchanged byte's digits", model().HexColumn() + 3 * 3, false},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE(c.name);
            const QRect rect(c.column * w, 0, (c.column >= model().CharColumn() ? 1 : 2) * w, lh);
            const testsupport::PaintedInk painted = testsupport::paintedInk(shot, rect);
            EXPECT_GE(painted.contrast, platform::kPictureContrast) << painted.named;
            EXPECT_EQ(testsupport::isRed(painted.ink), c.red) << painted.named;
        }
    }
}

} // namespace
