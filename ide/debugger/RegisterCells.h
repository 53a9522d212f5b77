// The registers window's cells without a window: which register stands in which row and
// column, how values and sub-register bits are shown, and what an edited cell's text means.
// A simulator names registers and sub-registers; a sub-register's name is its register's,
// "->" and one letter per bit, the last letter naming bit 0. It is shown in the "Extended"
// column of its register's row, each letter replaced by "_" while its bit is clear; the same
// order serves for showing and for writing back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ide {

// One cell of the list.
struct CCell {
    enum Kind { kLabel = 1, kHexValue = 2, kBitLetters = 3 };
    enum Column { kNameColumn = 0, kValueColumn = 1, kExtendedColumn = 2 };
    int column = 0;
    int row = 0;
    int kind = kLabel;
    // The register's name as the simulator gives it: the name its value is read and written by.
    std::string text;
};

class RegisterCells {
public:
    static constexpr int kColumns = 3;

    // Rebuilds the cells from the simulator's names, in its order.
    void Load(const std::vector<std::string>& names);
    const std::vector<CCell>& Cells() const { return cells; }
    int RowCount() const { return rows; }

    // The cell shown at a place: the last one in array order there (null when none).
    const CCell* ShownCell(int column, int row) const;
    int ShownCellIndex(int column, int row) const;
    // An editable cell stands there (a value or a sub-register).
    bool HasCell(int column, int row) const;
    // The bit letters of the sub-register shown for the register of that row's value cell
    // (empty when it has none).
    std::string BitNamesOfRow(int row) const;

private:
    std::vector<CCell> cells;
    int rows = 0;
};

// A register value as the list shows it: "%02X" below 256, else "%04X" (or more digits).
std::string FormatRegisterValue(uint32_t value);
// The letters after "->" of a sub-register's name; empty for a register.
std::string BitLettersOf(const std::string& name);
// The letters with "_" for every clear bit; the last letter stands for bit 0.
std::string FormatBits(const std::string& letters, uint32_t value);
// The value of a shown bit text: every character but "_" is a set bit, the last one bit 0.
uint32_t BitsValue(const std::string& shown);
// The text of a value cell read as an unsigned hexadecimal number, up to its first other character.
uint32_t ParseHexValue(const std::string& text);
// Typing a letter into a bit text: the letter's place toggles between it and "_". False
// (and the text unchanged) for a letter the sub-register does not name.
bool ToggleBitLetter(std::string& shown, const std::string& letters, char typed);

} // namespace ide
