// The memory window: the spaces the session lists, the copies it keeps of them, choosing a
// space, going to an address, and a typed byte that goes to the simulator only while a
// session's program is stopped.
#include "ide/debugger/ui/CIdeHexEdit.h"
#include "ide/debugger/ui/CIdeMaskedHexEdit.h"
#include "ide/debugger/ui/CMemoryBar.h"
#include "tests/ide_debugger_ui/StoppedSession.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMainWindow>
#include <QTest>

#include <numeric>
#include <vector>

using namespace ide;

namespace {

// Counts up from first and wraps as a byte, so filled(0x100, 0x80) runs 0x80..0xFF then
// 0x00..0x7F; that wrap is why DATA byte 0x10 is 0x90 and byte 0xFF is 0x7F in the lookup cases.
std::vector<uint8_t> filled(uint32_t length, uint8_t first)
{
    std::vector<uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Reads the names from the combo box itself, so a check sees what the user is offered rather than
// only the bar's own count.
QStringList listed(const CMemoryBar& bar)
{
    QStringList names;
    for (int i = 0; i < bar.SpaceList()->count(); ++i)
        names << bar.SpaceList()->itemText(i);
    return names;
}

class CMemoryBarTest : public ::testing::Test {
protected:
    // setCentralWidget gives the window ownership of bar, which is why the fixture creates it with
    // new and never deletes it.
    CMemoryBarTest()
    {
        window.setCentralWidget(bar);
        window.resize(600, 400);
    }
    // Two spaces, "CODE" of 8 KB and "DATA" of 256 bytes, filled.
    void twoSpaces()
    {
        bar->SetMemorySpace(0, "CODE", 0x2000);
        bar->SetMemorySpace(1, "DATA", 0x100);
        const std::vector<uint8_t> code = filled(0x2000, 0), data = filled(0x100, 0x80);
        bar->SetSpaceData(0, code.data(), 0x2000);
        bar->SetSpaceData(1, data.data(), 0x100);
    }
    // Selecting all and deleting first keeps the old address from prefixing the new digits; Return
    // is left to the caller so a test can see that typing alone moves nothing.
    void enterAddress(const QString& text)
    {
        CIdeMaskedHexEdit* entry = bar->AddressEntry();
        entry->setFocus();
        entry->selectAll();
        QTest::keyClick(entry, Qt::Key_Delete);
        QTest::keyClicks(entry, text);
    }

    // Declared before window so the application exists before any widget is built, members being
    // initialised in declaration order.
    QApplication& qt = testsupport::qtApp();
    QMainWindow window;
    CMemoryBar* bar = new CMemoryBar;
};

TEST_F(CMemoryBarTest, KeepsAtMostSixteenSpacesInTheSimulatorsOrder)
{
    // Seventeen spaces are offered; index 16 is dropped, so the count stays 16 and the last name
    // listed is S15.
    for (int i = 0; i < 17; ++i)
        bar->SetMemorySpace(i, "S" + std::to_string(i), 16);
    EXPECT_EQ(bar->GetSpaceCount(), 16);
    EXPECT_EQ(bar->SpaceList()->count(), 16);
    EXPECT_EQ(bar->SpaceList()->itemText(15), QStringLiteral("S15"));
    // A space is set in order: one past the end is refused, the same index replaced.
    bar->ResetMemorySpaces();
    // With no spaces, index 1 is one past the end and is refused, leaving the count at 0.
    bar->SetMemorySpace(1, "late", 16);
    EXPECT_EQ(bar->GetSpaceCount(), 0);
    bar->SetMemorySpace(0, "CODE", 16);
    // Index 0 again replaces CODE instead of appending, so one name is listed and the capacity
    // becomes 32.
    bar->SetMemorySpace(0, "XDATA", 32);
    EXPECT_EQ(listed(*bar), QStringList{QStringLiteral("XDATA")});
    EXPECT_EQ(bar->GetSpace(0).capacity, 32u);
    EXPECT_EQ(bar->SpaceList()->currentIndex(), 0);
}

TEST_F(CMemoryBarTest, ADeliveryLargerThanTheSpaceLeavesItsCopyAlone)
{
    twoSpaces();
    // 0x200 bytes for a space of capacity 0x100: the whole delivery is refused, so the length
    // stays 0x100 and byte 0 keeps filled's 0x80 rather than 0xEE.
    const std::vector<uint8_t> big(0x200, 0xEE);
    bar->SetSpaceData(1, big.data(), 0x200);
    EXPECT_EQ(bar->GetSpace(1).length, 0x100u);
    EXPECT_EQ(bar->GetSpace(1).bytes[0], 0x80);
    // A space not in use takes nothing either.
    bar->SetSpaceData(5, big.data(), 4);
    EXPECT_EQ(bar->GetSpaceCount(), 2);
}

TEST_F(CMemoryBarTest, TheVariablesWindowReadsTheCopiesWithinTheirSpace)
{
    twoSpaces();
    // available is what remains from offset to the end of the space's length: 0x10 in DATA leaves
    // 0x100 - 0x10 = 0xF0, in CODE 0x2000 - 0x10 = 0x1FF0; offset 0x100 equals DATA's length and
    // finds nothing, and space -1 gets no fallback.
    struct {
        uint32_t offset;
        int space;
        bool found;
        uint8_t byte;
        uint32_t available;
    } cases[] = {
        {0x10, 1, true, 0x90, 0xF0},
        {0x10, 0, true, 0x10, 0x1FF0},
        {0x10, 5, true, 0x10, 0x1FF0}, // past the spaces: space 0
        {0xFF, 1, true, 0x7F, 1},
        {0x100, 1, false, 0, 0},
        {0x10, -1, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting at 99 shows that a miss sets available to 0 instead of leaving it as it was.
        uint32_t available = 99;
        const uint8_t* bytes = bar->GetSpaceBytes(c.offset, c.space, &available);
        EXPECT_EQ(bytes != nullptr, c.found) << c.offset << " in " << c.space;
        if (bytes)
            EXPECT_EQ(*bytes, c.byte) << c.offset << " in " << c.space;
        EXPECT_EQ(available, c.available) << c.offset << " in " << c.space;
    }
    // A bar with no spaces gives null even for offset 0 of space 0; the count argument may be left
    // out.
    CMemoryBar empty;
    EXPECT_EQ(empty.GetSpaceBytes(0, 0), nullptr);
}

TEST_F(CMemoryBarTest, AnotherSpaceShowsFromItsFirstByteWithTheCaretReset)
{
    twoSpaces();
    window.show();
    ASSERT_EQ(bar->HexView()->Model().GetLength(), 0x2000u);
    // PageDown moves the top off the first page and Shift+Right makes a selection, so the switch
    // below has a scroll position, caret and selection to reset.
    bar->HexView()->setFocus();
    QTest::keyClick(bar->HexView(), Qt::Key_PageDown);
    QTest::keyClick(bar->HexView(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(bar->HexView()->IsSelected());

    bar->SpaceList()->setCurrentIndex(1);
    // The slot is called directly, so the test does not rely on how the combo box's signal is
    // connected.
    bar->OnSpaceChosen(1);
    const HexEditModel& shown = bar->HexView()->Model();
    EXPECT_EQ(bar->GetShownSpace(), 1);
    EXPECT_EQ(shown.GetLength(), 0x100u);
    EXPECT_EQ(shown.GetData()[0], 0x80);
    EXPECT_EQ(shown.GetTopIndex(), 0u);
    EXPECT_EQ(shown.GetCurrent(), 0u);
    EXPECT_FALSE(shown.IsSelected());

    // The next refresh of the shown space keeps the place; the others do not touch the view.
    QTest::keyClick(bar->HexView(), Qt::Key_Down);
    // The Down key above moved the caret one row, to 8; refreshing DATA replaces the shown bytes
    // with 2s but keeps the caret at 8, while the CODE refresh leaves the view alone.
    const std::vector<uint8_t> code(0x2000, 1), data(0x100, 2);
    bar->SetSpaceData(0, code.data(), 0x2000);
    bar->SetSpaceData(1, data.data(), 0x100);
    EXPECT_EQ(shown.GetData()[0], 2);
    EXPECT_EQ(shown.GetCurrent(), 8u);
}

TEST_F(CMemoryBarTest, EnterGoesToTheAddressTypedWhenItIsInTheSpace)
{
    twoSpaces();
    window.show();
    const HexEditModel& shown = bar->HexView()->Model();
    // "100" is read as hexadecimal, 0x100, which lies inside CODE's 0x2000 bytes, so Return puts
    // both top and caret there.
    enterAddress(QStringLiteral("100"));
    EXPECT_EQ(shown.GetTopIndex(), 0u) << "typing alone goes nowhere";
    QTest::keyClick(bar->AddressEntry(), Qt::Key_Return);
    EXPECT_EQ(shown.GetTopIndex(), 0x100u);
    EXPECT_EQ(shown.GetCurrent(), 0x100u);

    // 0xFF10 is past CODE's end, so Return is ignored and the view stays at 0x100.
    enterAddress(QStringLiteral("FF10"));
    QTest::keyClick(bar->AddressEntry(), Qt::Key_Return);
    EXPECT_EQ(shown.GetTopIndex(), 0x100u);
}

TEST_F(CMemoryBarTest, ANewListOfSpacesStartsEmptyAndForgetsWhatWasRead)
{
    twoSpaces();
    bar->SpaceList()->setCurrentIndex(1);
    // DATA is chosen here so that after the reset the shown space, index 1, no longer exists.
    bar->OnSpaceChosen(1);
    // The next session names one space only, smaller.
    bar->ResetMemorySpaces();
    bar->SetMemorySpace(0, "IRAM", 0x80);
    EXPECT_EQ(listed(*bar), QStringList{QStringLiteral("IRAM")});
    // The new space has capacity 0x80 but length 0 until its first delivery.
    EXPECT_EQ(bar->GetSpace(0).length, 0u);
    // Space 1 is gone, so its lookup falls back to space 0 and gives the same result; offset 0x80
    // equals the capacity and finds nothing.
    EXPECT_EQ(bar->GetSpaceBytes(0x10, 1), bar->GetSpaceBytes(0x10, 0));
    EXPECT_EQ(bar->GetSpaceBytes(0x80, 0), nullptr);
    // Its first delivery is shown, the space chosen before being gone.
    const std::vector<uint8_t> iram(0x80, 0x33);
    bar->SetSpaceData(0, iram.data(), 0x80);
    EXPECT_EQ(bar->GetShownSpace(), 0);
    EXPECT_EQ(bar->HexView()->Model().GetLength(), 0x80u);
    EXPECT_EQ(bar->SpaceList()->currentIndex(), 0);
}

TEST_F(CMemoryBarTest, WithoutASessionATypedDigitChangesNothing)
{
    twoSpaces();
    window.show();
    bar->HexView()->setFocus();
    // No session is set, so the digit writes nothing: byte, caret, nibble mode and the bar's copy
    // all stay as they were.
    QTest::keyClick(bar->HexView(), Qt::Key_7);
    const HexEditModel& shown = bar->HexView()->Model();
    EXPECT_EQ(shown.GetData()[0], 0x00);
    EXPECT_EQ(shown.GetCurrent(), 0u);
    EXPECT_EQ(shown.GetMode(), HexEditModel::kHighNibble);
    EXPECT_EQ(bar->GetSpace(0).bytes[0], 0x00);
}

class CMemoryBarSessionTest : public CMemoryBarTest {
protected:
    // Order matters: the session must exist before the bar is registered as its memory window and
    // given the accessor, and RefreshAll then lists the simulator's spaces and delivers their
    // bytes before the window is shown.
    void SetUp() override
    {
        std::string failure;
        ASSERT_TRUE(stopped.Start(failure)) << failure;
        stopped.host.shown.memory = bar;
        bar->SetSession([this] { return stopped.session.get(); });
        stopped.RefreshAll();
        window.show();
    }
    // stopped is destroyed before the window deletes bar, so the accessor is cleared first to keep
    // bar from reaching a destroyed session.
    void TearDown() override { bar->SetSession({}); }

    debugwindowstest::StoppedSession stopped;
};

TEST_F(CMemoryBarSessionTest, ATypedByteIsInTheSimulatorAndTheOtherWindowsFollow)
{
    // The simulator's spaces, XDATA among them.
    const QStringList names = listed(*bar);
    // The index is looked up by name because the list follows the simulator's order.
    const int xdata = static_cast<int>(names.indexOf(QStringLiteral("XDATA")));
    ASSERT_GE(xdata, 0) << names.join(QLatin1Char(',')).toStdString();
    bar->SpaceList()->setCurrentIndex(xdata);
    bar->OnSpaceChosen(xdata);
    ASSERT_EQ(bar->HexView()->Model().GetLength(), 0x10000u);

    // Click on the high digit of byte 0x12 (row 2, column 2), type "a5".
    CIdeHexEdit* hex = bar->HexView();
    const HexEditModel& shown = hex->Model();
    // Taking three cells per byte, column 2 begins at HexColumn() + 6; row 2 of eight bytes per
    // row plus column 2 gives byte 2*8 + 2 = 0x12.
    QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, hex->CellCenter(shown.HexColumn() + 3 * 2, 2));
    ASSERT_EQ(shown.GetCurrent(), 0x12u);
    // The call stack window's text is overwritten, so a changed value afterwards proves the write
    // refreshed the other windows.
    stopped.host.shown.callStack.text = "<not refreshed>";
    // "a" sets the high nibble and "5" the low one, completing 0xA5 and moving the caret to 0x13.
    QTest::keyClicks(hex, QStringLiteral("a5"));
    EXPECT_EQ(stopped.Peek(simtest::kXdata, 0x12), 0xA5);
    EXPECT_EQ(bar->GetSpace(xdata).bytes[0x12], 0xA5);
    EXPECT_EQ(shown.GetCurrent(), 0x13u);
    EXPECT_NE(stopped.host.shown.callStack.text, "<not refreshed>");
    EXPECT_FALSE(stopped.host.HasText("ERROR"));
}

TEST_F(CMemoryBarSessionTest, WhileTheProgramRunsATypedByteIsRefusedWithAReason)
{
    CIdeHexEdit* hex = bar->HexView();
    hex->setFocus();
    // Read straight from the simulator, bypassing the bar's copy.
    const uint8_t before = stopped.Peek(0, 0);
    ASSERT_EQ(stopped.session->Go(), 0);
    ASSERT_TRUE(stopped.session->IsBusy());
    // While busy, the key is refused with the status message and neither caret nor nibble mode
    // advances.
    QTest::keyClick(hex, Qt::Key_9);
    EXPECT_EQ(debugwindowstest::statusText(window), kMemoryWhileRunningText);
    EXPECT_EQ(hex->Model().GetCurrent(), 0u);
    EXPECT_EQ(hex->Model().GetMode(), HexEditModel::kHighNibble);
    EXPECT_EQ(stopped.session->Break(), 0);
    EXPECT_EQ(stopped.Peek(0, 0), before);
    EXPECT_FALSE(stopped.host.HasText("ERROR"));
    // Stopped again, the same key goes through.
    QTest::keyClick(hex, Qt::Key_9);
    // A 9 typed on the high nibble replaces only the upper four bits, so a byte of 0x3C would
    // become 0x9C.
    EXPECT_EQ(stopped.Peek(0, 0), (before & 0x0F) | 0x90);
}

} // namespace
