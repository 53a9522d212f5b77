// The hex edit control's logic without a window: keys, typed digits, clicks and the edit
// commands, with the current byte and the selection kept inside the data whatever comes.
#include "ide/debugger/HexEditModel.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace ide;

namespace {

using Key = HexEditModel::Key;
using Mode = HexEditModel::Mode;

// Byte i holds i modulo 256, because the iota counter is a uint8_t; for example, 20 bytes give 0
// to 19.
std::vector<uint8_t> counting(uint32_t length)
{
    std::vector<uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

// A model over length counting bytes, in a window of the given lines.
template <class Model = HexEditModel>
Model made(uint32_t length, int lines = 20)
{
    // The window height is set before SetData, so the model's view is sized for the data it
    // receives.
    Model model;
    model.SetVisibleLines(lines);
    const std::vector<uint8_t> bytes = counting(length);
    model.SetData(bytes.data(), length);
    return model;
}

// Puts the caret on a byte and column with the keys.
void place(HexEditModel& model, uint32_t offset, int mode)
{
    // Ctrl+Home puts the caret on byte 0, so the Right presses below count from there. The
    // Ctrl+Home case in the key table shows it keeps the current column, hence the fix-ups that
    // follow.
    model.HandleKey(Key::kHome, false, true);
    // Tab toggles between digits and characters, so it is pressed only when the wanted column
    // differs from the current one.
    if ((mode == Mode::kCharColumn) != (model.GetMode() == Mode::kCharColumn))
        model.HandleKey(Key::kTab, false, false);
    // A Left press on byte 0's low nibble lands on its high nibble, which gives the digits a fixed
    // start.
    if (model.GetMode() == Mode::kLowNibble)
        model.HandleKey(Key::kLeft, false, false);
    // Digits take two presses per byte: offset 3 on the low nibble takes 2·3+1 = 7 presses. The
    // character column takes one press per byte, so offset 3 takes 3.
    const uint32_t presses = mode == Mode::kCharColumn ? offset : 2 * offset + (mode == Mode::kLowNibble ? 1 : 0);
    for (uint32_t i = 0; i < presses; ++i)
        model.HandleKey(Key::kRight, false, false);
}

TEST(HexEditModelTest, TypedDigitsFillTheNibblesAndMoveOn)
{
    std::vector<uint8_t> zeros(16, 0);
    HexEditModel model;
    model.SetData(zeros.data(), 16);
    // '4' fills the high nibble of byte 0 and moves the caret to its low nibble. '1' then
    // completes 0x41 and moves on to byte 1's high nibble.
    model.HandleChar('4', false);
    EXPECT_EQ(model.GetData()[0], 0x40);
    EXPECT_EQ(model.GetMode(), Mode::kLowNibble);
    model.HandleChar('1', false);
    EXPECT_EQ(model.GetData()[0], 0x41);
    EXPECT_EQ(model.GetCurrent(), 1u);
    EXPECT_EQ(model.GetMode(), Mode::kHighNibble);
    // Upper-case letters are not digits here; a lower-case one is.
    model.HandleChar('A', false);
    EXPECT_EQ(model.GetData()[1], 0x00);
    EXPECT_EQ(model.GetCurrent(), 1u);
    // 'f' lands in byte 1's high nibble, giving 0xF0, and the low nibble stays 0.
    model.HandleChar('f', false);
    EXPECT_EQ(model.GetData()[1], 0xF0);

    // In the character column the character itself is the byte.
    model.HandleKey(Key::kTab, false, false);
    ASSERT_EQ(model.GetMode(), Mode::kCharColumn);
    model.HandleChar('Z', false);
    EXPECT_EQ(model.GetData()[1], 'Z');
    EXPECT_EQ(model.GetCurrent(), 2u);
    // Control characters and Ctrl with another letter change nothing.
    model.HandleChar('\r', false);
    model.HandleChar('a', true);
    EXPECT_EQ(model.GetData()[2], 0);
    EXPECT_EQ(model.GetCurrent(), 2u);

    // Typing on the last byte writes it and leaves the caret on it.
    place(model, 15, Mode::kCharColumn);
    // Ctrl+End, pressed with the caret already on byte 15 of 16, keeps both the byte and the
    // character column.
    model.HandleKey(Key::kEnd, false, true);
    model.HandleChar('q', false);
    EXPECT_EQ(model.GetData()[15], 'q');
    EXPECT_EQ(model.GetCurrent(), 15u);
}

TEST(HexEditModelTest, KeysKeepTheCaretInsideTheData)
{
    struct {
        const char* what;
        uint32_t length;
        uint32_t start;
        int mode;
        Key key;
        bool ctrl;
        uint32_t current;
        int resultMode;
    } cases[] = {
        {"Right to the low nibble", 20, 3, Mode::kHighNibble, Key::kRight, false, 3, Mode::kLowNibble},
        {"Right to the next byte", 20, 3, Mode::kLowNibble, Key::kRight, false, 4, Mode::kHighNibble},
        {"Left to the previous byte", 20, 3, Mode::kHighNibble, Key::kLeft, false, 2, Mode::kLowNibble},
        {"Left on the first nibble stays", 20, 0, Mode::kHighNibble, Key::kLeft, false, 0, Mode::kHighNibble},
        {"Right on the last nibble stays", 20, 19, Mode::kLowNibble, Key::kRight, false, 19, Mode::kLowNibble},
        {"Right on the last character stays", 20, 19, Mode::kCharColumn, Key::kRight, false, 19, Mode::kCharColumn},
        {"Up on the first row keeps the column", 20, 3, Mode::kHighNibble, Key::kUp, false, 3, Mode::kHighNibble},
        {"Down into a short last row", 20, 10, Mode::kHighNibble, Key::kDown, false, 18, Mode::kHighNibble},
        {"Down past a short last row stays", 20, 13, Mode::kHighNibble, Key::kDown, false, 13, Mode::kHighNibble},
        {"Home goes to the row's start", 20, 13, Mode::kCharColumn, Key::kHome, false, 8, Mode::kCharColumn},
        {"End on a short last row takes its last byte", 20, 17, Mode::kHighNibble, Key::kEnd, false, 19, Mode::kHighNibble},
        {"End on a full row", 20, 9, Mode::kHighNibble, Key::kEnd, false, 15, Mode::kHighNibble},
        {"Ctrl+End takes the last byte", 20, 2, Mode::kHighNibble, Key::kEnd, true, 19, Mode::kHighNibble},
        {"Ctrl+Home takes the first byte", 20, 17, Mode::kLowNibble, Key::kHome, true, 0, Mode::kLowNibble},
        {"Tab to the characters", 20, 5, Mode::kLowNibble, Key::kTab, false, 5, Mode::kCharColumn},
        {"Tab back to the digits", 20, 5, Mode::kCharColumn, Key::kTab, false, 5, Mode::kHighNibble},
        {"Page Down in data that fits stays", 20, 5, Mode::kHighNibble, Key::kPageDown, false, 5, Mode::kHighNibble},
    };
    // Each case starts from place on a fresh model. Rows hold 8 bytes, so 20 bytes form rows 0–7,
    // 8–15 and 16–19. Down from 10 reaches 18, while Down from 13 would reach 21 and stays. Home
    // from 13 goes to 8, End from 17 to 19 and End from 9 to 15.
    for (const auto& c : cases) {
        HexEditModel model = made(c.length);
        place(model, c.start, c.mode);
        ASSERT_EQ(model.GetCurrent(), c.start) << c.what;
        model.HandleKey(c.key, false, c.ctrl);
        EXPECT_EQ(model.GetCurrent(), c.current) << c.what;
        EXPECT_EQ(model.GetMode(), c.resultMode) << c.what;
        // Whatever the key, the caret must stay below the length.
        EXPECT_LT(model.GetCurrent(), model.GetLength()) << c.what;
    }
}

TEST(HexEditModelTest, CtrlEndInDataThatFitsKeepsTheFirstRowOnTop)
{
    // Twenty bytes make 3 rows in a 10-line window, so nothing scrolls.
    HexEditModel fits = made(20, 10);
    fits.HandleKey(Key::kEnd, false, true);
    EXPECT_EQ(fits.GetTopIndex(), 0u);
    EXPECT_EQ(fits.GetCurrent(), 19u);

    // 100 bytes in 5 lines: 13 rows, the last five shown, the last byte among them.
    HexEditModel tall = made(100, 5);
    tall.HandleKey(Key::kEnd, false, true);
    // The top index counts bytes. One hundred bytes make 13 rows, and showing the last 5 puts row
    // 8 on top, which is byte 64; byte 99 is on row 12, four lines below it.
    EXPECT_EQ(tall.GetTopIndex(), 64u);
    EXPECT_EQ(tall.GetCaret().row, 4);
}

TEST(HexEditModelTest, PageDownMovesTheViewAndTheCaretPullsItBackByALine)
{
    // 256 bytes make 32 rows; the top index of 24 is row 3.
    HexEditModel model = made(256, 4);
    model.HandleKey(Key::kPageDown, false, false);
    EXPECT_EQ(model.GetCurrent(), 0u);
    // The view went four rows down; the caret, left above it, pulled it back one row.
    EXPECT_EQ(model.GetTopIndex(), 24u);

    // The scroll bar moves the caret with the view, never past the data.
    HexEditModel bar = made(100, 5);
    place(bar, 62, Mode::kHighNibble);
    // Byte 62 is on row 7 (62 / 8). With 5 lines, rows 3–7 are shown, and row 3 starts at byte 24.
    EXPECT_EQ(bar.GetTopIndex(), 24u); // the keys brought row 7 into the last line
    bar.ScrollToRow(0);
    EXPECT_EQ(bar.GetTopIndex(), 0u);
    // The caret moves by the same 24 bytes as the view, so it keeps its place on screen.
    EXPECT_EQ(bar.GetCurrent(), 62u - 24u);
    // Row 50 is clamped to MaxTop, which is row 8 (13 rows less 5), or byte 64. The caret would be
    // 38 + 64 = 102, so it is held at the last byte, 99.
    bar.ScrollToRow(50);
    EXPECT_EQ(bar.GetTopIndex(), bar.MaxTop());
    EXPECT_EQ(bar.GetTopIndex(), 64u);
    EXPECT_EQ(bar.GetCurrent(), 99u);
    // Paging down at the bottom leaves the top at MaxTop.
    for (int i = 0; i < 20; ++i)
        bar.ScrollPageDown();
    EXPECT_EQ(bar.GetTopIndex(), 64u);
}

TEST(HexEditModelTest, LinesPerPageOfDataThatFits)
{
    struct {
        uint32_t length;
        int lines, perPage;
        bool partial;
    } cases[] = {
        {12, 40, 3, true},
        {16, 40, 2, false},
        {1000, 40, 40, false},
        {0, 40, 1, false},
    };
    // Data longer than the window takes the window's 40 lines. Empty data still counts as one
    // line.
    for (const auto& c : cases) {
        HexEditModel model = made(c.length, c.lines);
        EXPECT_EQ(model.GetLinesPerPage(), c.perPage) << c.length;
        EXPECT_EQ(model.IsPartialPage(), c.partial) << c.length;
    }
}

TEST(HexEditModelTest, ExtendingSelectsFromTheCaretAndCopyTakesEitherDirection)
{
    // 0x41 0x0A 0x42 ...
    std::vector<uint8_t> bytes = {0x41, 0x0A, 0x42, 0x43, 0x44};
    HexEditModel model;
    model.SetData(bytes.data(), 5);
    // From byte 0's high nibble, five shifted Right presses land on byte 2's low nibble. The
    // selection then runs 0 to 3, the end being one past byte 2.
    for (int i = 0; i < 5; ++i) // to byte 2's low nibble
        model.HandleKey(Key::kRight, true, false);
    int64_t start = 0, end = 0;
    model.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    // The hex text gives each byte two upper-case digits and a trailing blank.
    EXPECT_EQ(model.SelectedText(), "41 0A 42 ");
    EXPECT_EQ(model.SelectedBytes(), (std::vector<uint8_t>{0x41, 0x0A, 0x42}));

    // From byte 3 back to byte 0 in the character column: end before start.
    HexEditModel backwards;
    backwards.SetData(bytes.data(), 5);
    place(backwards, 3, Mode::kCharColumn);
    for (int i = 0; i < 3; ++i)
        backwards.HandleKey(Key::kLeft, true, false);
    backwards.GetSel(start, end);
    // The selection keeps its direction, start 3 and end 0, yet the text and bytes come out in
    // address order. The line-feed byte shows as '.'.
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(backwards.SelectedText(), "A.B");
    EXPECT_EQ(backwards.SelectedBytes(), (std::vector<uint8_t>{0x41, 0x0A, 0x42}));

    // Selecting to the very end ends at the length, never beyond.
    HexEditModel all;
    all.SetData(bytes.data(), 5);
    // Thirty Down and thirty Right presses run far past the data; the end is clamped to the
    // length.
    for (int i = 0; i < 30; ++i)
        all.HandleKey(Key::kDown, true, false);
    for (int i = 0; i < 30; ++i)
        all.HandleKey(Key::kRight, true, false);
    all.GetSel(start, end);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(all.SelectedBytes().size(), 5u);
}

TEST(HexEditModelTest, CutAndDeleteTakeABackwardsSelectionInOrder)
{
    HexEditModel model = made(10);
    // A backwards selection of 6 to 2 removes bytes 2–5 and leaves the caret on the lower bound.
    model.SetSel(6, 2);
    model.DeleteSelection();
    EXPECT_EQ(model.GetData(), (std::vector<uint8_t>{0, 1, 6, 7, 8, 9}));
    EXPECT_EQ(model.GetCurrent(), 2u);
    EXPECT_FALSE(model.IsSelected());

    // The Delete key with a selection asks for the Delete command.
    model.SetSel(1, 3);
    EXPECT_EQ(model.HandleKey(Key::kDelete, false, false), HexEditModel::Command::kDelete);
    // Without one it removes the current byte; Insert puts a zero there.
    model.SetSel(-1, -1);
    model.HandleKey(Key::kDelete, false, false);
    EXPECT_EQ(model.GetData(), (std::vector<uint8_t>{0, 1, 7, 8, 9}));
    model.HandleKey(Key::kInsert, false, false);
    EXPECT_EQ(model.GetData(), (std::vector<uint8_t>{0, 1, 0, 7, 8, 9}));
}

TEST(HexEditModelTest, RemovingBytesKeepsTheCaretInsideWhatIsLeft)
{
    HexEditModel model = made(20);
    place(model, 18, Mode::kHighNibble);
    // Removing bytes 10 up to 20 leaves 10 bytes. The caret, which was on 18, drops to the new
    // last byte, 9.
    model.RemoveData(10, 20);
    EXPECT_EQ(model.GetLength(), 10u);
    EXPECT_EQ(model.GetCurrent(), 9u);
    // With nothing left, the caret rests on 0 and Right reports no command.
    model.RemoveData(0, 10);
    EXPECT_EQ(model.GetCurrent(), 0u);
    EXPECT_EQ(model.HandleKey(Key::kRight, false, false), HexEditModel::Command::kNone);
    EXPECT_EQ(model.GetCurrent(), 0u);
    // Backspace removes the byte before the caret.
    HexEditModel back = made(4);
    place(back, 2, Mode::kHighNibble);
    // With the caret on byte 2, Backspace removes byte 1 (value 1) and moves the caret to 1.
    back.HandleKey(Key::kBackspace, false, false);
    EXPECT_EQ(back.GetData(), (std::vector<uint8_t>{0, 2, 3}));
    EXPECT_EQ(back.GetCurrent(), 1u);
}

TEST(HexEditModelTest, PasteReplacesASelectionOfTheSameSizeOnly)
{
    const std::vector<uint8_t> block = {0xAA, 0xBB, 0xCC};
    struct {
        int64_t start, end;
        std::vector<uint8_t> block;
        bool pasted;
        std::vector<uint8_t> after;
    } cases[] = {
        {1, 4, block, true, {0, 0xAA, 0xBB, 0xCC, 4, 5}},
        {4, 1, block, true, {0, 0xAA, 0xBB, 0xCC, 4, 5}},
        {1, 4, {1, 2, 3, 4}, false, {0, 1, 2, 3, 4, 5}},
        {-1, -1, block, false, {0, 1, 2, 3, 4, 5}},
    };
    // A three-byte selection, in either direction, takes the three-byte block. A four-byte block
    // or no selection is refused and the data stays as it was. In every case the caret stays on 5.
    for (const auto& c : cases) {
        HexEditModel model = made(6);
        place(model, 5, Mode::kHighNibble);
        model.SetSel(c.start, c.end);
        EXPECT_EQ(model.Paste(c.block), c.pasted) << c.start << ".." << c.end;
        EXPECT_EQ(model.GetData(), c.after) << c.start << ".." << c.end;
        EXPECT_EQ(model.GetCurrent(), 5u);
    }
    // The memory view refuses a paste even when the sizes match, and its data stays unchanged.
    IdeHexEditModel memory = made<IdeHexEditModel>(6);
    memory.SetSel(1, 4);
    EXPECT_FALSE(memory.Paste(block));
    EXPECT_EQ(memory.GetData(), counting(6));
}

TEST(HexEditModelTest, APointTakesItsColumnAndNeverAByteBeyondTheData)
{
    // Cells of 10 x 20 pixels; 8 bytes a row: address 0-7, blank 8, digits from 9, characters from 33.
    struct {
        const char* what;
        int x, y;
        bool hit;
        uint32_t current;
        int mode;
    } cases[] = {
        {"address column", 35, 25, true, 8, Mode::kAddressColumn},
        {"blank before the digits", 85, 5, true, 0, Mode::kHighNibble},
        {"first byte's high digit", 95, 5, true, 0, Mode::kHighNibble},
        {"first byte's low digit", 105, 5, true, 0, Mode::kLowNibble},
        {"blank after the first byte", 115, 5, true, 1, Mode::kHighNibble},
        {"last byte's low digit", 9 * 10 + 22 * 10 + 5, 5, true, 7, Mode::kLowNibble},
        {"blank after the last byte", 9 * 10 + 23 * 10 + 5, 5, true, 7, Mode::kLowNibble},
        {"first character", 335, 5, true, 0, Mode::kCharColumn},
        {"last character", 405, 25, true, 15, Mode::kCharColumn},
        {"right of the characters", 415, 5, false, 0, Mode::kHighNibble},
        {"right of a short last row", 405, 45, true, 19, Mode::kCharColumn},
        {"below the last row", 95, 65, true, 19, Mode::kHighNibble},
        {"far below the window", 95, 2000, false, 0, Mode::kHighNibble},
    };
    // The column is x / 10 and the row is y / 20. Byte k's digits are at columns 9 + 3k and 10 +
    // 3k, followed by a blank. So x = 115 is column 11, the blank after byte 0, and it gives byte
    // 1. Column 32 is the blank after byte 7, which stays on byte 7's low nibble. On row 2 (bytes
    // 16–19), column 40 would be byte 23 and is held at 19. A y of 2000 is row 100, outside the
    // 10-line window. Misses leave the starting caret unchanged.
    for (const auto& c : cases) {
        HexEditModel model = made(20, 10);
        EXPECT_EQ(model.PointToAddress(c.x, c.y, 10, 20), c.hit) << c.what;
        EXPECT_EQ(model.GetCurrent(), c.current) << c.what;
        EXPECT_EQ(model.GetMode(), c.mode) << c.what;
    }
}

TEST(HexEditModelTest, TheCaretStandsOnItsColumn)
{
    HexEditModel model = made(40);
    place(model, 10, Mode::kLowNibble);
    // Byte 10 is the third byte of row 1, so its low digit is at column 9 + 6 + 1 = 16.
    EXPECT_EQ(model.GetCaret().column, 9 + 3 * 2 + 1);
    EXPECT_EQ(model.GetCaret().row, 1);
    model.HandleKey(Key::kTab, false, false);
    // Its character sits at column 33 + 2. A horizontal scroll of 5 shifts the caret left by 5.
    // The 41 total columns are 33 plus the 8 characters of a row.
    EXPECT_EQ(model.GetCaret().column, 33 + 2);
    model.SetVisibleColumns(20);
    model.SetHorizontalScroll(5);
    EXPECT_EQ(model.GetCaret().column, 33 + 2 - 5);
    EXPECT_EQ(model.TotalColumns(), 41);
}

TEST(HexEditModelTest, TheMemoryViewKeepsItsPlaceForDataOfTheSameLength)
{
    IdeHexEditModel model = made<IdeHexEditModel>(256, 4);
    place(model, 200, Mode::kLowNibble);
    model.SetSel(190, 201);
    std::vector<uint8_t> fresh(256, 0xEE);
    // Data of the same length keeps the caret, the column and the selection, and it replaces the
    // bytes.
    model.SetData(fresh.data(), 256);
    EXPECT_EQ(model.GetCurrent(), 200u);
    EXPECT_EQ(model.GetMode(), Mode::kLowNibble);
    EXPECT_TRUE(model.IsSelected());
    EXPECT_EQ(model.GetData()[0], 0xEE);

    // The bytes that differ from the data of the last stop are marked, however often the
    // same stop's data comes again; the next stop compares with this one.
    model.BeginStop();
    fresh[7] = 0x01;
    fresh[255] = 0x02;
    model.SetData(fresh.data(), 256);
    EXPECT_TRUE(model.IsChanged(7));
    EXPECT_TRUE(model.IsChanged(255));
    EXPECT_FALSE(model.IsChanged(8));
    // An offset past the data is never marked as changed.
    EXPECT_FALSE(model.IsChanged(256));
    model.SetData(fresh.data(), 256);
    EXPECT_TRUE(model.IsChanged(7));
    model.BeginStop();
    model.SetData(fresh.data(), 256);
    EXPECT_FALSE(model.IsChanged(7));

    // A shorter block: the selection goes and the caret stays inside it, shown.
    model.SetData(fresh.data(), 100);
    EXPECT_FALSE(model.IsSelected());
    EXPECT_EQ(model.GetCurrent(), 99u);
    EXPECT_EQ(model.GetMode(), Mode::kHighNibble);
    const HexEditModel::Caret caret = model.GetCaret();
    EXPECT_GE(caret.row, 0);
    EXPECT_LT(caret.row, model.GetLinesPerPage());
    EXPECT_EQ(model.HandleKey(Key::kRight, false, false), HexEditModel::Command::kNone);
    EXPECT_LT(model.GetCurrent(), 100u);

    // No data at all: nothing to stand on, keys do nothing.
    model.SetData(nullptr, 0);
    EXPECT_EQ(model.GetCurrent(), 0u);
    model.HandleKey(Key::kEnd, false, true);
    model.HandleChar('1', false);
    EXPECT_EQ(model.GetCurrent(), 0u);
    EXPECT_FALSE(model.PointToAddress(95, 5, 10, 20));
}

TEST(HexEditModelTest, TheMemoryViewWritesThroughItsOwnerAndNeverChangesItsLength)
{
    struct Owner : IdeHexEditModel::Owner {
        bool WriteByte(uint32_t offset, uint8_t value) override
        {
            writes.emplace_back(offset, value);
            return accept;
        }
        bool IsByteAvailable(uint32_t offset) override { return offset != 3; }
        bool accept = true;
        std::vector<std::pair<uint32_t, uint8_t>> writes;
    } owner;
    IdeHexEditModel model = made<IdeHexEditModel>(16);
    model.SetOwner(&owner);
    // Typing '7' sends the whole new byte, 0x70 at offset 0, to the owner before the model stores
    // it.
    model.HandleChar('7', false);
    EXPECT_EQ(owner.writes, (std::vector<std::pair<uint32_t, uint8_t>>{{0, 0x70}}));
    EXPECT_EQ(model.GetData()[0], 0x70);
    EXPECT_EQ(model.GetMode(), Mode::kLowNibble);

    // Refused: the byte and the caret stay.
    owner.accept = false;
    // A refused write changes neither the byte nor the caret's nibble.
    model.HandleChar('9', false);
    EXPECT_EQ(model.GetData()[0], 0x70);
    EXPECT_EQ(model.GetCurrent(), 0u);
    EXPECT_EQ(model.GetMode(), Mode::kLowNibble);

    // Insert, Delete and Backspace only move the caret.
    place(model, 5, Mode::kHighNibble);
    model.HandleKey(Key::kInsert, false, false);
    model.HandleKey(Key::kDelete, false, false);
    model.HandleKey(Key::kBackspace, false, false);
    EXPECT_EQ(model.GetLength(), 16u);
    // Insert and Delete leave the caret on 5; Backspace moves it to 4, and no byte is removed.
    EXPECT_EQ(model.GetCurrent(), 4u);
    model.SetSel(9, 6);
    // Deleting a backwards selection of 9 to 6 removes nothing and puts the caret on the lower
    // bound, 6.
    model.DeleteSelection();
    EXPECT_EQ(model.GetLength(), 16u);
    EXPECT_EQ(model.GetCurrent(), 6u);

    // A byte the owner cannot give shows as question marks.
    EXPECT_EQ(model.FormatHexByte(3), "??");
    EXPECT_EQ(model.CharOfByte(3), '?');
    EXPECT_EQ(model.FormatHexByte(4), "04");
    EXPECT_EQ(model.CharOfByte(4), '.');
    // Addresses are eight upper-case hex digits.
    EXPECT_EQ(model.FormatAddress(0x1A0), "000001A0");
}

TEST(HexEditModelTest, GoingToAnAddressShowsItsRowFirst)
{
    struct {
        uint32_t address;
        bool went;
        uint32_t top;
    } cases[] = {
        {0x100, true, 0x100},
        {0x105, true, 0x100},
        {0x1FFF, true, 0x1FF8},
        {0xFF10, false, 0},
        {0x2000, false, 0},
    };
    // The data is 0x2000 bytes. GoTo puts both the top and the caret on the first byte of the
    // address's row, so 0x105 gives 0x100 and 0x1FFF gives 0x1FF8. Addresses at or beyond the
    // length are refused, and the model stays at 0.
    for (const auto& c : cases) {
        IdeHexEditModel model = made<IdeHexEditModel>(0x2000, 10);
        EXPECT_EQ(model.GoTo(c.address), c.went) << std::hex << c.address;
        EXPECT_EQ(model.GetTopIndex(), c.top) << std::hex << c.address;
        EXPECT_EQ(model.GetCurrent(), c.top) << std::hex << c.address;
    }
}

} // namespace
