// The registers window's cells: rows and columns from the simulator's names, the texts of
// values and sub-register bits, and what an edited cell's text writes back, with one bit
// order for showing and writing.
#include "ide/debugger/RegisterCells.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

TEST(RegisterCellsTest, ASubRegisterStandsInItsRegistersRow)
{
    RegisterCells cells;
    cells.Load({"A", "PSW", "PSW->CAFRSVUP", "SP"});
    EXPECT_EQ(cells.RowCount(), 3);
    ASSERT_NE(cells.ShownCell(CCell::kExtendedColumn, 1), nullptr);
    EXPECT_EQ(cells.ShownCell(CCell::kExtendedColumn, 1)->text, "PSW->CAFRSVUP");
    EXPECT_EQ(cells.ShownCell(CCell::kExtendedColumn, 1)->kind, CCell::kBitLetters);
    EXPECT_EQ(cells.ShownCell(CCell::kValueColumn, 2)->text, "SP");
    EXPECT_EQ(cells.ShownCell(CCell::kNameColumn, 2)->text, "SP");
    EXPECT_EQ(cells.BitNamesOfRow(1), "CAFRSVUP");
    EXPECT_EQ(cells.BitNamesOfRow(0), "");
    EXPECT_TRUE(cells.HasCell(CCell::kExtendedColumn, 1));
    EXPECT_FALSE(cells.HasCell(CCell::kExtendedColumn, 0));
    EXPECT_FALSE(cells.HasCell(CCell::kNameColumn, 0));
    EXPECT_FALSE(cells.HasCell(CCell::kValueColumn, 3));
}

TEST(RegisterCellsTest, ASubRegisterWithoutItsRegisterSharesTheNextRowAndTheRegisterShows)
{
    struct {
        std::vector<std::string> names;
        int rows;
        int row;              // of the row looked at
        const char* value;    // what its value cell shows
        const char* extended; // what stands in its "Extended" column, "" for nothing
    } cases[] = {
        // Letter case differs: not moved; the next register's value is what the row shows.
        {{"A", "psw->CAFRSVUP", "PSW"}, 2, 1, "PSW", ""},
        // "->" with no letters: a value in the "Extended" column.
        {{"DPTR", "DPTR->"}, 1, 0, "DPTR", "DPTR->"},
        {{"PC", "R0", "R0->ABCD"}, 2, 1, "R0", "R0->ABCD"},
    };
    for (const auto& c : cases) {
        RegisterCells cells;
        cells.Load(c.names);
        EXPECT_EQ(cells.RowCount(), c.rows) << c.names[1];
        ASSERT_NE(cells.ShownCell(CCell::kValueColumn, c.row), nullptr) << c.names[1];
        EXPECT_EQ(cells.ShownCell(CCell::kValueColumn, c.row)->text, c.value) << c.names[1];
        const CCell* extended = cells.ShownCell(CCell::kExtendedColumn, c.row);
        EXPECT_EQ(extended ? extended->text : std::string(), c.extended) << c.names[1];
    }
    RegisterCells empty;
    empty.Load({"DPTR", "DPTR->"});
    EXPECT_EQ(empty.ShownCell(CCell::kExtendedColumn, 0)->kind, CCell::kHexValue);
}

TEST(RegisterCellsTest, ValuesAndBitsAsShown)
{
    struct {
        uint32_t value;
        const char* text;
    } values[] = {{0, "00"}, {0xFF, "FF"}, {0x100, "0100"}, {0xABCD, "ABCD"}, {0x12345, "12345"}};
    for (const auto& v : values)
        EXPECT_EQ(FormatRegisterValue(v.value), v.text) << v.value;

    struct {
        const char* letters;
        uint32_t value;
        const char* shown;
    } bits[] = {
        {"CAFRSVUP", 0x81, "C______P"},
        {"CAFRSVUP", 0xFF, "CAFRSVUP"},
        {"CAFRSVUP", 0x00, "________"},
        // Fewer letters than eight: the last still stands for bit 0.
        {"ABCD", 0x09, "A__D"},
        {"A_CD", 0x0F, "A_CD"},
        {"ABCDEFGHIJ", 0x201, "A________J"},
    };
    for (const auto& b : bits) {
        EXPECT_EQ(FormatBits(b.letters, b.value), b.shown) << b.letters << " " << b.value;
        // Written back, what is shown gives the bits it shows.
        EXPECT_EQ(BitsValue(b.shown), b.value & BitsValue(b.letters)) << b.letters << " " << b.value;
    }
}

TEST(RegisterCellsTest, EditedTextsGiveTheirValues)
{
    struct {
        const char* text;
        uint32_t value;
    } cases[] = {{"FF", 0xFF}, {"1a2", 0x1A2}, {"12.5", 0x12}, {"", 0}, {"x12", 0}, {"0100", 0x100}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexValue(c.text), c.value) << c.text;

    std::string shown = "C______P";
    EXPECT_TRUE(ToggleBitLetter(shown, "CAFRSVUP", 'a'));
    EXPECT_EQ(shown, "CA_____P");
    EXPECT_TRUE(ToggleBitLetter(shown, "CAFRSVUP", 'C'));
    EXPECT_EQ(shown, "_A_____P");
    EXPECT_FALSE(ToggleBitLetter(shown, "CAFRSVUP", 'Q'));
    EXPECT_FALSE(ToggleBitLetter(shown, "CA_RSVUP", '_'));
    EXPECT_EQ(shown, "_A_____P");
    EXPECT_EQ(BitsValue(shown), 0x41u);
    EXPECT_EQ(BitLettersOf("PSW->CAFRSVUP"), "CAFRSVUP");
    EXPECT_EQ(BitLettersOf("PSW"), "");
}

} // namespace
